/*
 * Turns parsed layout files into node trees and plays the keyframe timelines stored with them. The
 * loader reads and parses a file once and keeps the result; a load then builds fresh nodes from
 * that shared data, parent before children. A timeline is an action over the same data: starting
 * it binds its tracks to nodes by name, and each step moves one frame on and writes the sampled
 * values into the bound nodes.
 */
#include "engine/resources/layout_loader.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/file_access.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/widgets.h"
#include "engine/sprite.h"

namespace engine {
namespace {

// Searches depth first, starting with the node itself, so among nodes with the same name the first
// in tree order wins and later ones are never reached.
Node* findByName(Node* node, const std::string& name) {
  if (node->name() == name) {
    return node;
  }
  for (Node* child : node->children()) {
    if (Node* found = findByName(child, name)) {
      return found;
    }
  }
  return nullptr;
}

Node* makeNode(const LayoutNodeData& data) {
  switch (data.kind) {
    case LayoutNodeKind::Plain:
      return Node::create();
    case LayoutNodeKind::Sprite: {
      Sprite* sprite = Sprite::create();
      // A sprite whose picture cannot be had is still returned, without a frame, so its place in
      // the tree, its name and its children are kept.
      if (sprite != nullptr && !data.file.empty()) {
        if (Texture* texture = PictureCache::instance().texture(data.file)) {
          sprite->setFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->size())));
        }
      }
      return sprite;
    }
    case LayoutNodeKind::Button:
      return Button::create(data.normalFile, data.pressedFile, data.disabledFile, PictureSource::File);
    case LayoutNodeKind::Text: {
      TextWidget* text = TextWidget::create(data.text, data.font, data.fontSize);
      if (text != nullptr) {
        text->label()->setTextColor(Color4{data.color.r, data.color.g, data.color.b, data.color.a});
        if (data.hasOutline) {
          text->label()->enableOutline(
              Color4{data.outlineColor.r, data.outlineColor.g, data.outlineColor.b, data.outlineColor.a},
              static_cast<int>(std::lround(data.outlineWidth)));
          // Runs after the outline is set, so that the fit is made with the outline already on the
          // label.
          text->fitToText();
        }
      }
      return text;
    }
  }
  return nullptr;
}

// Builds a node and, by recursion, its subtree. A node that cannot be made yields null and takes
// its whole subtree with it, while its siblings are still built.
Node* build(const LayoutNodeData& data, const LayoutLoader::NodeCallback& perNode) {
  Node* node = makeNode(data);
  if (node == nullptr) {
    return nullptr;
  }
  node->setName(data.name);
  node->setTag(data.tag);
  node->setPosition(Vec2(data.x, data.y));
  node->setAnchor(Vec2(data.anchorX, data.anchorY));
  // Sprites and texts skip the size in the data and keep the one that comes from their picture or
  // text.
  if (data.hasSize && (data.kind == LayoutNodeKind::Plain || data.kind == LayoutNodeKind::Button)) {
    node->setContentSize(Size(data.width, data.height));
  }
  node->setScale(data.scaleX, data.scaleY);
  node->setRotation(data.rotation);
  node->setLocalZOrder(data.z);
  node->setVisible(data.visible);
  node->setOpacity(data.opacity);
  if (data.kind == LayoutNodeKind::Button && !data.enabled) {
    // The cast relies on makeNode returning a Button for this kind.
    static_cast<Button*>(node)->setEnabled(false);
  }
  // The callback sees a node with its own properties set, but before its children exist and before
  // it is added to its parent. It therefore runs for parents ahead of their children.
  if (perNode) {
    perNode(node);
  }
  for (const LayoutNodeData& childData : data.children) {
    if (Node* child = build(childData, perNode)) {
      node->addChild(child, childData.z);
    }
  }
  return node;
}

// Value of one field at a frame, from the keys of the track that set it.
bool sampleField(const std::vector<TimelineKeyData>& keys, unsigned field, float TimelineKeyData::*value,
                 float frame, float& out) {
  // The keys must be in ascending frame order: the loop keeps the last matching key at or before
  // the frame and stops at the first one after it. Keys that do not set this field are passed
  // over, so each field is interpolated between its own keys.
  const TimelineKeyData* before = nullptr;
  const TimelineKeyData* after = nullptr;
  for (const TimelineKeyData& key : keys) {
    if (!(key.fields & field)) {
      continue;
    }
    if (static_cast<float>(key.frame) <= frame) {
      before = &key;
    } else {
      after = &key;
      break;
    }
  }
  // No key sets the field, so out is left alone and the caller keeps the node's present value.
  if (before == nullptr && after == nullptr) {
    return false;
  }
  // Outside the keyed range the nearest key's value holds, with no extrapolation.
  if (before == nullptr || after == nullptr) {
    out = (before ? before : after)->*value;
    return true;
  }
  // The divisor is above zero, since before is at or ahead of the frame and after is past it. With
  // keys of value 0 at frame 10 and 100 at frame 20, frame 15 gives t = 0.5, and an eased progress
  // of 0.5 gives 50.
  float t = (frame - static_cast<float>(before->frame)) / static_cast<float>(after->frame - before->frame);
  float eased = easeProgress(before->ease, t);
  out = before->*value + (after->*value - before->*value) * eased;
  return true;
}

}  // namespace

// ---- LayoutTimeline ----

LayoutTimeline* LayoutTimeline::create(std::shared_ptr<const LayoutTimelineData> data) {
  if (!data) {
    return nullptr;
  }
  auto* timeline = new LayoutTimeline();
  timeline->data_ = std::move(data);
  // The step count never ends this action; the playback state in playing_ and done_ does.
  timeline->durationSteps_ = kForever;
  timeline->autorelease();
  return timeline;
}

// The copy shares the key data but takes over neither the frame nor the bound nodes, which it gets
// from its own start.
Action* LayoutTimeline::clone() const { return create(data_); }

// May be called before or after start. Without a target it only records the frame and the state,
// and start then applies that frame.
void LayoutTimeline::playOnceFrom(int frame) {
  frame_ = std::clamp(frame, 0, durationFrames());
  playing_ = true;
  done_ = false;
  if (target() != nullptr) {
    apply();
  }
}

// Tracks whose name matches no node under the target are left out. The stored track pointers stay
// valid because data_ keeps the timeline data alive. Nodes are looked up only here, so one added
// or renamed later is not picked up.
void LayoutTimeline::start(Node* target) {
  Action::start(target);
  bound_.clear();
  for (const TimelineTrackData& track : data_->tracks) {
    if (Node* node = findByName(target, track.nodeName)) {
      bound_.push_back({&track, node});
    }
  }
  if (playing_) {
    apply();
  }
}

void LayoutTimeline::step() {
  if (!playing_) {
    return;
  }
  // Reached when play began on the last frame: playOnceFrom has shown it already, so this step
  // only ends playback.
  if (frame_ >= durationFrames()) {
    playing_ = false;
    done_ = true;
    return;
  }
  ++frame_;
  apply();
  // Playback ends in the same step that shows the last frame. With a duration of 3 and a start at
  // 0, the third step applies frame 3 and sets done_.
  if (frame_ >= durationFrames()) {
    playing_ = false;
    done_ = true;
  }
}

void LayoutTimeline::stop() {
  bound_.clear();
  Action::stop();
}

void LayoutTimeline::apply() {
  float frame = static_cast<float>(frame_);
  for (const Bound& bound : bound_) {
    const std::vector<TimelineKeyData>& keys = bound.track->keys;
    Node* node = bound.node.get();
    float v = 0;
    // Position and scale are set as pairs, so both start from the node's current values and an
    // axis without keys keeps what it has.
    Vec2 position = node->position();
    if (sampleField(keys, kTimelineX, &TimelineKeyData::x, frame, v)) position.x = v;
    if (sampleField(keys, kTimelineY, &TimelineKeyData::y, frame, v)) position.y = v;
    node->setPosition(position);
    float sx = node->scaleX(), sy = node->scaleY();
    if (sampleField(keys, kTimelineScaleX, &TimelineKeyData::scaleX, frame, v)) sx = v;
    if (sampleField(keys, kTimelineScaleY, &TimelineKeyData::scaleY, frame, v)) sy = v;
    node->setScale(sx, sy);
    if (sampleField(keys, kTimelineRotation, &TimelineKeyData::rotation, frame, v)) node->setRotation(v);
    if (sampleField(keys, kTimelineOpacity, &TimelineKeyData::opacity, frame, v)) {
      // Rounds and clamps before narrowing, because an easing that overshoots could give a value
      // such as 260, which would wrap to 4 in eight bits.
      node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
    }
    // Visibility switches at its key.
    const TimelineKeyData* shown = nullptr;
    for (const TimelineKeyData& key : keys) {
      if ((key.fields & kTimelineVisible) && static_cast<float>(key.frame) <= frame) {
        shown = &key;
      }
    }
    // Before the first visibility key the node keeps its current visibility.
    if (shown != nullptr) {
      node->setVisible(shown->visible);
    }
  }
}

// ---- LayoutLoader ----

LayoutLoader& LayoutLoader::instance() {
  static LayoutLoader loader;
  return loader;
}

// The cache key is the file name as given. Only successes are stored, so a file that fails is read
// again, and warned about again, on the next request.
std::shared_ptr<const LayoutData> LayoutLoader::parsed(const std::string& file) {
  auto found = parsed_.find(file);
  if (found != parsed_.end()) {
    return found->second;
  }
  std::string text, error;
  auto data = std::make_shared<LayoutData>();
  if (!FileAccess::instance().readText(file, text, error) || !parseLayout(text, file, *data, error)) {
    logResourceWarning(error);
    return nullptr;
  }
  parsed_[file] = data;
  return data;
}

Node* LayoutLoader::load(const std::string& file, const NodeCallback& perNode) {
  std::shared_ptr<const LayoutData> data = parsed(file);
  return data ? build(data->root, perNode) : nullptr;
}

LayoutTimeline* LayoutLoader::loadTimeline(const std::string& file) {
  std::shared_ptr<const LayoutData> data = parsed(file);
  if (!data || !data->hasTimeline) {
    return nullptr;
  }
  // The timeline shares the parsed file, which outlives any cache clear.
  return LayoutTimeline::create(std::shared_ptr<const LayoutTimelineData>(data, &data->timeline));
}

}  // namespace engine
