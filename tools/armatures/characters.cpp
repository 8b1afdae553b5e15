/*
 * Provides the shared steps for assembling armatures and picks the builder for a given armature
 * name. Bones are appended to the armature in call order and refer to their parent by name, with
 * an empty name for none. Walk cycles are written as key frames on an animation that the caller
 * has already added. The name list and the dispatch in build have to stay in step, because a name
 * without its own branch ends up at makeWalker.
 */
#include "characters.h"

#include <cassert>
#include <cmath>

namespace rig {

Bone& addPartBone(Armature& a, const PartSet& parts, const std::string& name, const std::string& parent, float x,
                  float y, int z, const std::string& part) {
  const PartPicture& pic = parts.get(part);
  Bone b;
  b.name = name;
  b.parent = parent;
  b.x = x;
  b.y = y;
  b.z = z;
  b.display = pic.frame;
  b.anchorX = pic.anchorX;
  b.anchorY = pic.anchorY;
  a.bones.push_back(b);
  // The reference is to the bone stored in the armature, not to the local b, so a caller can still
  // set fields on it, as makeFlyer does with rotation.
  return a.bones.back();
}

Bone& addJoint(Armature& a, const std::string& name, const std::string& parent, float x, float y) {
  Bone b;
  b.name = name;
  b.parent = parent;
  b.x = x;
  b.y = y;
  a.bones.push_back(b);
  return a.bones.back();
}

Bone& addBox(Armature& a, const std::string& name, float x, float y, float width, float height) {
  Bone b;
  b.name = name;
  b.box = Box{x, y, width, height};
  a.bones.push_back(b);
  return a.bones.back();
}

// Nine samples, both ends included, are rounded to whole frames: a duration of 10 gives keys at 0,
// 1, 3, 4, 5, 6, 8, 9 and 10.
void footCycle(Animation& anim, const std::string& bone, int duration, float frontX, float backX, float y,
               float lift, float phase) {
  // Positions at the quarters of the cycle, starting from the phase.
  struct Sample {
    float x, y;
  };
  auto at = [&](float u) -> Sample {
    // Only the fraction is kept, so phase 0.5 plus a full turn gives 0.5 again and the last sample
    // matches the first.
    u = u - std::floor(u);
    if (u < 0.5f) return Sample{frontX + (backX - frontX) * (u / 0.5f), y};
    const float s = (u - 0.5f) / 0.5f;
    // With frontX -12, backX -1, y 9 and lift 4, u = 0.75 gives s = 0.5: the foot is at x -6.5 and
    // at its highest, y 13.
    return Sample{backX + (frontX - backX) * s, y + lift * std::sin(s * 3.14159265f)};
  };
  const int steps = 8;
  for (int i = 0; i <= steps; ++i) {
    const int frame = static_cast<int>(std::lround(static_cast<float>(duration) * static_cast<float>(i) / steps));
    // In a short cycle two samples can round to one frame; the earlier one is kept. The i > 0 test
    // comes first because the track may have no key yet.
    if (i > 0 && frame == anim.track(bone).keys.back().frame) continue;
    const Sample s = at(phase + static_cast<float>(i) / steps);
    anim.key(bone, frame).at(s.x, s.y);
  }
}

const std::vector<std::string>& armatureNames() {
  static const std::vector<std::string> names = {
      "end",   "hero",      "sword",     "normal1",    "ghost",          "normal_armor",  "normal_armor2",
      "prick", "fly",       "mather",    "sewer",      "fly_armor",      "jump_fire",     "jump_water",
      "battery_attack",     "normal_attack",           "normal_attack2", "fly2"};
  return names;
}

Built build(const std::string& name) {
  if (name == "end") return makeGate();
  if (name == "hero") return makeHero();
  if (name == "sword") return makeSword();
  if (name == "ghost") return makeGhost();
  if (name == "prick") return makePrick();
  if (name == "mather") return makeMather();
  if (name == "sewer") return makeSewer();
  if (name == "jump_fire") return makeJumpFire();
  if (name == "jump_water") return makeJumpWater();
  if (name == "battery_attack") return makeCannon();
  if (name == "fly" || name == "fly_armor" || name == "fly2") return makeFlyer(name);
  assert(name == "normal1" || name == "normal_armor" || name == "normal_armor2" || name == "normal_attack" ||
         name == "normal_attack2");
  return makeWalker(name);
}

}  // namespace rig
