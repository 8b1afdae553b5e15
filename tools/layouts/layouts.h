// The game's UI layouts, built in code so that shared sizes and positions
// stay consistent. Centred layouts are laid out around (0, 0) for 1136 x 640
// and keep everything within the middle 960 x 640.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "layout_xml.h"

namespace layouts {

/// Every layout by file name ("BeginNode.csb", ...), in a fixed order.
std::vector<std::pair<std::string, Layout>> buildLayouts();

}  // namespace layouts
