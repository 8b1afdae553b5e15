/*
 * Steps through the animations of one armature definition and works out where each bone stands.
 * Starting an animation captures the current local poses as the start of a blend, and each step
 * moves the frame position on; both then recompute all bones. A bone's pose is sampled in its own
 * space, mixed with the captured one and multiplied by its parent's world matrix, so parents must
 * come before their children in the bone list.
 */
#include "engine/resources/armature_animator.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kGameFramesPerSecond = 60.0f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

float mix(float from, float to, float t) { return from + (to - from) * t; }

// Rotation is mixed as a plain number: halfway from 350 to 10 degrees is 180, not 0.
BonePose mixPose(const BonePose& from, const BonePose& to, float t) {
  return {mix(from.x, to.x, t), mix(from.y, to.y, t), mix(from.rotation, to.rotation, t),
          mix(from.scaleX, to.scaleX, t), mix(from.scaleY, to.scaleY, t)};
}

// translate * rotate (clockwise) * scale
BoneMatrix localMatrix(const BonePose& p) {
  float radians = p.rotation * kDegreesToRadians;
  float cosine = std::cos(radians);
  float sine = std::sin(radians);
  // A turn of 90 degrees sends (1, 0) to (0, -1).
  return {p.scaleX * cosine, -p.scaleX * sine, p.scaleY * sine, p.scaleY * cosine, p.x, p.y};
}

// The result applies n first and then m, so a parent belongs on the left.
BoneMatrix multiply(const BoneMatrix& m, const BoneMatrix& n) {
  return {m.a * n.a + m.c * n.b,         m.b * n.a + m.d * n.b,         m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d,         m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

}  // namespace

ArmatureAnimator::ArmatureAnimator(const ArmatureDefinition& definition)
    : definition_(definition),
      bones_(definition.bones.size()),
      trackOfBone_(definition.bones.size(), nullptr),
      blendFrom_(definition.bones.size()) {
  // Gives the first animation a pose to blend from; pose() leaves the local poses alone while no
  // animation is current.
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].local = definition.bones[i].rest;
  }
  pose();
}

const std::string& ArmatureAnimator::currentAnimationName() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return current_ < 0 ? none : definition_.animations[static_cast<size_t>(current_)].name;
}

bool ArmatureAnimator::play(const std::string& name, int transitionFrames, AnimationLoop loop) {
  int index = definition_.animationIndex(name);
  if (index < 0) {
    return false;
  }
  const AnimationDefinition& animation = definition_.animations[static_cast<size_t>(index)];
  current_ = index;
  loop_ = loop == AnimationLoop::AsDefined ? animation.loop : loop == AnimationLoop::Loop;
  stopped_ = false;
  finished_ = false;
  frame_ = 0;
  // kOwnTransition takes the length from the definition; any other negative value means no blend.
  blendFrames_ = transitionFrames == kOwnTransition ? animation.transition
                                                    : (transitionFrames < 0 ? 0 : transitionFrames);
  blendElapsed_ = 0;
  for (size_t i = 0; i < bones_.size(); ++i) {
    // The pose as last computed, even in the middle of a blend, so a change of animation does not
    // jump. Old tracks are cleared, or bones the new animation lacks would go on following them.
    blendFrom_[i] = bones_[i].local;
    trackOfBone_[i] = nullptr;
  }
  for (const BoneTrack& track : animation.tracks) {
    // Points into the definition, whose tracks must stay where they are while this is in use.
    trackOfBone_[static_cast<size_t>(track.bone)] = &track;
  }
  pose();
  return true;
}

void ArmatureAnimator::stop() { stopped_ = true; }

void ArmatureAnimator::advance() {
  if (!isPlaying()) {
    return;
  }
  const AnimationDefinition& animation = definition_.animations[static_cast<size_t>(current_)];
  // A definition at 30 frames per second and speed 1 moves half a frame per call.
  frame_ += speedScale_ * definition_.frameRate / kGameFramesPerSecond;
  float duration = static_cast<float>(animation.duration);
  if (frame_ >= duration) {
    if (loop_) {
      // Keeps the overshoot: with a duration of 10, frame 10.5 becomes 0.5. The parser guarantees
      // a positive duration.
      frame_ = std::fmod(frame_, duration);
    } else {
      frame_ = duration;
      finished_ = true;
    }
  }
  // Blending counts calls, so neither speed nor frame rate alters its length.
  if (blendElapsed_ < blendFrames_) {
    ++blendElapsed_;
  }
  pose();
}

// Needs at least one key. Frames before the first key or after the last hold that key's pose.
BonePose ArmatureAnimator::sampleTrack(const BoneTrack& track, float frame) const {
  const std::vector<BoneKeyframe>& keys = track.keys;
  if (frame <= static_cast<float>(keys.front().frame)) {
    return keys.front().pose;
  }
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const BoneKeyframe& from = keys[i];
    const BoneKeyframe& to = keys[i + 1];
    if (frame < static_cast<float>(to.frame)) {
      // Between keys at 10 and 20, frame 15 gives 0.5, shaped by the earlier key's easing. Key
      // frames strictly increase, so the divisor is never zero.
      float t = (frame - static_cast<float>(from.frame)) / static_cast<float>(to.frame - from.frame);
      return mixPose(from.pose, to.pose, easeProgress(from.ease, t));
    }
  }
  return keys.back().pose;
}

void ArmatureAnimator::pose() {
  // A transition of 4 starts at 0 and reaches 0.25 after one step. Without a transition this is 1,
  // which also avoids dividing by zero.
  float blend = blendElapsed_ >= blendFrames_ ? 1.0f
                                              : static_cast<float>(blendElapsed_) / static_cast<float>(blendFrames_);
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneDefinition& bone = definition_.bones[i];
    BoneState& state = bones_[i];
    const BoneTrack* track = trackOfBone_[i];
    if (current_ >= 0) {
      // A bone without a track goes back to its rest pose.
      BonePose target = track != nullptr ? sampleTrack(*track, frame_) : bone.rest;
      state.local = blend >= 1.0f ? target : mixPose(blendFrom_[i], target, blend);
    }
    // Pictures and visibility switch at their key: the last switch at or
    // before this frame wins, else the bone's own.
    state.display = bone.display;
    state.visible = bone.visible;
    if (track != nullptr) {
      for (const BoneKeyframe& key : track->keys) {
        if (static_cast<float>(key.frame) > frame_) {
          break;
        }
        if (key.changesDisplay) {
          state.display = key.display;
        }
        if (key.changesVisible) {
          state.visible = key.visible;
        }
      }
    }
    BoneMatrix local = localMatrix(state.local);
    // The parent has a lower index, so its world matrix is already that of this pass.
    state.world = bone.parent < 0 ? local : multiply(bones_[static_cast<size_t>(bone.parent)].world, local);
  }
}

}  // namespace engine
