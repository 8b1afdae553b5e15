#include "route_replay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/scripted_input.h"
#include "engine/scene_director.h"
#include "files.h"
#include "game_run.h"

namespace quarn::routes {
namespace {

constexpr long kGraceFrames = 600;  // frames past the recorded gate before a replay gives up

std::string escaped(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\t') c = ' ';
    }
    return text;
}

std::string describe(const Observation& o) {
    return "x=" + numberText(o.x) + " y=" + numberText(o.y) + " blood=" + std::to_string(o.blood);
}

}  // namespace

std::string reportLine(const ReplayReport& r) {
    std::ostringstream out;
    out << r.level << '\t' << r.reachedGate << '\t' << r.matches << '\t' << r.result.frames << '\t' << r.result.coins
        << '\t' << r.result.gems << '\t' << r.result.hits << '\t' << r.result.blood << '\t' << r.result.time << '\t'
        << escaped(r.problem);
    return out.str();
}

ReplayReport reportFromLine(const std::string& line, int level) {
    ReplayReport r;
    r.level = level;
    std::istringstream in(line);
    std::string field;
    std::vector<std::string> fields;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (fields.size() < 9) {
        r.problem = "the replay of level " + std::to_string(level) + " ended without a report";
        return r;
    }
    r.level = std::atoi(fields[0].c_str());
    r.reachedGate = fields[1] == "1";
    r.matches = fields[2] == "1";
    r.result.frames = std::atol(fields[3].c_str());
    r.result.coins = std::atoi(fields[4].c_str());
    r.result.gems = std::atoi(fields[5].c_str());
    r.result.hits = std::atoi(fields[6].c_str());
    r.result.blood = std::atoi(fields[7].c_str());
    r.result.time = std::atoi(fields[8].c_str());
    if (fields.size() > 9) r.problem = fields[9];
    return r;
}

ReplayReport replayRoute(const Route& route, const std::string& text, const std::string& dataDir,
                         const std::string& saveDir) {
    ReplayReport report;
    report.level = route.level;
    ScriptedInput script;
    std::string error;
    if (!script.parse(text, "route of level " + std::to_string(route.level), error)) {
        report.problem = error;
        return report;
    }
    std::size_t nextCheckpoint = 0;
    bool started = false;
    Observation first;
    int lastBlood = 0;
    bool done = false;
    auto stop = [&](const std::string& problem) {
        report.problem = problem;
        done = true;
        engine::SceneDirector::instance()->end();
    };
    LevelRun run;
    run.level = route.level;
    run.dataDir = dataDir;
    run.saveDir = saveDir;
    run.maxFrames = route.result.frames + kGraceFrames;
    run.beforeFrame = [&](long frame) {
        if (done) return;
        const Observation now = observe();
        if (now.playing) {
            if (!started) {
                started = true;
                first = now;
                lastBlood = now.blood;
            }
            if (now.blood < lastBlood) report.result.hits += lastBlood - now.blood;
            lastBlood = now.blood;
            if (nextCheckpoint < route.checkpoints.size() && route.checkpoints[nextCheckpoint].frame == frame) {
                const Checkpoint& c = route.checkpoints[nextCheckpoint++];
                if (c.x != numberText(now.x) || c.y != numberText(now.y) || c.blood != now.blood) {
                    return stop("level " + std::to_string(route.level) + " diverged at frame " + std::to_string(frame) +
                                ": recorded x=" + c.x + " y=" + c.y + " blood=" + std::to_string(c.blood) +
                                ", replayed " + describe(now));
                }
            }
            if (now.atGate) {
                report.reachedGate = true;
                RouteResult& r = report.result;
                r.frames = frame;
                r.coins = now.coins - first.coins;
                r.gems = now.gems;
                r.blood = now.blood;
                r.time = now.timeLeft;
                const RouteResult& want = route.result;
                if (r.frames != want.frames || r.coins != want.coins || r.gems != want.gems || r.hits != want.hits ||
                    r.blood != want.blood) {
                    return stop("level " + std::to_string(route.level) + " diverged at the gate, frame " +
                                std::to_string(frame) + ": recorded frames=" + std::to_string(want.frames) +
                                " coins=" + std::to_string(want.coins) + " gems=" + std::to_string(want.gems) +
                                " hits=" + std::to_string(want.hits));
                }
                report.matches = true;
                return stop("");
            }
            if (now.dying) {
                return stop("level " + std::to_string(route.level) + " diverged: the hero died at frame " +
                            std::to_string(frame) + " at " + describe(now));
            }
        }
        script.deliver(frame, *engine::SceneDirector::instance());
    };
    runLevel(run);
    if (!done) {
        report.problem = "level " + std::to_string(route.level) + " diverged: no gate by frame " +
                         std::to_string(run.maxFrames);
    }
    return report;
}

std::string freshFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void removeFolder(const std::string& path) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

std::vector<std::string> forEachInProcess(int count, int jobs, const std::function<std::string(int)>& work,
                                          const std::function<void(int, const std::string&)>& done) {
    std::vector<std::string> lines(std::size_t(count > 0 ? count : 0));
    struct Running {
        int index;
        int readFd;
    };
    std::map<pid_t, Running> running;
    int next = 0;
    auto collect = [&]() {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        const auto it = running.find(pid);
        if (it == running.end()) return;
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(it->second.readFd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
        ::close(it->second.readFd);
        lines[std::size_t(it->second.index)] = text;
        if (done) done(it->second.index, text);
        running.erase(it);
    };
    while (next < count || !running.empty()) {
        if (next < count && int(running.size()) < std::max(1, jobs)) {
            int fds[2];
            if (::pipe(fds) != 0) break;
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                const std::string line = work(next);
                std::size_t at = 0;
                while (at < line.size()) {
                    const ssize_t put = ::write(fds[1], line.data() + at, line.size() - at);
                    if (put <= 0) break;
                    at += std::size_t(put);
                }
                ::_exit(0);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                break;
            }
            running[pid] = {next, fds[0]};
            ++next;
        } else {
            collect();
        }
    }
    return lines;
}

std::vector<ReplayReport> replayRoutes(const std::string& routeDir, const std::vector<int>& levels,
                                       const ReplayOptions& options) {
    const std::vector<std::string> lines = forEachInProcess(int(levels.size()), options.jobs, [&](int i) {
        const int level = levels[std::size_t(i)];
        ReplayReport report;
        report.level = level;
        const std::string path = routeDir + "/" + std::to_string(level) + ".txt";
        std::string text;
        std::string error;
        Route route;
        if (!quarn::levels::readFile(path, text, error) || !parseRoute(text, path, route, error)) {
            report.problem = error;
            return reportLine(report);
        }
        if (route.level != level) {
            report.problem = path + ": the route is for level " + std::to_string(route.level);
            return reportLine(report);
        }
        const std::string save = freshFolder("quarn-replay");
        report = replayRoute(route, text, options.dataDir, save);
        removeFolder(save);
        return reportLine(report);
    });
    std::vector<ReplayReport> reports;
    for (std::size_t i = 0; i < levels.size(); ++i) reports.push_back(reportFromLine(lines[i], levels[i]));
    return reports;
}

}  // namespace quarn::routes
