#pragma once

#include <functional>

#include "engine/geometry.h"

namespace engine {
class Node;
}

/// The design resolution for a screen of `screen` pixels: 1136 points wide,
/// and taller than 640 on screens narrower than 3:2 so that the middle 960
/// points of width stay visible without black bars. Used with the no-border
/// policy.
engine::Size designResolutionFor(const engine::Size& screen);

/// The custom event dispatched once the view has followed a new window shape
/// (a resize, full screen on or off): the screens on display lay themselves
/// out again.
extern const char* const kViewChangedEvent;

/// Calls `action` on kViewChangedEvent while `owner` runs (the listener goes
/// with the node).
void onViewChanged(engine::Node* owner, std::function<void()> action);
