// The few UI pictures the layouts need that the shared UI kit (css_pics/,
// drawn by the picture generator) does not have: a title ribbon, the stage
// panel's frame with a clear middle and an empty heart slot, written as
// res/css_pics/lay_<name>.png.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "canvas/image.h"

namespace layouts {

/// The font every text node of the layouts uses (relative to the resource root).
inline const char* const kFont = "res/fonts/Walibi0615.ttf";

/// The layout's file name of a picture: "css_pics/lay_<name>.png".
std::string pictureFile(const std::string& name);

/// A picture of the shared UI kit: "css_pics/<stem>.png".
std::string kitFile(const std::string& stem);

/// Every picture by name (without folder and extension), in a fixed order.
std::vector<std::pair<std::string, canvas::Image>> drawPictures();

}  // namespace layouts
