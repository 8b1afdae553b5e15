// Gameplay sprite frames of the sheet "images.plist": pick-ups, shots,
// platforms, signs, the block shine and the empty tile.
#pragma once

#include "style.h"

namespace pictures {

/// Every frame of "images.plist", by the names the game asks for.
FrameList gameplayFrames();

}  // namespace pictures
