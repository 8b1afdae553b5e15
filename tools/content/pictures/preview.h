// Theme previews for the contact sheet: a screen's worth of one theme with its
// backgrounds, ground tiles and pick-ups, to judge how they read together.
#pragma once

#include "style.h"

namespace pictures {

/// A 1136 x 640 view of theme n with gameplay frames placed on its ground.
Image themePreview(int themeNumber, const FrameList& gameplay);

}  // namespace pictures
