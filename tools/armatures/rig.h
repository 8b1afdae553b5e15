// The armature model the generator builds in memory and writes out as our
// armature definition (docs/formats.md, section 2): bones with rest
// transforms, display pictures and collision boxes, and key-framed
// animations.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rig {

/// Collision rectangle in the bone's own space, points, bottom-left corner and size.
struct Box {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

struct Bone {
  std::string name;
  std::string parent;  ///< empty for a top-level bone
  float x = 0.0f;      ///< rest position in the parent, points, y up
  float y = 0.0f;
  float rotation = 0.0f;  ///< degrees, clockwise
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int z = 0;
  std::string display;  ///< frame name in the armature's sheet, empty for none
  float anchorX = 0.5f;
  float anchorY = 0.5f;
  bool visible = true;
  std::optional<Box> box;  ///< only on collision bones c1..c9
};

enum class Ease { Linear, In, Out, InOut, Step };

/// One key of a track. Unset transform values mean the bone's rest value.
struct Key {
  int frame = 0;
  std::optional<float> x, y, rotation, scaleX, scaleY;
  std::optional<std::string> display;
  std::optional<bool> visible;
  Ease ease = Ease::Linear;

  Key& at(float px, float py) { x = px; y = py; return *this; }
  Key& rot(float degrees) { rotation = degrees; return *this; }
  Key& scale(float sx, float sy) { scaleX = sx; scaleY = sy; return *this; }
  Key& show(std::string frameName) { display = std::move(frameName); return *this; }
  Key& hidden(bool isHidden = true) { visible = !isHidden; return *this; }
  Key& eased(Ease e) { ease = e; return *this; }
};

struct Track {
  std::string bone;
  std::vector<Key> keys;  ///< increasing frame order
};

struct Animation {
  std::string name;
  int duration = 1;  ///< armature frames at 60 per second
  bool loop = true;
  int transition = 0;  ///< game frames
  std::vector<Track> tracks;

  /// The track of a bone, created on first use.
  Track& track(const std::string& bone);
  /// The key at frame of the bone's track (created in frame order when new), for setting values.
  Key& key(const std::string& bone, int frame);
};

struct Armature {
  std::string name;
  std::vector<Bone> bones;  ///< parents first
  std::vector<Animation> animations;

  const Bone* findBone(const std::string& boneName) const;
  Bone* findBone(const std::string& boneName);
  const Animation* findAnimation(const std::string& animationName) const;
  Animation& addAnimation(const std::string& animationName, int duration, bool loop = true, int transition = 0);
};

/// The definition file's text. Numbers are written with at most three decimals,
/// so the same model always gives the same bytes.
std::string definitionXml(const Armature& armature);

/// Checks what the format requires: parents listed first, unique names, boxes
/// only on c1..c9 and never with a display, keys in order within the duration.
/// Returns an empty string when valid, else the first problem.
std::string validate(const Armature& armature);

}  // namespace rig
