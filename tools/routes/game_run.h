#pragma once

// One level of the real game, run headless in this process with a hook at
// the start of every frame: the hook reads the game's state and presses the
// four buttons through the keys the game maps them to, as a player's
// keyboard would.

#include <functional>
#include <vector>
#include <string>

#include "route_file.h"

namespace quarn::routes {

/// The game as the hook sees it at the start of a frame (before that
/// frame's input), in level points and frames.
struct Observation {
    bool playing = false;  // a level scene with its hero is running
    bool paused = false;   // the tutorial or an overlay holds the game
    bool dying = false;
    bool atGate = false;   // the hero's x has reached the gate's
    float x = 0.f, y = 0.f;
    float vx = 0.f, vy = 0.f;
    bool onSolid = false;
    int blood = 0;
    int coins = 0;
    int gems = 0;      // gems of this level collected so far
    int gemMask = 0;   // which of them (gemBit)
    int gemsPlaced = 0;  // gem markers in the level (at most 3 count)
    bool gemThere[3] = {false, false, false};  // gem g+1 is in play, at gemX, gemY
    float gemX[3] = {0.f, 0.f, 0.f};
    float gemY[3] = {0.f, 0.f, 0.f};
    int timeLeft = 0;  // seconds on the level clock
};

Observation observe();

/// Queues the key presses and releases that take the held buttons from
/// `held` to `wanted` (indexed by Button), and updates `held`.
void pressButtons(bool (&held)[4], const bool (&wanted)[4], long frame, std::vector<RouteEvent>* record);

/// Queues one button event as the scripted input would.
void queueButton(Button button, bool pressed);

struct LevelRun {
    int level = 1;
    std::string dataDir;  // the game's content (res/)
    std::string saveDir;  // a fresh folder: every run starts from the first-run counters
    long maxFrames = 12000;
    std::function<void(long frame)> beforeFrame;
};

/// Runs the game from the level's pre-level screen; returns the platform's
/// exit code. Call once per process: the game's singletons stay behind.
int runLevel(const LevelRun& run);

/// The resource folder the tools use unless told otherwise.
std::string defaultDataDir();

}  // namespace quarn::routes
