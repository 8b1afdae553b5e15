// A contact sheet of armature poses: for each armature, a few frames of each
// animation composed by the bone transforms, with the ground line, the
// picture bounds (blue) and the collision boxes (red) drawn over them.
#pragma once

#include <vector>

#include "canvas/image.h"
#include "characters.h"

namespace rig {

/// framesPerAnimation samples spread over each animation; zoom scales the poses.
canvas::Image contactSheet(const std::vector<const Built*>& armatures, int framesPerAnimation, float zoom);

}  // namespace rig
