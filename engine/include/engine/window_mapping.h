#pragma once

// Pointer positions from the window to design coordinates. Windows report
// pointers in their own units (which may differ from the drawable's pixels
// on high-density screens) and touches as fractions of the window; both go
// through the director's design-resolution transform (letterboxed or
// cropped), so a click lands on the design point drawn under it.

#include "engine/geometry.h"

namespace engine {

class SceneDirector;

/// windowPoint in window units (origin top-left, y down) of a window
/// windowUnits large; the director's frame size is the drawable in pixels.
/// Returns design points (y up). Points outside the design area map outside.
Vec2 windowPointToDesign(const SceneDirector& director, const Vec2& windowPoint, const Size& windowUnits);

/// A touch at fractions (0..1, origin top-left) of the window, to design points.
Vec2 windowFractionToDesign(const SceneDirector& director, const Vec2& fraction);

}  // namespace engine
