#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/resources/armature_animator.h"
#include "engine/resources/armature_definition.h"
#include "engine/sprite.h"

namespace engine {

/// Armatures by name, each registered from its picture, frame sheet and
/// definition (docs/formats.md, section 2) and loaded at once.
class ArmatureLibrary {
 public:
  struct Entry {
    ArmatureDefinition definition;
    std::map<std::string, RefPtr<SpriteFrame>> frames;  // every display the definition names
  };

  static ArmatureLibrary& instance();

  /// Loads the sheet (frames cut from the picture) into the sprite-sheet
  /// cache and the definition, and registers the armature under the
  /// definition's name. Returns false, with one warning naming the file and
  /// the problem, when a file is unreadable or malformed or a display frame
  /// is missing; nothing is registered then.
  bool registerArmature(const std::string& pictureFile, const std::string& sheetFile,
                        const std::string& definitionFile);
  /// Names an armature to register on first use instead of now (its name
  /// is the definition file's base name): start-up shows its first frame
  /// without reading the armatures that frame does not need.
  void declareArmature(const std::string& pictureFile, const std::string& sheetFile,
                       const std::string& definitionFile);
  /// Registers every armature declared and not used yet, in declaration order.
  void registerDeclared();
  /// The registered armature, or null; a declared one is registered now.
  std::shared_ptr<const Entry> find(const std::string& name);
  bool contains(const std::string& name) { return find(name) != nullptr; }
  void clear() {
    entries_.clear();
    declared_.clear();
  }

 private:
  struct Files {
    std::string name, picture, sheet, definition;
  };
  std::map<std::string, std::shared_ptr<const Entry>> entries_;
  std::vector<Files> declared_;  // in declaration order
};

class Armature;

/// One bone of a live armature.
class ArmatureBone {
 public:
  const std::string& name() const { return name_; }
  /// The node showing the bone: a sprite for a picture bone, an invisible
  /// node covering the box for a collision bone; null when the bone shows
  /// nothing.
  Node* displayNode() const { return display_.get(); }
  /// The display node's bounding box in armature space (points).
  Rect displayBoundingBox() const;

 private:
  friend class Armature;
  std::string name_;
  RefPtr<Node> display_;
  bool isCollision_ = false;
};

/// A skeletal armature node. Its position is the armature's origin; its
/// boundingBox() covers the pictures its bones show. Animations advance one
/// game frame per scene frame while the node is running.
class Armature : public Node {
 public:
  /// An armature registered in the ArmatureLibrary; null (with a warning)
  /// for an unknown name.
  static Armature* create(const std::string& name);
  bool init(const std::string& name);

  /// Plays an animation by name from its first frame, blending over
  /// transitionFrames game frames (kOwnTransition: the animation's own) with
  /// the loop setting. Returns false, with a warning, for an unknown name.
  bool play(const std::string& animation, int transitionFrames = kOwnTransition,
            AnimationLoop loop = AnimationLoop::AsDefined);
  /// Holds the pose; play() starts again.
  void stop() { animator_->stop(); }
  void pause() { animator_->pause(); }
  void resume() { animator_->resume(); }
  /// 1 = the definition's frame rate; 0.4 plays at 40 %.
  void setSpeedScale(float scale) { animator_->setSpeedScale(scale); }
  float speedScale() const { return animator_->speedScale(); }
  /// The last animation played ("" before any).
  const std::string& currentAnimationName() const { return animator_->currentAnimationName(); }
  bool isPlaying() const { return animator_->isPlaying(); }
  bool isAnimationFinished() const { return animator_->isFinished(); }

  /// The bone of that name, or null. Valid while the armature lives.
  ArmatureBone* bone(const std::string& name);
  /// Union of the shown pictures' boxes in armature space (points);
  /// collision boxes are not included.
  Rect armatureBoundingBox() const { return bounds_; }
  const std::string& armatureName() const { return entry_->definition.name; }

  void update(float dt) override;

 private:
  void applyPose();

  std::shared_ptr<const ArmatureLibrary::Entry> entry_;
  std::unique_ptr<ArmatureAnimator> animator_;
  std::vector<ArmatureBone> bones_;
  std::vector<std::string> shownDisplay_;  // frame shown per bone, to skip unchanged frames
  RefPtr<Node> container_;  // holds the display nodes in armature coordinates
  Rect bounds_;
};

}  // namespace engine
