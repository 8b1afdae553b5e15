// quarn-settings-kill: the settings store killed at random moments, over and
// over, in one save folder. A child process sets values as fast as it can
// (writer folding at once, so kills land in every step of the file write)
// and reports each set that returned through a pipe; it is killed with
// SIGKILL after a random wait. The parent then opens the folder: it must load
// without a warning and hold, for every key, the last reported value (or the
// one set after it, whose report the kill cut off).
//
// Usage: quarn-settings-kill [--kills N] [--seed S]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"

namespace {

constexpr int kKeys = 16;
constexpr int kLongestWaitMicroseconds = 20000;

std::string intKey(int i) { return "k" + std::to_string(i % kKeys); }
std::string boolKey(int i) { return "odd" + std::to_string(i % kKeys); }

[[noreturn]] void runChild(const std::string& folder, int firstValue, int reportFd) {
    engine::SettingsStore store(folder, engine::SettingsStore::Options{std::chrono::milliseconds(0)});
    for (int i = firstValue;; ++i) {
        store.setInt(intKey(i), i);
        store.setBool(boolKey(i), i % 2 == 1);
        if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
}

struct Round {
    std::map<int, int> lastReported;  // key number -> value
    int newest = 0;
};

// One child, killed after `waitMicroseconds` once it has reported its first set.
bool killOnce(const std::string& folder, int firstValue, int waitMicroseconds, Round& round) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        runChild(folder, firstValue, fds[1]);
    }
    close(fds[1]);
    int value = 0;
    bool started = ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
    if (started) {
        round.lastReported[value % kKeys] = value;
        round.newest = value;
        usleep(static_cast<useconds_t>(waitMicroseconds));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        round.lastReported[value % kKeys] = value;
        round.newest = value;
    }
    close(fds[0]);
    return started;
}

}  // namespace

int main(int argc, char** argv) {
    long kills = 2000;
    unsigned long seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--kills") kills = std::atol(argv[i + 1]);
        else if (arg == "--seed") seed = std::strtoul(argv[i + 1], nullptr, 10);
    }
    if (kills <= 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: quarn-settings-kill [--kills N] [--seed S]\n");
        return 2;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "quarn-settings-kill-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("quarn-settings-kill: folder");
        return 1;
    }
    std::vector<std::string> warnings;
    engine::setResourceLogSink([&warnings](const std::string& message) { warnings.push_back(message); });

    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<int> wait(0, kLongestWaitMicroseconds);
    int next = 1;
    long failures = 0;
    long setsReported = 0;
    long done = 0;
    long midWrite = 0;  // kills that left a temporary file behind: the writer was busy
    for (long k = 1; k <= kills && failures == 0; ++k) {
        Round round;
        if (!killOnce(folder, next, wait(random), round)) {
            std::fprintf(stderr, "quarn-settings-kill: kill %ld: the child did not start\n", k);
            ++failures;
            break;
        }
        ++done;
        setsReported += round.newest - next + 1;
        for (const char* temp : {"settings.txt.tmp", "settings.txt.bak.tmp", "settings.journal.tmp"}) {
            if (std::filesystem::exists(std::filesystem::path(folder) / temp)) {
                ++midWrite;
                break;
            }
        }
        engine::SettingsStore store(folder, engine::SettingsStore::Options{std::chrono::hours(1)});
        for (const auto& [key, reported] : round.lastReported) {
            const int stored = store.intValue(intKey(key));
            // The set after the last reported one may or may not have landed.
            if (stored != reported && stored != round.newest + 1) {
                std::fprintf(stderr, "quarn-settings-kill: kill %ld: %s holds %d, %d was set and returned\n", k,
                             intKey(key).c_str(), stored, reported);
                ++failures;
            } else if (stored == reported && store.boolValue(boolKey(key)) != (reported % 2 == 1)) {
                std::fprintf(stderr, "quarn-settings-kill: kill %ld: %s lost its set\n", k, boolKey(key).c_str());
                ++failures;
            }
        }
        for (const std::string& warning : warnings) {
            std::fprintf(stderr, "quarn-settings-kill: kill %ld: loading warned: %s\n", k, warning.c_str());
            ++failures;
        }
        warnings.clear();
        next = round.newest + 2;
    }
    engine::setResourceLogSink({});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::printf("settings kill loop: %ld kills (%ld in the middle of a file write), %ld returned sets checked, "
                "%ld failures\n",
                done, midWrite, setsReported, failures);
    return failures == 0 ? 0 : 1;
}
