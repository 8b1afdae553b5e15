#pragma once

#include <string>
#include <vector>

#include "engine/resources/armature_definition.h"

namespace engine {

/// How a played animation repeats.
enum class AnimationLoop {
  AsDefined,  // the animation's own loop flag
  Loop,
  Once,
};

/// The transition time meaning "the animation's own" (its transition attribute).
constexpr int kOwnTransition = -1;

/// 2D affine transform of a bone into armature space (points):
/// x' = a x + c y + tx, y' = b x + d y + ty.
struct BoneMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

/// What a bone shows at the current frame.
struct BoneState {
  BonePose local;          // relative to the parent bone
  BoneMatrix world;        // into armature space
  std::string display;     // frame name, "" for none
  bool visible = true;
};

/// Plays an armature definition's animations and poses its bones, without
/// any scene graph: the armature node draws what this computes. One advance
/// is one game frame (1/60 s). The definition must outlive the animator.
class ArmatureAnimator {
 public:
  explicit ArmatureAnimator(const ArmatureDefinition& definition);

  /// Starts an animation from its first frame, blending from the current pose
  /// over transitionFrames game frames (kOwnTransition: the animation's own).
  /// Returns false (nothing changes) when the armature has no such animation.
  bool play(const std::string& name, int transitionFrames = kOwnTransition,
            AnimationLoop loop = AnimationLoop::AsDefined);
  /// Holds the current pose; the animation's name stays current.
  void stop();
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  /// True while an animation advances (not stopped, not finished, not paused).
  bool isPlaying() const { return current_ >= 0 && !stopped_ && !finished_ && !paused_; }
  /// A played-once animation reached its last frame.
  bool isFinished() const { return finished_; }

  /// Multiplies the rate: 1 plays frameRate frames per second; 0.4 is slower.
  void setSpeedScale(float scale) { speedScale_ = scale < 0 ? 0 : scale; }
  float speedScale() const { return speedScale_; }

  /// The last animation played, "" before any.
  const std::string& currentAnimationName() const;
  /// Position in the current animation, in the armature's frames.
  float currentFrame() const { return frame_; }

  /// One game frame.
  void advance();

  const std::vector<BoneState>& bones() const { return bones_; }
  const ArmatureDefinition& definition() const { return definition_; }

 private:
  void pose();
  BonePose sampleTrack(const BoneTrack& track, float frame) const;

  const ArmatureDefinition& definition_;
  std::vector<BoneState> bones_;
  std::vector<const BoneTrack*> trackOfBone_;  // current animation's track per bone
  std::vector<BonePose> blendFrom_;
  int current_ = -1;
  bool loop_ = true;
  bool stopped_ = false;
  bool finished_ = false;
  bool paused_ = false;
  float frame_ = 0;        // armature frames
  float speedScale_ = 1;
  int blendFrames_ = 0;    // game frames
  int blendElapsed_ = 0;   // game frames
};

}  // namespace engine
