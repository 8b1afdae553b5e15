// A tiny built-in 5 x 7 pixel font for labels on contact sheets and debug
// pictures. Upper case only: lower case letters are drawn as capitals.
#pragma once

#include <string>

#include "canvas/color.h"
#include "canvas/image.h"

namespace canvas {

/// Width in pixels of text at the given pixel scale (6 columns per character including the gap).
int pixelTextWidth(const std::string& text, int scale = 1);
/// Height in pixels of one line at the given scale.
inline int pixelTextHeight(int scale = 1) { return 7 * scale; }
/// Draws text with its top-left corner at (x, y); unknown characters show as a box.
void drawPixelText(Image& img, int x, int y, const std::string& text, Color color, int scale = 1);

}  // namespace canvas
