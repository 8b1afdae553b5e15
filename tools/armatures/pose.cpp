/*
 * Computes where each bone stands at a frame and what its picture covers there. evaluate blends
 * the keys into local values and multiplies matrices down from the parents; pictureBounds,
 * collisionBounds and drawPose then read the resulting Pose. Its entries are matched to bones by
 * index, so a pose must be used with the armature it was made from, with the bone list unchanged.
 */
#include "pose.h"

#include <algorithm>
#include <cmath>

namespace rig {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps the progress u between two keys. At u = 0.5 In gives 0.25 and Out gives 0.75; InOut gives
// 0.125 at u = 0.25. Step stays at 0, so the first key's value holds until the next key is
// reached.
float eased(Ease e, float u) {
  switch (e) {
    case Ease::Linear: return u;
    case Ease::In: return u * u;
    case Ease::Out: return 1.0f - (1.0f - u) * (1.0f - u);
    case Ease::InOut: return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
    case Ease::Step: return 0.0f;
  }
  return u;
}

float valueOf(const std::optional<float>& v, float rest) { return v ? *v : rest; }

// Holds the first key before its frame and the last key after its own; t isn't wrapped for looping
// animations. A value unset in a key counts as the rest value, not the neighbour's: with rest x
// 10, x 30 at frame 0 and no x at frame 8, linear easing gives 20 at frame 4.
BonePose interpolate(const Bone& bone, const Track& track, float t) {
  BonePose p{bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY, bone.display, bone.visible};
  const std::vector<Key>& keys = track.keys;
  if (keys.empty()) return p;
  const Key* a = &keys.front();
  const Key* b = &keys.front();
  float u = 0.0f;
  if (t >= static_cast<float>(keys.back().frame)) {
    a = b = &keys.back();
  } else if (t > static_cast<float>(keys.front().frame)) {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      if (t >= static_cast<float>(keys[i].frame) && t < static_cast<float>(keys[i + 1].frame)) {
        a = &keys[i];
        b = &keys[i + 1];
        u = eased(a->ease, (t - static_cast<float>(a->frame)) / static_cast<float>(b->frame - a->frame));
        break;
      }
    }
  }
  auto mixed = [u](float va, float vb) { return va + (vb - va) * u; };
  p.x = mixed(valueOf(a->x, bone.x), valueOf(b->x, bone.x));
  p.y = mixed(valueOf(a->y, bone.y), valueOf(b->y, bone.y));
  p.rotation = mixed(valueOf(a->rotation, bone.rotation), valueOf(b->rotation, bone.rotation));
  p.scaleX = mixed(valueOf(a->scaleX, bone.scaleX), valueOf(b->scaleX, bone.scaleX));
  p.scaleY = mixed(valueOf(a->scaleY, bone.scaleY), valueOf(b->scaleY, bone.scaleY));
  // Display and visibility can't be blended, so each takes the latest value set at or before t.
  // The break relies on keys in rising frame order.
  for (const Key& k : keys) {
    if (static_cast<float>(k.frame) > t) break;
    if (k.display) p.display = *k.display;
    if (k.visible) p.visible = *k.visible;
  }
  return p;
}

Affine localMatrix(const BonePose& p) {
  // Rotation is clockwise while y points up, hence the minus: at 90 degrees the point (1, 0) goes
  // to (0, -1). Scaling acts before the turn, along the bone's own axes.
  const float theta = -p.rotation * kPi / 180.0f;
  const float cs = std::cos(theta), sn = std::sin(theta);
  return Affine{cs * p.scaleX, sn * p.scaleX, -sn * p.scaleY, cs * p.scaleY, p.x, p.y};
}

void includeCorners(Bounds& out, const Affine& m, float x0, float y0, float x1, float y1) {
  float x, y;
  m.apply(x0, y0, x, y);
  out.include(x, y);
  m.apply(x1, y0, x, y);
  out.include(x, y);
  m.apply(x0, y1, x, y);
  out.include(x, y);
  m.apply(x1, y1, x, y);
  out.include(x, y);
}

const PartPicture* pictureOf(const PartSet& parts, const std::string& frame) {
  for (const auto& entry : parts.all()) {
    if (entry.second.frame == frame) return &entry.second;
  }
  return nullptr;
}

// Colour already multiplied by alpha, so transparent texels add no colour of their own when
// neighbours are averaged.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

Premul texel(const canvas::Image& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return {};
  const canvas::Color c = img.at(x, y);
  const float a = c.a / 255.0f;
  return Premul{c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
}

Premul sample(const canvas::Image& img, float sx, float sy) {
  // Texel centres lie at half coordinates, so sx 0.5 reads column 0 alone and sx 1.0 mixes columns
  // 0 and 1 equally. A plain cast instead of floor would go wrong where fx or fy drops below zero,
  // at the left and top edges.
  const float fx = sx - 0.5f, fy = sy - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  const Premul p00 = texel(img, x0, y0), p10 = texel(img, x0 + 1, y0);
  const Premul p01 = texel(img, x0, y0 + 1), p11 = texel(img, x0 + 1, y0 + 1);
  auto mix = [&](float a, float b, float c, float d) {
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
  };
  return Premul{mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
                mix(p00.a, p10.a, p01.a, p11.a)};
}

// Walks over target pixels and maps their centres back into the picture, so no holes appear when
// it is enlarged. The box is widened by a pixel for the soft edge and clipped to the target; for a
// picture wholly outside, the loops don't run.
void drawPicture(canvas::Image& target, const canvas::Image& pic, const Affine& picToTarget) {
  Bounds box;
  includeCorners(box, picToTarget, 0, 0, static_cast<float>(pic.width()), static_cast<float>(pic.height()));
  const Affine inv = picToTarget.inverse();
  const int x0 = std::max(0, static_cast<int>(std::floor(box.minX)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(box.minY)) - 1);
  const int x1 = std::min(target.width() - 1, static_cast<int>(std::ceil(box.maxX)) + 1);
  const int y1 = std::min(target.height() - 1, static_cast<int>(std::ceil(box.maxY)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float sx, sy;
      inv.apply(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, sx, sy);
      const Premul p = sample(pic, sx, sy);
      if (p.a <= 0.0f) continue;
      // Divides the alpha out again, since blend gets it separately: r 0.25 at alpha 0.5 becomes
      // 0.5 * 255 + 0.5, stored as 128.
      const canvas::Color c(static_cast<std::uint8_t>(std::clamp(p.r / p.a * 255.0f + 0.5f, 0.0f, 255.0f)),
                            static_cast<std::uint8_t>(std::clamp(p.g / p.a * 255.0f + 0.5f, 0.0f, 255.0f)),
                            static_cast<std::uint8_t>(std::clamp(p.b / p.a * 255.0f + 0.5f, 0.0f, 255.0f)));
      target.blend(x, y, c, p.a);
    }
  }
}

}  // namespace

// The right-hand map is applied first, so chains of products read from right to left.
Affine Affine::operator*(const Affine& in) const {
  return Affine{a * in.a + c * in.b, b * in.a + d * in.b, a * in.c + c * in.d,
                b * in.c + d * in.d, a * in.e + c * in.f + e, b * in.e + d * in.f + f};
}

void Affine::apply(float x, float y, float& ox, float& oy) const {
  ox = a * x + c * y + e;
  oy = b * x + d * y + f;
}

Affine Affine::inverse() const {
  const float det = a * d - b * c;
  if (det == 0.0f) return Affine{0, 0, 0, 0, 0, 0};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return Affine{ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

void Bounds::include(float x, float y) {
  if (empty) {
    minX = maxX = x;
    minY = maxY = y;
    empty = false;
    return;
  }
  minX = std::min(minX, x);
  minY = std::min(minY, y);
  maxX = std::max(maxX, x);
  maxY = std::max(maxY, y);
}

Pose evaluate(const Armature& armature, const Animation* animation, float frame) {
  Pose pose;
  for (std::size_t i = 0; i < armature.bones.size(); ++i) {
    const Bone& bone = armature.bones[i];
    BonePose local{bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY, bone.display, bone.visible};
    if (animation != nullptr) {
      for (const Track& t : animation->tracks) {
        if (t.bone == bone.name) local = interpolate(bone, t, frame);
      }
    }
    Affine world = localMatrix(local);
    if (!bone.parent.empty()) {
      // Searching only earlier bones is enough when parents are listed first, and their world
      // matrices already contain their own ancestors. A parent not found there leaves the bone
      // placed as if top-level.
      for (std::size_t j = 0; j < i; ++j) {
        if (armature.bones[j].name == bone.parent) world = pose.world[j] * world;
      }
    }
    pose.local.push_back(local);
    pose.world.push_back(world);
  }
  return pose;
}

Bounds pictureBounds(const Armature& armature, const PartSet& parts, const Pose& pose) {
  Bounds out;
  for (std::size_t i = 0; i < armature.bones.size(); ++i) {
    const BonePose& p = pose.local[i];
    if (!p.visible || p.display.empty()) continue;
    const PartPicture* pic = pictureOf(parts, p.display);
    if (pic == nullptr) continue;
    const Bone& bone = armature.bones[i];
    const float w = static_cast<float>(pic->image.width()), h = static_cast<float>(pic->image.height());
    // The anchor is the bone's, even when a key swapped the display; looks cut together by
    // PartSet::addGroup have one size, so swapping them keeps the box. A 40 by 20 picture with
    // anchor (0.25, 0.5) covers x -10 to 30 and y -10 to 10 in bone space.
    includeCorners(out, pose.world[i], -bone.anchorX * w, -bone.anchorY * h, (1 - bone.anchorX) * w,
                   (1 - bone.anchorY) * h);
  }
  return out;
}

// Ignores the visible flag. For a turned bone the result is the upright rectangle around the
// turned box. boneIndex must be valid for both armature and pose.
Bounds collisionBounds(const Armature& armature, const Pose& pose, std::size_t boneIndex) {
  Bounds out;
  const Bone& bone = armature.bones[boneIndex];
  if (!bone.box) return out;
  includeCorners(out, pose.world[boneIndex], bone.box->x, bone.box->y, bone.box->x + bone.box->width,
                 bone.box->y + bone.box->height);
  return out;
}

void drawPose(canvas::Image& target, const Armature& armature, const PartSet& parts, const Pose& pose,
              float originX, float originY, float zoom) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < armature.bones.size(); ++i) order.push_back(i);
  // Lower z is drawn first; the stable sort keeps the list order among bones with equal z.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t l, std::size_t r) { return armature.bones[l].z < armature.bones[r].z; });
  // Flips y for the picture: with zoom 2 and origin (100, 200), armature point (10, 20) lands on
  // pixel position (120, 160).
  const Affine toTarget{zoom, 0, 0, -zoom, originX, originY};
  for (std::size_t i : order) {
    const BonePose& p = pose.local[i];
    if (!p.visible || p.display.empty()) continue;
    const PartPicture* pic = pictureOf(parts, p.display);
    if (pic == nullptr) continue;
    const Bone& bone = armature.bones[i];
    const float w = static_cast<float>(pic->image.width()), h = static_cast<float>(pic->image.height());
    // Picture pixels (y down) to bone space (y up, anchor at the origin).
    const Affine picToBone{1, 0, 0, -1, -bone.anchorX * w, (1 - bone.anchorY) * h};
    drawPicture(target, pic->image, toTarget * pose.world[i] * picToBone);
  }
}

}  // namespace rig
