// quarn-route: finds and checks the routes that prove every level can be
// finished with the four buttons.
//
//   quarn-route search [--data DIR] [--jobs N] [--routes DIR] [LEVELS]
//   quarn-route verify [--data DIR] [--jobs N] [--routes DIR] [LEVELS]
//
// LEVELS are numbers or ranges (3 7 10-20; default 1-70). search plays each
// level with the real game and writes DIR/<n>.txt (default
// tests/routes/levels); verify replays them and prints, per level, the
// frames to the gate, coins, gems and hits, or where the replay diverged.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "game_run.h"
#include "route_replay.h"
#include "route_search.h"

namespace {

using namespace quarn::routes;

constexpr int kLastLevel = 70;
constexpr int kSearchVariants = 3;

int usage() {
    std::fputs("usage: quarn-route search|verify [--data DIR] [--jobs N] [--routes DIR] [LEVELS]\n"
               "  LEVELS: numbers or ranges such as 3 7 10-20 (default 1-70)\n",
               stderr);
    return 2;
}

bool parseLevels(const std::string& word, std::vector<int>& levels) {
    const std::size_t dash = word.find('-');
    char* end = nullptr;
    const long first = std::strtol(word.c_str(), &end, 10);
    long last = first;
    if (dash != std::string::npos) {
        if (end != word.c_str() + dash) return false;
        last = std::strtol(word.c_str() + dash + 1, &end, 10);
    }
    if (*end != '\0' || first < 1 || last > kLastLevel || first > last) return false;
    for (long n = first; n <= last; ++n) levels.push_back(int(n));
    return true;
}

void printTable(const std::vector<ReplayReport>& reports, double seconds) {
    std::printf("level  frames  seconds  coins  gems  hits  blood  time-left  result\n");
    int good = 0;
    for (const ReplayReport& r : reports) {
        const bool ok = r.reachedGate && r.matches && r.result.blood >= 1 && r.result.time > 0;
        good += ok ? 1 : 0;
        std::printf("%5d  %6ld  %7.1f  %5d  %4d  %4d  %5d  %9d  %s\n", r.level, r.result.frames,
                    double(r.result.frames) / 60.0, r.result.coins, r.result.gems, r.result.hits, r.result.blood,
                    r.result.time, ok ? "ok" : r.problem.c_str());
    }
    std::printf("%d of %zu levels reached the gate as recorded, in %.1f s\n", good, reports.size(), seconds);
}

int search(const std::vector<int>& levels, const std::string& dataDir, const std::string& routeDir, int jobs) {
    const auto began = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = forEachInProcess(int(levels.size()), jobs, [&](int i) {
        // A failed search is tried again as another variant, each in a
        // process of its own (the game runs once per process).
        SearchOutcome outcome;
        const int level = levels[std::size_t(i)];
        for (int variant = 0; variant < kSearchVariants && !outcome.finished; ++variant) {
            const std::string text = forEachInProcess(1, 1, [&](int) {
                SearchOptions options;
                options.level = level;
                options.dataDir = dataDir;
                options.variant = variant;
                options.saveDir = freshFolder("quarn-search");
                const SearchOutcome found = searchRoute(options);
                removeFolder(options.saveDir);
                return (found.finished ? "1" : "0") + found.problem + "\n" + routeText(found.route);
            })[0];
            const std::size_t lineEnd = text.find('\n');
            if (text.empty() || lineEnd == std::string::npos) continue;
            std::string error;
            outcome.finished = text[0] == '1' && parseRoute(text.substr(lineEnd + 1), "search", outcome.route, error);
            outcome.problem = text.substr(1, lineEnd - 1);
            if (!outcome.finished) parseRoute(text.substr(lineEnd + 1), "search", outcome.route, error);
        }
        const std::string name = std::to_string(level);
        std::string error;
        if (!outcome.finished) {
            // What was played up to the failure, to look at or replay.
            Route partial = outcome.route;
            partial.result.frames = partial.checkpoints.empty() ? 0 : partial.checkpoints.back().frame;
            const std::string played =
                (std::filesystem::temp_directory_path() / ("quarn-route-" + name + ".failed.txt")).string();
            quarn::levels::writeFile(played, routeText(partial), error);
            return "level " + name + ": no route: " + outcome.problem + " (played so far: " + played + ")";
        }
        if (!quarn::levels::writeFile(routeDir + "/" + name + ".txt", routeText(outcome.route), error)) {
            return "level " + name + ": " + error;
        }
        const RouteResult& r = outcome.route.result;
        return "level " + name + ": route of " + std::to_string(r.frames) + " frames, " + std::to_string(r.coins) +
               " coins, " + std::to_string(r.gems) + " gems, " + std::to_string(r.hits) + " hits";
    }, [](int, const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    int failed = 0;
    for (const std::string& line : lines) failed += line.find(": route of ") == std::string::npos ? 1 : 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%zu routes searched in %.0f s, %d without a route\n", lines.size(), seconds, failed);
    return failed == 0 ? 0 : 1;
}

int verify(const std::vector<int>& levels, const std::string& dataDir, const std::string& routeDir, int jobs) {
    const auto began = std::chrono::steady_clock::now();
    ReplayOptions options;
    options.dataDir = dataDir;
    options.jobs = jobs;
    const std::vector<ReplayReport> reports = replayRoutes(routeDir, levels, options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    printTable(reports, seconds);
    for (const ReplayReport& r : reports) {
        if (!(r.reachedGate && r.matches && r.result.blood >= 1 && r.result.time > 0)) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    std::string dataDir = defaultDataDir();
    std::string routeDir = QUARN_ROUTES_DIR;
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> levels;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if ((word == "--data" || word == "--jobs" || word == "--routes") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (word == "--data") dataDir = value;
            if (word == "--routes") routeDir = value;
            if (word == "--jobs") jobs = std::max(1, std::atoi(value.c_str()));
        } else if (!parseLevels(word, levels)) {
            std::fprintf(stderr, "quarn-route: \"%s\" is not a level or a range of levels 1 to 70\n", word.c_str());
            return usage();
        }
    }
    if (levels.empty()) parseLevels("1-70", levels);
    if (command == "search") return search(levels, dataDir, routeDir, command == "search" ? std::max(1, jobs / 6) : jobs);
    if (command == "verify") return verify(levels, dataDir, routeDir, jobs);
    return usage();
}
