#include "route_replay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
constexpr long kRerecordFrameLimit = 9600;  // as the search's
constexpr long kCheckpointFrames = 60;      // as the search's
// Recording again, a run whose hero gets no further for this long has gone
// wrong (as the search gives up), frames.
constexpr long kRerecordStuckFrames = 2400;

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
        << r.tookItsGems << '\t' << r.gemMask << '\t' << r.gemsPlaced << '\t' << escaped(r.problem);
    return out.str();
}

ReplayReport reportFromLine(const std::string& line, int level) {
    ReplayReport r;
    r.level = level;
    std::istringstream in(line);
    std::string field;
    std::vector<std::string> fields;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (fields.size() < 12) {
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
    r.tookItsGems = fields[9] == "1";
    r.gemMask = std::atoi(fields[10].c_str());
    r.gemsPlaced = std::atoi(fields[11].c_str());
    if (fields.size() > 12) r.problem = fields[12];
    return r;
}

namespace {

// One replay of a route's button presses. Comparing, it stops where the run
// leaves the recorded checkpoints or result; re-recording (into `fresh`), it
// plays on to the gate or the hero's death and notes what it saw instead.
ReplayReport playRoute(const Route& route, const std::string& text, const std::string& dataDir,
                       const std::string& saveDir, Route* fresh, long* endFrame) {
    ReplayReport report;
    report.level = route.level;
    ScriptedInput script;
    std::string error;
    if (!script.parse(text, "route of level " + std::to_string(route.level), error)) {
        report.problem = error;
        return report;
    }
    if (fresh != nullptr) {
        *fresh = route;
        fresh->checkpoints.clear();
        fresh->result = RouteResult();
    }
    std::size_t nextCheckpoint = 0;
    bool started = false;
    Observation first;
    int lastBlood = 0;
    float furthest = 0.f;
    long furthestFrame = 0;
    bool done = false;
    auto stop = [&](long frame, const std::string& problem) {
        report.problem = problem;
        done = true;
        if (endFrame != nullptr) *endFrame = frame;
        engine::SceneDirector::instance()->end();
    };
    LevelRun run;
    run.level = route.level;
    run.dataDir = dataDir;
    run.saveDir = saveDir;
    run.maxFrames = (fresh != nullptr ? kRerecordFrameLimit : route.result.frames) + kGraceFrames;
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
            if (fresh != nullptr && frame % kCheckpointFrames == 0) {
                fresh->checkpoints.push_back({frame, numberText(now.x), numberText(now.y), now.blood});
            }
            if (fresh == nullptr && nextCheckpoint < route.checkpoints.size() &&
                route.checkpoints[nextCheckpoint].frame == frame) {
                const Checkpoint& c = route.checkpoints[nextCheckpoint++];
                if (c.x != numberText(now.x) || c.y != numberText(now.y) || c.blood != now.blood) {
                    return stop(frame, "level " + std::to_string(route.level) + " diverged at frame " +
                                           std::to_string(frame) + ": recorded x=" + c.x + " y=" + c.y +
                                           " blood=" + std::to_string(c.blood) + ", replayed " + describe(now));
                }
            }
            report.gemMask = now.gemMask;
            report.gemsPlaced = now.gemsPlaced;
            int wanted = 0;
            for (int g : route.gems) wanted |= gemBit(g);
            const bool tookItsGems = !route.gems.empty() && (now.gemMask & wanted) == wanted;
            if (now.atGate || tookItsGems) {
                report.reachedGate = now.atGate;
                report.tookItsGems = tookItsGems;
                RouteResult& r = report.result;
                r.frames = frame;
                r.coins = now.coins - first.coins;
                r.gems = now.gems;
                r.blood = now.blood;
                r.time = now.timeLeft;
                if (fresh != nullptr) {
                    fresh->result = r;
                    report.matches = true;
                    return stop(frame, "");
                }
                const RouteResult& want = route.result;
                if (r.frames != want.frames || r.coins != want.coins || r.gems != want.gems || r.hits != want.hits ||
                    r.blood != want.blood) {
                    return stop(frame, "level " + std::to_string(route.level) + " diverged at the gate, frame " +
                                           std::to_string(frame) + ": recorded frames=" +
                                           std::to_string(want.frames) + " coins=" + std::to_string(want.coins) +
                                           " gems=" + std::to_string(want.gems) + " hits=" + std::to_string(want.hits));
                }
                report.matches = true;
                return stop(frame, "");
            }
            if (now.dying) {
                return stop(frame, "level " + std::to_string(route.level) + " diverged: the hero died at frame " +
                                       std::to_string(frame) + " at " + describe(now));
            }
            if (now.x > furthest || furthestFrame == 0) {
                furthest = now.x;
                furthestFrame = frame;
            }
            if (fresh != nullptr && frame - furthestFrame > kRerecordStuckFrames) {
                return stop(frame, "level " + std::to_string(route.level) + " diverged: the hero got no further from "
                                       "frame " + std::to_string(furthestFrame) + " at " + describe(now));
            }
        }
        script.deliver(frame, *engine::SceneDirector::instance());
    };
    runLevel(run);
    if (!done) {
        report.problem = "level " + std::to_string(route.level) + " diverged: no gate by frame " +
                         std::to_string(run.maxFrames);
        if (endFrame != nullptr) *endFrame = run.maxFrames;
    }
    return report;
}

}  // namespace

ReplayReport replayRoute(const Route& route, const std::string& text, const std::string& dataDir,
                         const std::string& saveDir) {
    return playRoute(route, text, dataDir, saveDir, nullptr, nullptr);
}

ReplayReport rerecordRoute(const Route& route, const std::string& text, const std::string& dataDir,
                           const std::string& saveDir, Route& fresh, long& endFrame) {
    endFrame = 0;
    return playRoute(route, text, dataDir, saveDir, &fresh, &endFrame);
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

namespace {

// Replays one route file in a forked process; the report as a line.
std::string replayFileLine(const std::string& path, int level, const ReplayOptions& options) {
    ReplayReport report;
    report.level = level;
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
    if (!route.gems.empty() && report.matches && !report.tookItsGems) {
        report.matches = false;
        report.problem = path + ": the route did not take the gems it lists";
    }
    return reportLine(report);
}

}  // namespace

std::vector<ReplayReport> replayRoutes(const std::string& routeDir, const std::vector<int>& levels,
                                       const ReplayOptions& options) {
    std::vector<LevelReplay> replays = replayLevels(routeDir, levels, options, false);
    std::vector<ReplayReport> reports;
    for (const LevelReplay& r : replays) reports.push_back(r.main);
    return reports;
}

std::vector<LevelReplay> replayLevels(const std::string& routeDir, const std::vector<int>& levels,
                                      const ReplayOptions& options, bool withGemRoutes) {
    struct Job {
        std::size_t level;  // index into levels
        std::string path;
        bool gemRoute;
    };
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        jobs.push_back({i, routePath(routeDir, levels[i]), false});
        for (int k = 1; withGemRoutes; ++k) {
            const std::string path = routePath(routeDir, levels[i], k);
            if (!std::filesystem::exists(path)) break;
            jobs.push_back({i, path, true});
        }
    }
    const std::vector<std::string> lines = forEachInProcess(int(jobs.size()), options.jobs, [&](int j) {
        const Job& job = jobs[std::size_t(j)];
        return replayFileLine(job.path, levels[job.level], options);
    });
    std::vector<LevelReplay> replays(levels.size());
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        LevelReplay& level = replays[job.level];
        const ReplayReport report = reportFromLine(lines[j], levels[job.level]);
        if (job.gemRoute) {
            level.gemRoutes.push_back(report);
            level.gemRoutePaths.push_back(job.path);
        } else {
            level.main = report;
        }
        if (report.matches) level.gemsTaken |= report.gemMask;
    }
    for (LevelReplay& level : replays) {
        level.gemsPlaced = level.main.gemsPlaced;
        for (const ReplayReport& r : level.gemRoutes) level.gemsPlaced = std::max(level.gemsPlaced, r.gemsPlaced);
    }
    return replays;
}

int LevelReplay::gemsMissed() const {
    int missed = 0;
    for (int g = 1; g <= gemsPlaced; ++g) missed += (gemsTaken & gemBit(g)) == 0 ? 1 : 0;
    return missed;
}

}  // namespace quarn::routes
