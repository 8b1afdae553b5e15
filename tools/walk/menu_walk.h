#pragma once

// The whole game played through its menus by keys alone (or a pad alone),
// headless, from the title with a fresh save folder: the title, its switches,
// settings and quit question, the level select and its pages, each level by
// its recorded route, pause with its settings, resume, retry and the way
// back to the menus, the revive offer, the ads' cards, the result panel's
// next and levels buttons, after the last level the final screen, and at the
// end the quit question's yes. Where a step cannot be done without a touch
// the walk says so, does it by a touch and goes on.

#include <string>
#include <vector>

#include "walk_input.h"

namespace quarn::walk {

struct WalkOptions {
    Device device = Device::Keys;
    int lastLevel = 70;     // the walk plays levels 1 to this one
    std::string routeDir;   // the recorded routes, <n>.txt
    std::string dataDir;    // the game's content
    bool verbose = false;   // print each step as it is done
};

struct WalkReport {
    std::vector<std::string> faults;  // what the keys or the pad could not do, and where
    int levelsWon = 0;
    long frames = 0;
    bool finished = false;  // the walk got back to the title after its last level and quit the game there
};

/// Runs the walk in this process (once: the game's singletons stay behind).
WalkReport runWalk(const WalkOptions& options);

}  // namespace quarn::walk
