#pragma once

// A recorded route: the button presses that finish one level, in the
// scripted-input form the game reads (`<frame> press|release <button>`), with
// what the run looked like as comment lines, so that a replay can tell where
// it went another way:
//
//   # level 12
//   # result frames=3120 coins=14 gems=1 hits=0 blood=2 time=118
//   # at 60 x=226.5 y=104 blood=2
//   210 press right
//   254 press jump
//   ...
//
// The game ignores the comments; the route is a valid --input file.
//
// A gem route collects gems the level's main route misses. It is named
// <n>-gems-<k>.txt beside the main route <n>.txt, says which gems it takes
// (numbered 1 to 3 in the level's scan order: columns from the left, top to
// bottom in a column) in a "# gems" line after "# level", and ends when it
// has taken them: its result's frames is the frame the last was taken, and
// it need not reach the gate.
//
//   # level 12
//   # gems 2 3
//   # result frames=1480 coins=9 gems=2 hits=0 blood=2 time=146

#include <string>
#include <vector>

namespace quarn::routes {

enum class Button { Left, Right, Jump, Fire };

struct RouteEvent {
    long frame = 0;  // the frame whose input it is (1 = the first)
    Button button = Button::Right;
    bool pressed = true;
};

/// Where the hero was at a frame, as printed (exact text, so that a replay
/// compares what was recorded and not a rounding of it).
struct Checkpoint {
    long frame = 0;
    std::string x;
    std::string y;
    int blood = 0;
};

struct RouteResult {
    long frames = 0;  // frame at which the hero reached the gate
    int coins = 0;    // coins collected on the way
    int gems = 0;     // gems of the level collected (0 to 3)
    int hits = 0;     // hit points lost
    int blood = 0;    // hit points left at the gate
    int time = 0;     // seconds left on the level clock at the gate
};

struct Route {
    int level = 0;
    std::vector<int> gems;  // a gem route: the gems it takes; empty for a main route
    RouteResult result;
    std::vector<Checkpoint> checkpoints;  // by frame
    std::vector<RouteEvent> events;       // by frame
};

const char* buttonName(Button button);

/// The route as text (the format above).
std::string routeText(const Route& route);

/// Reads route text; fileName names it in the error ("<file>:<line>: ...").
bool parseRoute(const std::string& text, const std::string& fileName, Route& route, std::string& error);

/// The bit of gem g (1 to 3) in a mask of gems.
inline int gemBit(int gem) { return 1 << (gem - 1); }

/// The path of the main route of a level and of its k-th gem route (k >= 1).
std::string routePath(const std::string& routeDir, int level, int gemRoute = 0);

/// The frame at which the checkpoints had the hero at x, between two of
/// them; -1 when x is beyond them.
long frameAtX(const std::vector<Checkpoint>& checkpoints, float x);

/// A float as routes print it (six significant digits, like the summary).
std::string numberText(float value);

}  // namespace quarn::routes
