#pragma once

#include <string>

/// The screen the player sees now, by the layer the running scene holds:
/// "title", "levels", "pre-level", "level", "final", or "none" (no scene).
std::string screenOnDisplay();
