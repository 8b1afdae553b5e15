#pragma once

// What the walk presses, on the keyboard or on a pad: the menu keys and the
// four game buttons, as a player without a mouse would.

#include <vector>

#include "engine/events.h"
#include "route_file.h"

namespace quarn::walk {

enum class Device { Keys, Pad };

enum class Press { Activate, Back, Left, Right, Up, Down, PreviousPage, NextPage, Pause, No };

const char* deviceName(Device device);
const char* pressName(Press press);

/// The key or pad button that does it (the first bindings).
engine::KeyCode keyFor(Device device, Press press);
engine::KeyCode keyFor(Device device, routes::Button button);

/// A key's press or release to queue at a later frame.
struct ScheduledKey {
    long frame = 0;
    engine::KeyCode key = engine::KeyCode::None;
    bool down = true;
};

/// Queues on the director those due by `frame`, and drops them from the list.
void deliverDue(std::vector<ScheduledKey>& keys, long frame);

}  // namespace quarn::walk
