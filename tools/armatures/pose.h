// Evaluating an armature the way the engine plays it: key interpolation per
// bone, bone transforms down the hierarchy, the pictures' boxes in armature
// space, and drawing a pose onto a picture for the contact sheet.
#pragma once

#include <string>
#include <vector>

#include "canvas/image.h"
#include "parts.h"
#include "rig.h"

namespace rig {

/// Affine map in armature space (y up): x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Affine operator*(const Affine& inner) const;
  void apply(float x, float y, float& ox, float& oy) const;
  Affine inverse() const;
};

/// One bone's local values at a moment of an animation.
struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  std::string display;
  bool visible = true;
};

struct Pose {
  std::vector<BonePose> local;  ///< in the armature's bone order
  std::vector<Affine> world;    ///< bone to armature space
};

/// The pose at frame (may be fractional) of the named animation; the rest pose
/// when animation is null.
Pose evaluate(const Armature& armature, const Animation* animation, float frame);

struct Bounds {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  void include(float x, float y);
  float width() const { return empty ? 0 : maxX - minX; }
  float height() const { return empty ? 0 : maxY - minY; }
};

/// Union of the visible display pictures' boxes in armature space (what the
/// engine reports as the armature's bounding box).
Bounds pictureBounds(const Armature& armature, const PartSet& parts, const Pose& pose);
/// Box of one collision bone in armature space; empty when the bone has no box.
Bounds collisionBounds(const Armature& armature, const Pose& pose, std::size_t boneIndex);

/// Draws the pose onto target with the armature origin at pixel (originX,
/// originY), scaled by zoom (pictures are resampled bilinearly).
void drawPose(canvas::Image& target, const Armature& armature, const PartSet& parts, const Pose& pose,
              float originX, float originY, float zoom);

}  // namespace rig
