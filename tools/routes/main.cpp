// quarn-route: finds and checks the routes that prove every level can be
// finished with the four buttons.
//
//   quarn-route search [--data DIR] [--jobs N] [--routes DIR] [LEVELS]
//   quarn-route refresh [--data DIR] [--jobs N] [--routes DIR] [--main-only] [--no-search] [LEVELS]
//   quarn-route gems [--data DIR] [--jobs N] [--routes DIR] [LEVELS]
//   quarn-route verify [--data DIR] [--jobs N] [--routes DIR] [LEVELS]
//
// LEVELS are numbers or ranges (3 7 10-20; default 1-70). search plays each
// level with the real game and writes DIR/<n>.txt (default
// tests/routes/levels); refresh records again the routes the game no longer
// plays as recorded (the same presses if they still reach the gate, else a
// search resumed before where they went wrong); gems records gem routes
// for the gems no route of a level takes; verify replays them all and
// prints, per level, the frames to the gate, coins, gems and hits, or where
// the replay diverged.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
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
// A refreshed route that now goes wrong is searched again from this many
// frames before the frame where its replay ended.
constexpr long kResumeBeforeFrames = 600;
// Mending a route spot by spot: at most so many spots; the search takes the
// hero this far past the furthest x the broken route reached (points), and
// the route's own presses are joined on at these frames either side of where
// they had the hero there.
constexpr int kMendRounds = 8;
constexpr long kSpotSearchFrames = 240;  // the light search starts this far before the bad spot
constexpr float kPastTheSpotPoints = 300.f;
constexpr long kJoinSpread[] = {0, -2, 2, -5, 5, -10, 10};
// A run that gets no further for this long has gone wrong there, frames.
constexpr long kStallFrames = 120;
// Mending a spot by timing alone: from one of its presses at most this many
// frames before the bad spot, the rest of a route's presses moved by one of
// these shifts (frames); at most so many spots mended so in a route, and so
// many presses tried at each.
constexpr long kShiftWindowFrames = 300;
constexpr long kShifts[] = {-1, 1, -2, 2, -3, 3, -4, 4, -6, 6, -9, 9};
constexpr int kShiftRounds = 40;
constexpr std::size_t kShiftCuts = 12;
// Failing that, each single press or release of the window moved alone
// (a jump held longer or shorter, a run started sooner or later), then the
// rest moved further from presses up to twice as far back.
constexpr long kSingleMoves[] = {-1, 1, -2, 2, -4, 4, -7, 7};
constexpr long kWideShifts[] = {-12, 12, -16, 16, -24, 24, -36, 36};
constexpr std::size_t kWideShiftCuts = 24;

int usage() {
    std::fputs("usage: quarn-route search|refresh|gems|verify [--data DIR] [--jobs N] [--routes DIR] [--main-only] "
               "[--no-search] [LEVELS]\n"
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

bool mainRouteGood(const ReplayReport& r) {
    return r.reachedGate && r.matches && r.result.blood >= 1 && r.result.time > 0;
}

// The main routes' table, then the gem routes and the gems no route takes.
int printTable(const std::vector<LevelReplay>& replays, double seconds) {
    std::printf("level  frames  seconds  coins  gems  hits  blood  time-left  result\n");
    int good = 0;
    int gemsPlaced = 0;
    int gemsTaken = 0;
    int badGemRoutes = 0;
    std::vector<std::string> notes;
    for (const LevelReplay& level : replays) {
        const ReplayReport& r = level.main;
        const bool ok = mainRouteGood(r);
        good += ok ? 1 : 0;
        std::printf("%5d  %6ld  %7.1f  %5d  %4d  %4d  %5d  %9d  %s\n", r.level, r.result.frames,
                    double(r.result.frames) / 60.0, r.result.coins, r.result.gems, r.result.hits, r.result.blood,
                    r.result.time, ok ? "ok" : r.problem.c_str());
        for (std::size_t k = 0; k < level.gemRoutes.size(); ++k) {
            const ReplayReport& g = level.gemRoutes[k];
            if (!g.matches) {
                ++badGemRoutes;
                notes.push_back(level.gemRoutePaths[k] + ": " + g.problem);
            }
        }
        gemsPlaced += level.gemsPlaced;
        gemsTaken += level.gemsPlaced - level.gemsMissed();
        if (level.gemsMissed() > 0) {
            std::string missed;
            for (int g = 1; g <= level.gemsPlaced; ++g) {
                if ((level.gemsTaken & gemBit(g)) == 0) missed += " " + std::to_string(g);
            }
            notes.push_back("level " + std::to_string(r.level) + ": no route takes gem" + missed);
        }
    }
    for (const std::string& note : notes) std::printf("%s\n", note.c_str());
    std::printf("%d of %zu levels reached the gate as recorded; the routes take %d of %d gems; in %.1f s\n", good,
                replays.size(), gemsTaken, gemsPlaced, seconds);
    const bool allGood = good == int(replays.size()) && badGemRoutes == 0 && gemsTaken == gemsPlaced;
    return allGood ? 0 : 1;
}

// Searches as `base` says, each variant in a process of its own (the game
// runs once per process), until one reaches its goal; a resumed search first
// plays base.prefix up to base.resumeFrame.
SearchOutcome searchLevel(const SearchOptions& base, int variants = kSearchVariants) {
    SearchOutcome outcome;
    for (int variant = 0; variant < variants && !outcome.finished; ++variant) {
        const std::string text = forEachInProcess(1, 1, [&](int) {
            SearchOptions options = base;
            options.variant = variant;
            options.saveDir = freshFolder("quarn-search");
            const SearchOutcome found = searchRoute(options);
            removeFolder(options.saveDir);
            const char* how = !found.finished ? "0" : found.stoppedShort ? "2" : "1";
            return how + found.problem + "\n" + routeText(found.route);
        })[0];
        const std::size_t lineEnd = text.find('\n');
        if (text.empty() || lineEnd == std::string::npos) continue;
        std::string error;
        outcome.finished = text[0] != '0' && parseRoute(text.substr(lineEnd + 1), "search", outcome.route, error);
        outcome.stoppedShort = text[0] == '2';
        outcome.problem = text.substr(1, lineEnd - 1);
        if (!outcome.finished) parseRoute(text.substr(lineEnd + 1), "search", outcome.route, error);
    }
    return outcome;
}

SearchOptions optionsFor(int level, const std::string& dataDir) {
    SearchOptions options;
    options.level = level;
    options.dataDir = dataDir;
    return options;
}

// Writes a found route, or leaves what a failed search played in the
// temporary folder; returns the line to print.
std::string keepOutcome(int level, const SearchOutcome& outcome, const std::string& routeDir, const char* how) {
    const std::string name = std::to_string(level);
    std::string error;
    if (!outcome.finished) {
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
    return "level " + name + ": " + how + " route of " + std::to_string(r.frames) + " frames, " +
           std::to_string(r.coins) + " coins, " + std::to_string(r.gems) + " gems, " + std::to_string(r.hits) +
           " hits";
}

int report(const std::vector<std::string>& lines, const std::chrono::steady_clock::time_point& began,
           const char* what) {
    int failed = 0;
    for (const std::string& line : lines) failed += line.find(" route of ") == std::string::npos ? 1 : 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%zu routes %s in %.0f s, %d without a route\n", lines.size(), what, seconds, failed);
    return failed == 0 ? 0 : 1;
}

void printLine(int, const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int search(const std::vector<int>& levels, const std::string& dataDir, const std::string& routeDir, int jobs) {
    const auto began = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = forEachInProcess(int(levels.size()), jobs, [&](int i) {
        const int level = levels[std::size_t(i)];
        return keepOutcome(level, searchLevel(optionsFor(level, dataDir)), routeDir, "found");
    }, printLine);
    return report(lines, began, "searched");
}

// What the game now makes of a route's presses.
struct Replayed {
    bool kept = false;  // they reach the gate alive within the clock
    long endFrame = 0;  // where the run stopped
    Route fresh;        // the presses with this run's checkpoints and result
    float furthest = 0.f;    // the hero's largest x at a checkpoint
    long furthestFrame = 0;  // the first checkpoint there
};

std::vector<Replayed> parseReplayed(const std::vector<Route>& routes, const std::vector<std::string>& lines) {
    std::vector<Replayed> out(routes.size());
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t lineEnd = line.find('\n');
        if (lineEnd == std::string::npos) continue;
        out[i].endFrame = std::atol(line.c_str() + 2);
        std::string error;
        const bool parsed = parseRoute(line.substr(lineEnd + 1), "replay", out[i].fresh, error);
        out[i].kept = line[0] == '1' && parsed;
        for (const Checkpoint& c : out[i].fresh.checkpoints) {
            const float x = std::strtof(c.x.c_str(), nullptr);
            if (x > out[i].furthest) {
                out[i].furthest = x;
                out[i].furthestFrame = c.frame;
            }
        }
    }
    return out;
}

std::vector<Replayed> replayAll(const std::vector<Route>& routes, const std::string& dataDir, int jobs) {
    return parseReplayed(routes, forEachInProcess(int(routes.size()), jobs, [&](int i) {
        return rerecordFromStart(routes[std::size_t(i)], dataDir);
    }));
}

// The presses of `guide` from its frame `from` on, moved to start at frame
// `to` of `route` (which has been played up to `to`), with the buttons
// brought to what the guide held at `from`.
Route joined(const Route& route, const Route& guide, long from, long to) {
    Route out = route;
    bool held[4] = {false, false, false, false};
    bool guideHeld[4] = {false, false, false, false};
    for (const RouteEvent& e : route.events) held[int(e.button)] = e.pressed;
    for (const RouteEvent& e : guide.events) {
        if (e.frame <= from) guideHeld[int(e.button)] = e.pressed;
    }
    for (int b = 0; b < 4; ++b) {
        if (held[b] != guideHeld[b]) out.events.push_back({to, Button(b), guideHeld[b]});
    }
    for (const RouteEvent& e : guide.events) {
        if (e.frame > from) out.events.push_back({e.frame - from + to, e.button, e.pressed});
    }
    return out;
}

// The presses of `route` from frame `from` on moved by `by` frames; false
// when that would move one before an earlier press or the first frame.
bool shiftedFrom(const Route& route, long from, long by, Route& out) {
    out = route;
    long before = 0;
    for (const RouteEvent& e : route.events) {
        if (e.frame < from) before = e.frame;
    }
    for (RouteEvent& e : out.events) {
        if (e.frame < from) continue;
        e.frame += by;
        if (e.frame < std::max(1L, before)) return false;
    }
    return true;
}

// The frames of the presses (not releases) at most `window` frames before
// `wrong`, the nearest first, at most `count` of them.
std::vector<long> pressesBefore(const Route& route, long wrong, long window, std::size_t count) {
    std::vector<long> frames;
    for (auto e = route.events.rbegin(); e != route.events.rend() && frames.size() < count; ++e) {
        if (e->frame > wrong || !e->pressed) continue;
        if (e->frame < wrong - window) break;
        if (frames.empty() || frames.back() != e->frame) frames.push_back(e->frame);
    }
    return frames;
}

std::vector<Route> restShifted(const Route& route, long wrong, long window, std::size_t cuts, const long* shifts,
                               std::size_t shiftCount) {
    std::vector<Route> tries;
    for (long from : pressesBefore(route, wrong, window, cuts)) {
        for (std::size_t k = 0; k < shiftCount; ++k) {
            Route moved;
            if (shiftedFrom(route, from, shifts[k], moved)) tries.push_back(moved);
        }
    }
    return tries;
}

// Each press or release of the window before `wrong` moved alone, staying
// between the events of its button before and after it.
std::vector<Route> singlesMoved(const Route& route, long wrong) {
    std::vector<Route> tries;
    const std::vector<RouteEvent>& events = route.events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const RouteEvent& e = events[i];
        if (e.frame > wrong || e.frame < wrong - kShiftWindowFrames) continue;
        long low = 1;
        long high = std::numeric_limits<long>::max();
        for (std::size_t j = 0; j < events.size(); ++j) {
            if (j == i || events[j].button != e.button) continue;
            if (j < i) low = std::max(low, events[j].frame + 1);
            if (j > i) high = std::min(high, events[j].frame - 1);
        }
        for (long by : kSingleMoves) {
            const long frame = e.frame + by;
            if (frame < low || frame > high) continue;
            Route moved = route;
            moved.events[i].frame = frame;
            std::stable_sort(moved.events.begin(), moved.events.end(),
                             [](const RouteEvent& a, const RouteEvent& b) { return a.frame < b.frame; });
            tries.push_back(moved);
        }
    }
    return tries;
}

// Of the variants, the one that reaches the gate or else gets furthest past
// where `replayed` got; false when none gets further.
bool bestVariant(Route& current, Replayed& replayed, const std::vector<Route>& tries, const std::string& dataDir,
                 int jobs, bool& kept) {
    if (tries.empty()) return false;
    // The variants part from the route shortly before the spot: each is
    // forked off one replay there instead of being played from the start.
    const std::vector<Replayed> results = parseReplayed(tries, rerecordVariants(current, tries, dataDir, jobs));
    std::size_t best = tries.size();
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].kept) {
            best = i;
            break;
        }
        const float bar = best < tries.size() ? results[best].furthest : replayed.furthest;
        if (results[i].furthest > bar) best = i;
    }
    if (best == tries.size()) return false;
    kept = results[best].kept;
    current = tries[best];
    replayed = results[best];
    return true;
}

// The cheap mend of one spot: presses shortly before where `current` goes
// wrong moved a few frames. True when a variant gets further; then `current`
// and `replayed` are that variant, and `kept` says whether it reaches the
// gate.
bool shiftPastSpot(Route& current, Replayed& replayed, const std::string& dataDir, int jobs, bool& kept) {
    const long wrong = std::min(replayed.endFrame, replayed.furthestFrame + kStallFrames);
    constexpr std::size_t shifts = sizeof kShifts / sizeof kShifts[0];
    constexpr std::size_t wide = sizeof kWideShifts / sizeof kWideShifts[0];
    return bestVariant(current, replayed, restShifted(current, wrong, kShiftWindowFrames, kShiftCuts, kShifts, shifts),
                       dataDir, jobs, kept) ||
           bestVariant(current, replayed, singlesMoved(current, wrong), dataDir, jobs, kept) ||
           bestVariant(current, replayed,
                       restShifted(current, wrong, 2 * kShiftWindowFrames, kWideShiftCuts, kWideShifts, wide),
                       dataDir, jobs, kept);
}

// Mends a route spot by spot: where its replay goes wrong, a search from a
// while before takes the hero a little past that place, and the route's own
// presses go on from there, moved in time to where they had the hero at the
// same x (and a few frames either side). Repeated while that gets further.
bool mendSpotBySpot(const Route& guide, Replayed replayed, const std::string& dataDir, int jobs, Route& fresh,
                    std::string& how) {
    Route current = guide;
    int shifts = 0;
    int searches = 0;
    const auto spots = [&] {
        return "mended (" + std::to_string(shifts) + " spots moved in time, " + std::to_string(searches) + " searched)";
    };
    for (int round = 0; round < kMendRounds; ++round) {
        // Moving presses in time first: a gameplay change that makes the hero
        // a frame or two faster somewhere is mended that way in seconds.
        bool kept = false;
        if (shifts < kShiftRounds && shiftPastSpot(current, replayed, dataDir, jobs, kept)) {
            ++shifts;
            --round;
            if (kept) {
                fresh = replayed.fresh;
                how = spots();
                return true;
            }
            continue;
        }
        const long wrong = std::min(replayed.endFrame, replayed.furthestFrame + kStallFrames);
        // A short, light search first; a longer, full one if that fails.
        SearchOutcome past;
        SearchOptions options = optionsFor(guide.level, dataDir);
        for (long back : {kSpotSearchFrames, kResumeBeforeFrames}) {
            options.resumeFrame = std::max(0L, wrong - back);
            options.prefix.clear();
            for (const RouteEvent& e : current.events) {
                if (e.frame < options.resumeFrame) options.prefix.push_back(e);
            }
            options.stopAtX = replayed.furthest + kPastTheSpotPoints;
            options.fewTrials = back == kSpotSearchFrames;
            past = searchLevel(options, options.fewTrials ? 1 : kSearchVariants);
            if (past.finished) break;
        }
        if (!past.finished) return false;
        ++searches;
        if (!past.stoppedShort) {
            fresh = past.route;
            how = spots();
            return true;
        }
        const long stop = past.route.result.frames;
        const float x = options.stopAtX;
        const long there = frameAtX(guide.checkpoints, x);
        if (there < 0) return false;
        std::vector<Route> tries;
        for (long spread : kJoinSpread) tries.push_back(joined(past.route, guide, there + spread, stop));
        const std::vector<Replayed> results = replayAll(tries, dataDir, jobs);
        std::size_t best = tries.size();
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (results[i].kept) {
                fresh = results[i].fresh;
                how = spots();
                return true;
            }
            const float bar = best < tries.size() ? results[best].furthest : replayed.furthest;
            if (results[i].furthest > bar) best = i;
        }
        if (best == tries.size()) return false;
        current = tries[best];
        replayed = results[best];
    }
    return false;
}

// A route the game no longer plays as recorded: its presses replayed and
// recorded again when they still reach the gate, else mended by moving
// presses a few frames, else searched again from a while before where it
// went wrong (going back to its own presses as soon as they reach the gate
// again), else searched from the start.
std::string refreshMainRoute(int level, const std::string& dataDir, const std::string& routeDir, int jobs,
                             bool searches) {
    const std::string name = std::to_string(level);
    const std::string path = routePath(routeDir, level);
    std::string text;
    std::string error;
    Route route;
    if (!quarn::levels::readFile(path, text, error) || !parseRoute(text, path, route, error)) {
        return "level " + name + ": " + error;
    }
    const Replayed replayed = replayAll({route}, dataDir, 1)[0];
    SearchOutcome outcome;
    outcome.finished = true;
    if (replayed.kept) {
        outcome.route = replayed.fresh;
        return keepOutcome(level, outcome, routeDir, "re-recorded");
    }
    if (!searches) return "level " + name + ": its presses no longer reach the gate (ended at frame " +
                          std::to_string(replayed.endFrame) + ")";
    std::string how;
    if (mendSpotBySpot(route, replayed, dataDir, jobs, outcome.route, how)) {
        return keepOutcome(level, outcome, routeDir, how.c_str());
    }
    SearchOptions resumed = optionsFor(level, dataDir);
    resumed.resumeFrame = std::max(0L, replayed.endFrame - kResumeBeforeFrames);
    for (const RouteEvent& e : route.events) {
        if (e.frame < resumed.resumeFrame) resumed.prefix.push_back(e);
    }
    resumed.rejoin = route.events;
    resumed.rejoinCheckpoints = route.checkpoints;
    outcome = searchLevel(resumed);
    if (outcome.finished) return keepOutcome(level, outcome, routeDir, "resumed");
    return keepOutcome(level, searchLevel(optionsFor(level, dataDir)), routeDir, "found");
}

// Gem routes for the gems that none of a level's routes takes, each found by
// playing the main route until the hero nears the gem and searching on from
// there towards it.
std::string gemRoutesFor(int level, const std::string& dataDir, const std::string& routeDir) {
    const std::string name = std::to_string(level);
    ReplayOptions replayOptions;
    replayOptions.dataDir = dataDir;
    const LevelReplay replay = replayLevels(routeDir, {level}, replayOptions, true)[0];
    if (!replay.main.matches) return "level " + name + ": its route does not replay (" + replay.main.problem + ")";
    std::string text;
    std::string error;
    Route main;
    const std::string mainPath = routePath(routeDir, level);
    if (!quarn::levels::readFile(mainPath, text, error) || !parseRoute(text, mainPath, main, error)) {
        return "level " + name + ": " + error;
    }
    int taken = replay.gemsTaken;
    int nextRoute = int(replay.gemRoutes.size()) + 1;
    std::string lines;
    for (int g = 1; g <= replay.gemsPlaced; ++g) {
        if (taken & gemBit(g)) continue;
        SearchOptions options = optionsFor(level, dataDir);
        options.targetGem = g;
        options.prefix = main.events;
        options.resumeFrame = options.frameLimit;
        const SearchOutcome outcome = searchLevel(options);
        if (!lines.empty()) lines += "\n";
        if (!outcome.finished) {
            lines += "level " + name + ": gem " + std::to_string(g) + ": no route: " + outcome.problem;
            continue;
        }
        for (int got : outcome.route.gems) taken |= gemBit(got);
        const std::string path = routePath(routeDir, level, nextRoute++);
        if (!quarn::levels::writeFile(path, routeText(outcome.route), error)) {
            lines += "level " + name + ": " + error;
            continue;
        }
        lines += "level " + name + ": gem " + std::to_string(g) + ": route of " +
                 std::to_string(outcome.route.result.frames) + " frames in " + path;
    }
    if (lines.empty()) lines = "level " + name + ": its routes take all " + std::to_string(replay.gemsPlaced) + " gems";
    return lines;
}

int gems(const std::vector<int>& levels, const std::string& dataDir, const std::string& routeDir, int jobs) {
    const auto began = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = forEachInProcess(int(levels.size()), jobs, [&](int i) {
        return gemRoutesFor(levels[std::size_t(i)], dataDir, routeDir);
    }, printLine);
    int failed = 0;
    for (const std::string& line : lines) failed += line.find(": no route") != std::string::npos ? 1 : 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("gem routes of %zu levels searched in %.0f s, %d gems without a route\n", lines.size(), seconds,
                failed);
    return failed == 0 ? 0 : 1;
}

// The main route refreshed, then the gem routes: if one no longer takes its
// gems, the level's gem routes are found again.
std::string refreshLevel(int level, const std::string& dataDir, const std::string& routeDir, int jobs,
                         bool withGemRoutes, bool searches) {
    std::string lines = refreshMainRoute(level, dataDir, routeDir, jobs, searches);
    if (!withGemRoutes || !searches) return lines;
    ReplayOptions options;
    options.dataDir = dataDir;
    options.jobs = jobs;
    const LevelReplay replay = replayLevels(routeDir, {level}, options, true)[0];
    bool allGood = true;
    for (const ReplayReport& r : replay.gemRoutes) allGood = allGood && r.matches;
    if (allGood && replay.gemsMissed() == 0) return lines;
    std::error_code ignored;
    for (const std::string& path : replay.gemRoutePaths) std::filesystem::remove(path, ignored);
    return lines + "\n" + gemRoutesFor(level, dataDir, routeDir);
}

int refresh(const std::vector<int>& levels, const std::string& dataDir, const std::string& routeDir, int jobs,
            bool withGemRoutes, bool searches) {
    const auto began = std::chrono::steady_clock::now();
    // Searches fork a copy per trial: a level at a time for every six jobs;
    // the replays that mend a route use the jobs themselves.
    const std::vector<std::string> lines = forEachInProcess(int(levels.size()), std::max(1, jobs / 6), [&](int i) {
        return refreshLevel(levels[std::size_t(i)], dataDir, routeDir, jobs, withGemRoutes, searches);
    }, printLine);
    return report(lines, began, "refreshed");
}

int verify(const std::vector<int>& levels, const std::string& dataDir, const std::string& routeDir, int jobs) {
    const auto began = std::chrono::steady_clock::now();
    ReplayOptions options;
    options.dataDir = dataDir;
    options.jobs = jobs;
    const std::vector<LevelReplay> replays = replayLevels(routeDir, levels, options, true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return printTable(replays, seconds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    std::string dataDir = defaultDataDir();
    std::string routeDir = QUARN_ROUTES_DIR;
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> levels;
    bool withGemRoutes = true;
    bool searches = true;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--main-only") {
            withGemRoutes = false;
        } else if (word == "--no-search") {
            searches = false;
        } else if ((word == "--data" || word == "--jobs" || word == "--routes") && i + 1 < argc) {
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
    // A search forks a copy of the game for every trial: a level at a time
    // for every six jobs.
    if (command == "search") return search(levels, dataDir, routeDir, std::max(1, jobs / 6));
    if (command == "refresh") return refresh(levels, dataDir, routeDir, jobs, withGemRoutes, searches);
    if (command == "gems") return gems(levels, dataDir, routeDir, std::max(1, jobs / 6));
    if (command == "verify") return verify(levels, dataDir, routeDir, jobs);
    return usage();
}
