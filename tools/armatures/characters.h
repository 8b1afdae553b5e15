// Every armature the game loads, each built from its drawn parts, its bones
// and its animations. Enemy art faces left with the feet at y = 0; the hero
// faces right.
#pragma once

#include <string>
#include <vector>

#include "parts.h"
#include "rig.h"

namespace rig {

struct Built {
  Armature armature;
  PartSet parts;
};

/// Adds a bone showing part `part` of parts (its anchor is the part's pivot).
Bone& addPartBone(Armature& a, const PartSet& parts, const std::string& name, const std::string& parent, float x,
                  float y, int z, const std::string& part);
/// Adds a bone without a picture (a joint that others hang from).
Bone& addJoint(Armature& a, const std::string& name, const std::string& parent, float x, float y);
/// Adds collision bone name ("c1".."c9") with box (x, y, w, h) in armature space.
Bone& addBox(Armature& a, const std::string& name, float x, float y, float width, float height);

/// Key-frames one loop of a walking foot: on the ground it slides from
/// frontX to backX during the first half of the cycle, then swings forward
/// lifted by `lift`. phase (0..1) shifts the cycle; duration in frames.
void footCycle(Animation& anim, const std::string& bone, int duration, float frontX, float backX, float y,
               float lift, float phase);

Built makeHero();
Built makeGate();
Built makeSword();
Built makeWalker(const std::string& name);  // normal1, normal_armor, normal_armor2, normal_attack, normal_attack2
Built makeGhost();
Built makePrick();
Built makeFlyer(const std::string& name);  // fly, fly_armor, fly2
Built makeMather();
Built makeSewer();
Built makeJumpFire();
Built makeJumpWater();
Built makeCannon();

/// The 18 armature names in the order the game loads them.
const std::vector<std::string>& armatureNames();
/// Builds the armature of that name.
Built build(const std::string& name);

}  // namespace rig
