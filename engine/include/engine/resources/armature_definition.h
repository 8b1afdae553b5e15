#pragma once

#include <string>
#include <vector>

#include "engine/resources/keyframe_ease.h"

namespace engine {

/// Pose values of a bone relative to its parent: points, degrees clockwise.
struct BonePose {
  float x = 0, y = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
};

struct BoneDefinition {
  std::string name;
  int parent = -1;          // index of an earlier bone, -1 for top-level
  BonePose rest;
  int z = 0;                // draw order among the armature's bones
  std::string display;      // frame name, "" for none
  float anchorX = 0.5f, anchorY = 0.5f;
  bool visible = true;
  bool isCollision = false; // named "c1".."c9", carries box
  float boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;  // points, bone space
};

struct BoneKeyframe {
  int frame = 0;            // armature frames
  BonePose pose;            // absent attributes hold the rest values
  bool changesDisplay = false;
  std::string display;
  bool changesVisible = false;
  bool visible = true;
  KeyEase ease = KeyEase::Linear;
};

struct BoneTrack {
  int bone = 0;
  std::vector<BoneKeyframe> keys;  // increasing frame
};

struct AnimationDefinition {
  std::string name;
  int duration = 1;        // armature frames
  bool loop = true;
  int transition = 0;      // game frames
  std::vector<BoneTrack> tracks;
};

/// A parsed armature definition (docs/formats.md, section 2).
struct ArmatureDefinition {
  std::string name;
  float frameRate = 60;  // key frames per second
  std::vector<BoneDefinition> bones;  // parents before children
  std::vector<AnimationDefinition> animations;

  /// Index of the bone or animation of that name, -1 when absent.
  int boneIndex(const std::string& boneName) const;
  int animationIndex(const std::string& animationName) const;
};

/// True for the collision bone names "c1" to "c9".
bool isCollisionBoneName(const std::string& name);

/// Parses definition XML. On failure returns false with
/// "<sourceName>: <problem>".
bool parseArmatureDefinition(const std::string& text, const std::string& sourceName,
                             ArmatureDefinition& out, std::string& error);

}  // namespace engine
