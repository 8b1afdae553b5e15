#pragma once

#include "engine/geometry.h"

/// The design resolution for a screen of `screen` pixels: 1136 points wide,
/// and taller than 640 on screens narrower than 3:2 so that the middle 960
/// points of width stay visible without black bars. Used with the no-border
/// policy.
engine::Size designResolutionFor(const engine::Size& screen);
