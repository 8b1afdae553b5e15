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

/// Replays one route in this process (the game runs once per process).
ReplayReport replayRoute(const Route& route, const std::string& text, const std::string& dataDir,
                         const std::string& saveDir);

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
