// Frames of the sheet "res/pics.plist": the on-screen control buttons and the
// return and page buttons of the level select.
#pragma once

#include "style.h"

namespace pictures {

/// Every frame of "res/pics.plist", by the names the game asks for.
FrameList interfaceFrames();

}  // namespace pictures
