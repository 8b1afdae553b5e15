#pragma once

// The level verifier: replays recorded routes with the real game, each level
// in a process of its own, pressing the buttons through the game's scripted
// input exactly as the route file lists them, and compares the run with the
// checkpoints and the result the route recorded.

#include <functional>
#include <string>
#include <vector>

#include "route_file.h"

namespace quarn::routes {

struct ReplayReport {
    int level = 0;
    bool reachedGate = false;
    bool tookItsGems = false;  // a gem route took the gems it lists
    int gemMask = 0;           // the level's gems taken (gemBit)
    int gemsPlaced = 0;        // the level's gems
    bool matches = false;   // every checkpoint and the result as recorded
    std::string problem;    // empty when the replay matched; else where it diverged
    RouteResult result;     // what this replay got
};

struct ReplayOptions {
    std::string dataDir;
    int jobs = 1;  // levels replayed at once
};

/// Replays the route of each level in `routeDir/<n>.txt`; one report per
/// level, in the order given. A missing or unreadable route is reported.
std::vector<ReplayReport> replayRoutes(const std::string& routeDir, const std::vector<int>& levels,
                                       const ReplayOptions& options);

/// A level's routes replayed: its main route and its gem routes.
struct LevelReplay {
    ReplayReport main;
    std::vector<ReplayReport> gemRoutes;
    std::vector<std::string> gemRoutePaths;
    int gemsTaken = 0;   // gems (gemBit) taken by the routes that replayed as recorded
    int gemsPlaced = 0;  // gems the level has (up to 3)
    /// Gems of the level that no route takes.
    int gemsMissed() const;
};

/// Replays the main route of each level and, with withGemRoutes, its gem
/// routes <n>-gems-1.txt, <n>-gems-2.txt ... (up to the first one missing).
std::vector<LevelReplay> replayLevels(const std::string& routeDir, const std::vector<int>& levels,
                                      const ReplayOptions& options, bool withGemRoutes);

/// Replays one route in this process (the game runs once per process).
ReplayReport replayRoute(const Route& route, const std::string& text, const std::string& dataDir,
                         const std::string& saveDir);

/// Replays the route's button presses and records what the game now makes of
/// them: `fresh` gets the same presses with this run's checkpoints and
/// result. The report says whether the hero reached the gate; `endFrame` is
/// the frame the run stopped at (the gate, the hero's death or the limit).
ReplayReport rerecordRoute(const Route& route, const std::string& text, const std::string& dataDir,
                           const std::string& saveDir, Route& fresh, long& endFrame);

/// What rerecordRoute made of a route, as text: "1 " when it reached the
/// gate alive within the clock (else "0 "), the frame the run stopped at,
/// then on the next lines the fresh route.
std::string rerecordLine(const ReplayReport& report, const Route& fresh, long endFrame);

/// rerecordRoute from the start in a save folder of its own, as rerecordLine
/// reports it.
std::string rerecordFromStart(const Route& route, const std::string& dataDir);

/// Records each variant again (as rerecordLine reports it), where the
/// variants are routes that part from `base` somewhere: the base is played
/// once, in a process of its own, and a copy of the game is forked off it
/// where each variant parts from it, at most `jobs` copies at once.
std::vector<std::string> rerecordVariants(const Route& base, const std::vector<Route>& variants,
                                          const std::string& dataDir, int jobs);

/// Runs `work(i)` for i in [0, count) in forked processes, at most `jobs` at
/// once; each returns a line of text that is handed back, in order, and to
/// `done` (when given) as soon as that process ends.
std::vector<std::string> forEachInProcess(int count, int jobs, const std::function<std::string(int)>& work,
                                          const std::function<void(int, const std::string&)>& done = {});

/// A fresh empty folder under the system's temporary folder.
std::string freshFolder(const std::string& stem);
void removeFolder(const std::string& path);

/// The report as one line and back, to pass it between processes.
std::string reportLine(const ReplayReport& report);
ReplayReport reportFromLine(const std::string& line, int level);

}  // namespace quarn::routes
