/*
 * Plays recorded routes through the game and reports whether the run went the same way, or records
 * a route anew. playRoute gives runLevel a per-frame callback that observes the hero, checks or
 * notes the state, then delivers that frame's scripted input; replayRoute and the rerecord
 * functions lead there. Because the game runs once per process, forEachInProcess forks a child for
 * each job and takes its answer back through a pipe as text, which reportLine writes and
 * reportFromLine reads for replays. rerecordVariants also forks the running game, so that variants
 * share the play up to where their presses first differ.
 */
#include "route_replay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/scripted_input.h"
#include "engine/resources/settings_store.h"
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

// reportFromLine splits on tabs, so a tab left in the problem text would cut it short there.
std::string escaped(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\t') c = ' ';
    }
    return text;
}

// Prints positions as checkpoints do, so replayed values can be set beside recorded ones.
std::string describe(const Observation& o) {
    return "x=" + numberText(o.x) + " y=" + numberText(o.y) + " blood=" + std::to_string(o.blood);
}

}  // namespace

// reportFromLine reads these fields by index, so a new field must be added in both places. The
// free text comes last because it may be empty.
std::string reportLine(const ReplayReport& r) {
    std::ostringstream out;
    out << r.level << '\t' << r.reachedGate << '\t' << r.matches << '\t' << r.result.frames << '\t' << r.result.coins
        << '\t' << r.result.gems << '\t' << r.result.hits << '\t' << r.result.blood << '\t' << r.result.time << '\t'
        << r.tookItsGems << '\t' << r.gemMask << '\t' << r.gemsPlaced << '\t' << escaped(r.problem);
    return out.str();
}

// The level argument fills in the report when the process ended before writing a line that names
// it.
ReplayReport reportFromLine(const std::string& line, int level) {
    ReplayReport r;
    r.level = level;
    std::istringstream in(line);
    std::string field;
    std::vector<std::string> fields;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    // getline yields no field after a final tab, so a report with an empty problem splits into 12
    // fields and one with a problem into 13. Fewer than 12 means no whole report came back.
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

// A forked copy of the game keeps nothing: its store cannot be written.
constexpr const char* kNoSaveFolder = "/dev/null/quarn-variant";
// Separates the variants' lines passed back from one process.
constexpr char kVariantSeparator = '\x1e';

// Variants forked off one replay while it is recorded again: at frame at[i]
// a copy of the game goes on with variants[i]'s presses.
struct VariantForks {
    const std::vector<Route>* variants = nullptr;
    std::vector<long> at;
    int jobs = 1;
    std::vector<std::string> lines;  // what each variant's copy reported (rerecordLine)
};

// Returns at end of file, once no process holds the pipe's write end, so a copy still playing
// keeps the caller waiting here.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
    ::close(fd);
    return text;
}

void writeAll(int fd, const std::string& text) {
    std::size_t at = 0;
    // write may take only part of the text, so each round goes on where the last one stopped.
    while (at < text.size()) {
        const ssize_t put = ::write(fd, text.data() + at, text.size() - at);
        if (put <= 0) break;
        at += std::size_t(put);
    }
    ::close(fd);
}

// The presses of `route` from `frame` on, as a script.
std::string scriptFrom(const Route& route, long frame) {
    Route rest = route;
    rest.checkpoints.clear();
    rest.events.clear();
    for (const RouteEvent& e : route.events) {
        // Events at the fork frame itself are included, because the fork happens before that
        // frame's input is delivered.
        if (e.frame >= frame) rest.events.push_back(e);
    }
    return routeText(rest);
}

// The forked copies of one replay, and in a copy the variant it plays.
class Forker {
public:
    explicit Forker(VariantForks* forks) : forks_(forks) {
        // After the latest fork frame the original has nothing left to do; see forkAt.
        for (long f : forks ? forks->at : std::vector<long>()) last_ = std::max(last_, f);
    }
    bool isCopy() const { return variant_ >= 0; }
    // Forks the variants due at `frame`; in a copy, switches script and
    // presses to its variant. False in the original once every copy is made.
    bool forkAt(long frame, ScriptedInput& script, Route* fresh) {
        // A plain replay has nothing to fork, and a copy must not fork again; both simply play on.
        if (forks_ == nullptr || isCopy()) return true;
        for (std::size_t i = 0; i < forks_->at.size(); ++i) {
            // forkOne is true only in the new copy, which leaves the loop at once so that the
            // remaining variants stay the original's work.
            if (forks_->at[i] == frame && forkOne(i, frame, script, fresh)) return true;
        }
        // With forks due at frames 210 and 254, the original plays on after 210 and gets false at
        // 254.
        return frame < last_;
    }
    // In the original: waits for every copy and keeps what each reported.
    void collect() {
        while (!running_.empty()) collectOldest();
    }
    // In a copy: hands its line back and ends the process.
    [[noreturn]] void finish(const std::string& line) {
        // _exit then skips exit handlers and stdio flushing, which belong to the original process.
        writeAll(writeFd_, line);
        ::_exit(0);
    }

private:
    struct Running {
        pid_t pid;
        int fd;
        std::size_t variant;
    };

    // Returns true only in the child. The original first waits until fewer than jobs copies run,
    // taking the oldest each time; a jobs value below 1 counts as 1. If the pipe or the fork
    // fails, the variant is passed over and its line stays empty.
    bool forkOne(std::size_t i, long frame, ScriptedInput& script, Route* fresh) {
        while (int(running_.size()) >= std::max(1, forks_->jobs)) collectOldest();
        int fds[2];
        if (::pipe(fds) != 0) return false;
        // The store's writer thread would not survive the fork.
        engine::SettingsStore::closeShared();
        // Text still in stdio buffers would be duplicated by the fork and could be printed twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // These read ends were inherited and belong to the original. Clearing the list keeps
            // the copy from collecting siblings, which are not its children.
            for (const Running& r : running_) ::close(r.fd);
            running_.clear();
            engine::setSaveFolderOption(kNoSaveFolder);
            // The warnings about that go nowhere.
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) ::dup2(quiet, 2);
            variant_ = int(i);
            writeFd_ = fds[1];
            const Route& v = (*forks_->variants)[i];
            std::string error;
            // Presses before this frame have already been played by the original and are the same
            // in the variant, so the copy's script needs only the rest.
            ScriptedInput own;
            own.parse(scriptFrom(v, frame), "variant", error);
            script = own;
            // The checkpoints noted so far belong to the shared beginning and stay. The events
            // become the variant's full list, so the route written at the end is complete.
            if (fresh != nullptr) fresh->events = v.events;
            return true;
        }
        ::close(fds[1]);
        // The original has just closed its write end. Otherwise readAll would never see end of
        // file, and later copies would inherit the descriptor.
        if (pid < 0) {
            ::close(fds[0]);
            return false;
        }
        running_.push_back({pid, fds[0], i});
        return false;
    }

    void collectOldest() {
        const Running r = running_.front();
        running_.pop_front();
        // Reading comes before waitpid: a copy with more text than the pipe holds cannot exit
        // until someone reads it.
        forks_->lines[r.variant] = readAll(r.fd);
        ::waitpid(r.pid, nullptr, 0);
    }

    VariantForks* forks_;
    long last_ = -1;
    // Index of the variant this process plays; -1 marks the original.
    int variant_ = -1;
    // Set only in a copy: its end of the pipe to the original.
    int writeFd_ = -1;
    // Copies not yet read, in the order they were forked.
    std::deque<Running> running_;
};

// One replay of a route's button presses. Comparing, it stops where the run
// leaves the recorded checkpoints or result; re-recording (into `fresh`), it
// plays on to the gate or the hero's death and notes what it saw instead.
// With `forks`, the replay only leads up to where its variants part from it.
ReplayReport playRoute(const Route& route, const std::string& text, const std::string& dataDir,
                       const std::string& saveDir, Route* fresh, long* endFrame, VariantForks* forks = nullptr) {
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
        // Level, gems and presses are kept from the route; only what the run will show is emptied.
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
    // Ends the run from inside the frame callback. done makes any further callback return at once
    // and tells the code after runLevel that the outcome is settled. An empty problem marks an end
    // that is no divergence.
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
    // A comparison with 3120 recorded frames is cut off at 3720. Recording again cannot rely on
    // the old length, so it gets 9600 + 600 = 10200.
    run.maxFrames = (fresh != nullptr ? kRerecordFrameLimit : route.result.frames) + kGraceFrames;
    Forker forker(forks);
    run.beforeFrame = [&](long frame) {
        if (done) return;
        // Must come before observing and delivering, so that a copy plays this very frame with its
        // variant's input. The original stops after the last fork, since its own result is not
        // wanted.
        if (!forker.forkAt(frame, script, fresh)) return stop(frame, "");
        const Observation now = observe();
        if (now.playing) {
            // The first playing frame supplies the starting coins and blood, so coins carried into
            // the level are not counted as collected.
            if (!started) {
                started = true;
                first = now;
                lastBlood = now.blood;
            }
            // Adds up the drops only, so healing does not cancel a hit: blood going 3, 2, 3, 2
            // makes 2 hits.
            if (now.blood < lastBlood) report.result.hits += lastBlood - now.blood;
            lastBlood = now.blood;
            if (fresh != nullptr && frame % kCheckpointFrames == 0) {
                fresh->checkpoints.push_back({frame, numberText(now.x), numberText(now.y), now.blood});
            }
            if (fresh == nullptr && nextCheckpoint < route.checkpoints.size() &&
                route.checkpoints[nextCheckpoint].frame == frame) {
                const Checkpoint& c = route.checkpoints[nextCheckpoint++];
                // Positions are compared as text, because the recording holds only the printed
                // digits and the raw float could differ from them.
                if (c.x != numberText(now.x) || c.y != numberText(now.y) || c.blood != now.blood) {
                    return stop(frame, "level " + std::to_string(route.level) + " diverged at frame " +
                                           std::to_string(frame) + ": recorded x=" + c.x + " y=" + c.y +
                                           " blood=" + std::to_string(c.blood) + ", replayed " + describe(now));
                }
            }
            // Updated on each playing frame, so a run that later diverges still reports the gems
            // it had.
            report.gemMask = now.gemMask;
            report.gemsPlaced = now.gemsPlaced;
            // Gems 2 and 3 make 2 | 4 = 6: a mask of 7 contains both, a mask of 5 does not. A main
            // route lists no gems and can finish only at the gate.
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
                // hits was summed up over the run above; the clock is reported but not compared.
                if (r.frames != want.frames || r.coins != want.coins || r.gems != want.gems || r.hits != want.hits ||
                    r.blood != want.blood) {
                    return stop(frame, "level " + std::to_string(route.level) + " diverged at the gate, frame " +
                                           std::to_string(frame) + ": recorded frames=" +
                                           std::to_string(want.frames) + " coins=" + std::to_string(want.coins) +
                                           " gems=" + std::to_string(want.gems) + " hits=" + std::to_string(want.hits) +
                                           ", replayed coins=" + std::to_string(r.coins) + " gems=" +
                                           std::to_string(r.gems) + " hits=" + std::to_string(r.hits) + " blood=" +
                                           std::to_string(r.blood) + " time=" + std::to_string(r.time));
                }
                report.matches = true;
                return stop(frame, "");
            }
            // Checked after the finish, so a hero who reaches the gate or takes the last listed
            // gem on this frame counts as done even if dying.
            if (now.dying) {
                return stop(frame, "level " + std::to_string(route.level) + " diverged: the hero died at frame " +
                                       std::to_string(frame) + " at " + describe(now));
            }
            // The zero test takes the first position seen, even if its x is not above 0.
            if (now.x > furthest || furthestFrame == 0) {
                furthest = now.x;
                furthestFrame = frame;
            }
            // If the hero was last furthest at frame 500, the run is given up at frame 2901.
            if (fresh != nullptr && frame - furthestFrame > kRerecordStuckFrames) {
                return stop(frame, "level " + std::to_string(route.level) + " diverged: the hero got no further from "
                                       "frame " + std::to_string(furthestFrame) + " at " + describe(now));
            }
        }
        // Reached only if the run was not stopped above. It also runs while the level is not yet
        // playing, so script frames count from the run's first frame and not from the start of
        // play.
        script.deliver(frame, *engine::SceneDirector::instance());
    };
    runLevel(run);
    // runLevel returned without stop being called, so neither a finish nor a divergence was seen.
    if (!done) {
        report.problem = "level " + std::to_string(route.level) + " diverged: no gate by frame " +
                         std::to_string(run.maxFrames);
        if (endFrame != nullptr) *endFrame = run.maxFrames;
    }
    // A copy comes back from runLevel through the same code as the original. It must end here, or
    // it would go on into the callers' clean-up and result file.
    if (forker.isCopy() && fresh != nullptr && endFrame != nullptr) forker.finish(rerecordLine(report, *fresh, *endFrame));
    // The caller reads forks->lines after this returns, so the copies still running must be waited
    // for first.
    forker.collect();
    return report;
}

// The first frame at which the presses of a and b differ.
long firstDifference(const Route& a, const Route& b) {
    const std::size_t n = std::min(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < n; ++i) {
        const RouteEvent& x = a.events[i];
        const RouteEvent& y = b.events[i];
        // The runs part at the earlier of the two events: with 210 against 205, they agree only up
        // to frame 204.
        if (x.frame != y.frame || x.button != y.button || x.pressed != y.pressed) return std::min(x.frame, y.frame);
    }
    // One list is the beginning of the other, so they part at the first extra event.
    if (a.events.size() > n) return a.events[n].frame;
    if (b.events.size() > n) return b.events[n].frame;
    // Equal presses leave no such frame, so the variant is forked at the first one.
    return 1;
}

}  // namespace

// A null fresh is what makes playRoute compare instead of record.
ReplayReport replayRoute(const Route& route, const std::string& text, const std::string& dataDir,
                         const std::string& saveDir) {
    return playRoute(route, text, dataDir, saveDir, nullptr, nullptr);
}

ReplayReport rerecordRoute(const Route& route, const std::string& text, const std::string& dataDir,
                           const std::string& saveDir, Route& fresh, long& endFrame) {
    endFrame = 0;
    return playRoute(route, text, dataDir, saveDir, &fresh, &endFrame);
}

// The first line is a flag and the end frame, such as "1 2950", and the route text follows. The
// flag is 1 only if the hero reached the gate with blood and time left.
std::string rerecordLine(const ReplayReport& report, const Route& fresh, long endFrame) {
    const bool kept = report.reachedGate && report.result.blood >= 1 && report.result.time > 0;
    return (kept ? "1 " : "0 ") + std::to_string(endFrame) + "\n" + routeText(fresh);
}

// Plays in the calling process, so it must be called where the game has not run yet, such as in a
// child of forEachInProcess.
std::string rerecordFromStart(const Route& route, const std::string& dataDir) {
    const std::string save = freshFolder("quarn-refresh");
    Route fresh;
    long endFrame = 0;
    const ReplayReport report = rerecordRoute(route, routeText(route), dataDir, save, fresh, endFrame);
    removeFolder(save);
    return rerecordLine(report, fresh, endFrame);
}

std::vector<std::string> rerecordVariants(const Route& base, const std::vector<Route>& variants,
                                          const std::string& dataDir, int jobs) {
    // The game runs once per process: the base's replay gets one of its own,
    // and hands the variants' lines back in a file (too long for a pipe that
    // is read only once the process has ended).
    const std::string folder = freshFolder("quarn-variants");
    const std::string path = folder + "/lines";
    forEachInProcess(1, 1, [&](int) {
        VariantForks forks;
        forks.variants = &variants;
        forks.jobs = jobs;
        forks.lines.resize(variants.size());
        // Each variant branches off where its presses first differ from the base's, so the frames
        // before that are played once for all of them.
        for (const Route& v : variants) forks.at.push_back(firstDifference(base, v));
        const std::string save = freshFolder("quarn-refresh");
        Route fresh;
        long endFrame = 0;
        playRoute(base, routeText(base), dataDir, save, &fresh, &endFrame, &forks);
        removeFolder(save);
        std::string joined;
        // The separator follows even an empty line, so a variant without an answer keeps its
        // place.
        for (const std::string& line : forks.lines) joined += line + kVariantSeparator;
        std::string error;
        quarn::levels::writeFile(path, joined, error);
        // The answer travels in the file, so the line for the pipe stays empty.
        return std::string();
    });
    std::string all;
    std::string error;
    quarn::levels::readFile(path, all, error);
    removeFolder(folder);
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = all.find(kVariantSeparator); at != std::string::npos; at = all.find(kVariantSeparator, from)) {
        lines.push_back(all.substr(from, at - from));
        from = at + 1;
    }
    // Missing lines become empty strings, so the result has one entry per variant, in their order.
    lines.resize(variants.size());
    return lines;
}

// mkdtemp replaces the X's in place while creating the folder, so pattern then holds the real
// name. An empty result means that it failed.
std::string freshFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void removeFolder(const std::string& path) {
    std::error_code ec;
    // The empty path is freshFolder's failure result. With the error code, a folder that cannot be
    // removed is left behind without an exception.
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

// Lines are stored by job index, while done is called in the order the processes end. work runs in
// the child, so changes it makes to captured variables are lost to the caller; only its returned
// line or files it writes come back. A job that could not be started leaves an empty line.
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
        // The pipe is read only after the process has ended, so a line must fit in the pipe's
        // buffer. A child blocked on writing a longer one would never end.
        const pid_t pid = ::waitpid(-1, &status, 0);
        const auto it = running.find(pid);
        // waitpid(-1) may return a child that was started elsewhere; it has no line to keep.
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
    // Starts jobs while there is room and otherwise waits for one to end: with 5 jobs and 2 at a
    // time, the third starts once either of the first two has ended.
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
    // Whichever step fails has set error, which becomes the report's problem, so a bad file does
    // not stop the other replays.
    if (!quarn::levels::readFile(path, text, error) || !parseRoute(text, path, route, error)) {
        report.problem = error;
        return reportLine(report);
    }
    if (route.level != level) {
        report.problem = path + ": the route is for level " + std::to_string(route.level);
        return reportLine(report);
    }
    const std::string save = freshFolder("quarn-replay");
    // Plays the file's own text and not one rebuilt from the parsed route, so what is tested is
    // what is stored.
    report = replayRoute(route, text, options.dataDir, save);
    removeFolder(save);
    // A gem route may also finish at the gate with the recorded numbers; without the gems it
    // lists, that is no match.
    if (!route.gems.empty() && report.matches && !report.tookItsGems) {
        report.matches = false;
        report.problem = path + ": the route did not take the gems it lists";
    }
    return reportLine(report);
}

}  // namespace

std::vector<ReplayReport> replayRoutes(const std::string& routeDir, const std::vector<int>& levels,
                                       const ReplayOptions& options) {
    // Without gem routes there is one replay per level, in the order of levels.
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
        // Gem routes must be numbered without gaps: with files 1, 2 and 4 the search ends at 3,
        // and 4 is not replayed.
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
    // jobs and lines share their indexes, and a level's gem routes follow its main route in number
    // order, so both gem route vectors stay in step.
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
        // A diverged run may have picked up gems too, but they do not count as taken by a working
        // route.
        if (report.matches) level.gemsTaken |= report.gemMask;
    }
    for (LevelReplay& level : replays) {
        level.gemsPlaced = level.main.gemsPlaced;
        // A replay that failed before play began observed no gems, so the largest count reported
        // by the level's routes is used.
        for (const ReplayReport& r : level.gemRoutes) level.gemsPlaced = std::max(level.gemsPlaced, r.gemsPlaced);
    }
    return replays;
}

// With 3 gems placed and a mask of 5, gems 1 and 3 are taken and one is missed.
int LevelReplay::gemsMissed() const {
    int missed = 0;
    for (int g = 1; g <= gemsPlaced; ++g) missed += (gemsTaken & gemBit(g)) == 0 ? 1 : 0;
    return missed;
}

}  // namespace quarn::routes
