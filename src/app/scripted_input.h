#pragma once

// Input read from a text file and delivered at given frames, so that a
// headless run plays the real game. One event per line; "#" starts a
// comment:
//   <frame> press|release left|right|jump|fire
//   <frame> key down|up <key name>        (names as engine::keyName gives them)
//   <frame> pad down|up <button>          (up, down, left, right: the d-pad;
//                                          south, east, west, north, back, start, lb, rb)
//   <frame> touch down|move|up <finger> <x> <y>   (design points)
// The four game actions are the keys the game maps them to: left and right
// arrows, space (jump) and left shift (fire).

#include <cstddef>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"

namespace engine {
class SceneDirector;
}

struct ScriptedEvent {
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp };
    long frame = 1;  // delivered at the start of this frame (1 = the first)
    Kind kind = Kind::KeyDown;
    engine::KeyCode key = engine::KeyCode::None;
    int finger = 0;
    engine::Vec2 location;  // design points
};

class ScriptedInput {
public:
    /// Parses script text; fileName names it in the error. On failure returns
    /// false with "<file>:<line>: <problem>" and leaves the events unchanged.
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    /// Reads and parses a file; the error names the file.
    bool load(const std::string& path, std::string& error);

    /// Queues on the director every event due by `frame` (those of earlier
    /// frames not yet delivered included), in file order within a frame.
    /// Call at the start of each frame, before its input is dispatched.
    void deliver(long frame, engine::SceneDirector& director);

    /// Sorted by frame; equal frames in file order.
    const std::vector<ScriptedEvent>& events() const { return events_; }

private:
    std::vector<ScriptedEvent> events_;
    std::size_t next_ = 0;
};

/// The key with that name (engine::keyName spelling, any letter case), or
/// KeyCode::None.
engine::KeyCode keyCodeFromName(const std::string& name);
