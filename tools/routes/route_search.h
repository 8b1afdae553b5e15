#pragma once

// The route search: a planner that plays one level with the real game in
// this process. Every few frames it tries each way of holding the buttons by
// forking the process (a fork is an exact snapshot of the whole game), lets
// each copy play on with a handful of simple continuations, and keeps the
// buttons whose best continuation got furthest without dying or being hurt.
// The chosen buttons are then played in the process itself, so the recorded
// route is exactly what was simulated.

#include <string>
#include <vector>

#include "route_file.h"

namespace quarn::routes {

struct SearchOptions {
    int level = 1;
    std::string dataDir;
    std::string saveDir;
    int decisionFrames = 16;    // frames between two choices of the buttons
    int lookaheadFrames = 140;  // frames each continuation plays on
    long frameLimit = 9600;     // give up past this frame (the clock has 10200)
    long stuckFrames = 2400;    // give up when the hero gets no further for this long
    int checkpointFrames = 60;  // a checkpoint every so many frames
    int variant = 0;            // another variant makes other choices: a retry after a failure
    // A route's start to play as recorded before searching on from
    // resumeFrame: its button events before that frame.
    std::vector<RouteEvent> prefix;
    long resumeFrame = 0;
    // The whole route that went wrong: past resumeFrame, every decision also
    // tries to go on with its presses, from the frame at which it had the
    // hero where the hero is now, and takes them to the gate once they get
    // there again.
    std::vector<RouteEvent> rejoin;
    std::vector<Checkpoint> rejoinCheckpoints;  // where that route had the hero, as recorded
    // A gem route: not the gate but this gem (1 to 3) is the goal, and the
    // prefix is played until the hero comes within approachPoints of it
    // across.
    int targetGem = 0;
    float approachPoints = 500.f;
    // Not 0: the search ends, as finished, once the hero's x gets here.
    float stopAtX = 0.f;
    // Fewer continuations per choice, for a short search past one bad spot.
    bool fewTrials = false;
};

struct SearchOutcome {
    bool finished = false;
    bool stoppedShort = false;  // finished at stopAtX: result.frames is that frame
    Route route;
    std::string problem;  // why the search gave up
};

/// Plays the level to its gate. Runs the game, so call it once per process.
SearchOutcome searchRoute(const SearchOptions& options);

}  // namespace quarn::routes
