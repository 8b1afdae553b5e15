/*
 * Loads armatures and shows them as scene nodes. The library keeps one shared entry per armature
 * name, with the parsed definition and its sprite frames, and loads a declared armature when it is
 * first looked up. An armature takes its entry in init, makes one display node per bone under a
 * container, and afterwards copies the animator's world matrices onto those nodes whenever an
 * animation starts or steps. Bones, animator states and shown displays share one index, that of
 * the definition's bone list.
 */
#include "engine/resources/armature.h"

#include <cmath>

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/sprite_sheet_cache.h"

namespace engine {
namespace {

constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979f;

struct NodePose {
  Vec2 position;
  float rotation;  // degrees clockwise
  float scaleX, scaleY;
};

// Splits a bone matrix into what a node holds (rotation, then scale). Shear,
// which only non-uniform parent scale with a turned child makes, is dropped.
NodePose decompose(const BoneMatrix& m, Vec2 origin) {
  NodePose pose;
  pose.position = Vec2(m.a * origin.x + m.c * origin.y + m.tx, m.b * origin.x + m.d * origin.y + m.ty);
  // The length of the first column is the x scale. The y scale comes from the determinant, so a
  // mirrored bone keeps its sign there: scales of -1 and 1 come back as half a turn with scales 1
  // and -1.
  float sx = std::sqrt(m.a * m.a + m.b * m.b);
  if (sx > 0) {
    pose.rotation = std::atan2(-m.b, m.a) * kRadiansToDegrees;
    pose.scaleX = sx;
    pose.scaleY = (m.a * m.d - m.b * m.c) / sx;
  } else {
    // With no x scale the first column holds no direction, so the angle is read from the second
    // one.
    pose.rotation = std::atan2(m.c, m.d) * kRadiansToDegrees;
    pose.scaleX = 0;
    pose.scaleY = std::sqrt(m.c * m.c + m.d * m.d);
  }
  return pose;
}

bool collectFrames(const ArmatureDefinition& definition, const std::string& sheetFile,
                   std::map<std::string, RefPtr<SpriteFrame>>& frames, std::string& error) {
  // Empty names and names already collected need no lookup. The map is what applyPose searches
  // later, so a display left out here could never be shown.
  auto need = [&](const std::string& name) {
    if (name.empty() || frames.count(name) != 0) {
      return true;
    }
    SpriteFrame* frame = SpriteSheetCache::instance().frame(name);
    if (frame == nullptr) {
      error = "display frame \"" + name + "\" is not in " + sheetFile;
      return false;
    }
    frames[name] = frame;
    return true;
  };
  for (const BoneDefinition& bone : definition.bones) {
    if (!need(bone.display)) {
      return false;
    }
  }
  for (const AnimationDefinition& animation : definition.animations) {
    for (const BoneTrack& track : animation.tracks) {
      for (const BoneKeyframe& key : track.keys) {
        // A key that does not switch the picture has no name worth checking.
        if (key.changesDisplay && !need(key.display)) {
          return false;
        }
      }
    }
  }
  return true;
}

// Cuts at the last slash and then at the first dot, so "a/hero.arm.xml" gives "hero".
std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// ---- ArmatureLibrary ----

ArmatureLibrary& ArmatureLibrary::instance() {
  static ArmatureLibrary library;
  return library;
}

bool ArmatureLibrary::registerArmature(const std::string& pictureFile, const std::string& sheetFile,
                                       const std::string& definitionFile) {
  // The sheet has to be loaded first, because collectFrames looks its frames up in the cache.
  if (!SpriteSheetCache::instance().loadSheet(sheetFile, pictureFile)) {
    return false;  // the cache has warned
  }
  std::string text, error;
  auto entry = std::make_shared<Entry>();
  if (!FileAccess::instance().readText(definitionFile, text, error) ||
      !parseArmatureDefinition(text, definitionFile, entry->definition, error)) {
    logResourceWarning(error);
    return false;
  }
  // A declared armature is known only by its file's base name until it is loaded. If the two names
  // could differ, find would load the file and still miss the entry.
  if (entry->definition.name != baseName(definitionFile)) {
    logResourceWarning(definitionFile + ": the armature is named \"" + entry->definition.name +
                       "\", not after its file");
    return false;
  }
  if (!collectFrames(entry->definition, sheetFile, entry->frames, error)) {
    logResourceWarning(definitionFile + ": " + error);
    return false;
  }
  // Reached only when every check has passed, so a failed registration leaves an earlier entry of
  // that name in place. Armatures already made keep the entry they were created with.
  entries_[entry->definition.name] = std::move(entry);
  return true;
}

void ArmatureLibrary::declareArmature(const std::string& pictureFile, const std::string& sheetFile,
                                      const std::string& definitionFile) {
  // Reads nothing yet; the files are opened by registerDeclared or by the first find for this
  // name.
  declared_.push_back(Files{baseName(definitionFile), pictureFile, sheetFile, definitionFile});
}

void ArmatureLibrary::registerDeclared() {
  std::vector<Files> declared;
  // Emptying the list first means each declaration is tried once; one that fails is logged and the
  // rest still load.
  declared.swap(declared_);
  for (const Files& files : declared) {
    registerArmature(files.picture, files.sheet, files.definition);
  }
}

// Looks among the loaded entries first, then loads a matching declaration on the spot. Returns
// null when the name is unknown or its files are refused.
std::shared_ptr<const ArmatureLibrary::Entry> ArmatureLibrary::find(const std::string& name) {
  auto found = entries_.find(name);
  if (found != entries_.end()) {
    return found->second;
  }
  for (auto it = declared_.begin(); it != declared_.end(); ++it) {
    if (it->name != name) {
      continue;
    }
    // Copied because erasing invalidates the iterator. Erasing before the load keeps a broken
    // declaration from being tried again on each lookup.
    const Files files = *it;
    declared_.erase(it);
    registerArmature(files.picture, files.sheet, files.definition);
    found = entries_.find(name);
    return found == entries_.end() ? nullptr : found->second;
  }
  return nullptr;
}

// ---- ArmatureBone ----

Rect ArmatureBone::displayBoundingBox() const { return display_ ? display_->boundingBox() : Rect(); }

// ---- Armature ----

Armature* Armature::create(const std::string& name) { return makeAutoreleased<Armature>(name); }

bool Armature::init(const std::string& name) {
  entry_ = ArmatureLibrary::instance().find(name);
  if (!Node::init()) {
    return false;
  }
  if (!entry_) {
    logResourceWarning("armature \"" + name + "\" is not registered");
    return false;
  }
  const ArmatureDefinition& definition = entry_->definition;
  animator_ = std::make_unique<ArmatureAnimator>(definition);
  container_ = Node::create();
  addChild(container_.get());
  // Sized once here: bone() hands out pointers into this vector, which a later resize could leave
  // dangling.
  bones_.resize(definition.bones.size());
  shownDisplay_.assign(definition.bones.size(), std::string());
  for (size_t i = 0; i < definition.bones.size(); ++i) {
    const BoneDefinition& def = definition.bones[i];
    ArmatureBone& bone = bones_[i];
    bone.name_ = def.name;
    bone.isCollision_ = def.isCollision;
    if (def.isCollision) {
      Node* box = Node::create();
      box->setContentSize(Size(def.boxWidth, def.boxHeight));
      // A collision bone only lends its bounding box and is not drawn.
      box->setVisible(false);
      bone.display_ = box;
    } else {
      Sprite* sprite = Sprite::create();
      sprite->setAnchor(Vec2(def.anchorX, def.anchorY));
      bone.display_ = sprite;
    }
    container_->addChild(bone.display_.get(), def.z);
  }
  setName(name);
  // No animation is current yet, so this shows the rest pose.
  applyPose();
  scheduleUpdate();
  return true;
}

// An unknown name leaves the running animation untouched. Otherwise the new pose is applied at
// once rather than at the next update.
bool Armature::play(const std::string& animation, int transitionFrames, AnimationLoop loop) {
  if (!animator_->play(animation, transitionFrames, loop)) {
    logResourceWarning("armature \"" + armatureName() + "\" has no animation \"" + animation + "\"");
    return false;
  }
  applyPose();
  return true;
}

ArmatureBone* Armature::bone(const std::string& name) {
  for (ArmatureBone& bone : bones_) {
    if (bone.name_ == name) {
      return &bone;
    }
  }
  return nullptr;
}

void Armature::update(float dt) {
  (void)dt;  // one animation step per frame, whatever the clock says
  if (animator_->isPlaying()) {
    animator_->advance();
    applyPose();
  }
}

// Carries the animator's current state over to the display nodes, then fits the armature's own box
// around the visible pictures.
void Armature::applyPose() {
  const ArmatureDefinition& definition = entry_->definition;
  const std::vector<BoneState>& states = animator_->bones();
  bool haveBounds = false;
  Rect bounds;
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneDefinition& def = definition.bones[i];
    const BoneState& state = states[i];
    Node* node = bones_[i].display_.get();
    // The box offset is given in the bone's space; passing it through the matrix makes it turn and
    // scale with the bone.
    Vec2 origin = def.isCollision ? Vec2(def.boxX, def.boxY) : Vec2();
    NodePose pose = decompose(state.world, origin);
    node->setPosition(pose.position);
    node->setRotation(pose.rotation);
    node->setScale(pose.scaleX, pose.scaleY);
    if (def.isCollision) {
      // Collision boxes have no picture and do not widen the bounds.
      continue;
    }
    auto* sprite = static_cast<Sprite*>(node);
    // The frame is looked up only when the name changes. An empty name is never in the map, so it
    // clears the picture.
    if (state.display != shownDisplay_[i]) {
      auto frame = entry_->frames.find(state.display);
      sprite->setFrame(frame == entry_->frames.end() ? nullptr : frame->second.get());
      shownDisplay_[i] = state.display;
    }
    bool shown = state.visible && sprite->frame() != nullptr;
    sprite->setVisible(shown);
    if (shown) {
      Rect box = sprite->boundingBox();
      // The first box replaces the empty rectangle instead of joining it, which would pull the
      // origin into the bounds.
      bounds = haveBounds ? bounds.unionWith(box) : box;
      haveBounds = true;
    }
  }
  bounds_ = haveBounds ? bounds : Rect();
  // The node's own box is the armature's: content size and anchor cover the
  // pictures while the container keeps them at armature coordinates.
  Size size = bounds_.size;
  // Bounds of 100 by 50 starting at (-30, -10) give the anchor (0.3, 0.2) and move the container
  // to (30, 10), so armature point (0, 0) lies on the anchor. An empty side gives 0 instead of a
  // division by zero.
  Vec2 anchor(size.width > 0 ? -bounds_.origin.x / size.width : 0,
              size.height > 0 ? -bounds_.origin.y / size.height : 0);
  Vec2 offset(size.width > 0 ? -bounds_.origin.x : 0, size.height > 0 ? -bounds_.origin.y : 0);
  setContentSize(size);
  setAnchor(anchor);
  container_->setPosition(offset);
}

}  // namespace engine
