#pragma once

// Node: the scene-graph element.
//
// Tree: a node holds one reference to each child; removing a child drops it
// (a child nobody else holds is destroyed then). Look-up by tag or name finds
// the first direct child in insertion order. Children are drawn by local
// z-order, lower first; equal z-orders are drawn in the order the children
// were added (or last given a z-order).
//
// Running: a node is running between onEnter() and onExit(), i.e. while it is
// in the director's running scene or is the notification node. Its schedules
// and actions advance only while it is running; its input listeners work only
// while it is running. cleanup() (removal with cleanup, replaced scenes,
// destruction) stops and drops them.
//
// Hooks (overrides must call the base, which recurses into the children):
//   onEnter                    becomes running (parent before children)
//   onEnterTransitionFinished  its scene's entering fade has finished; right
//                              after onEnter when there is no fade or when
//                              added to a running parent
//   onExitTransitionStarting   its scene's leaving fade starts; right before
//                              onExit when removed from a running parent
//   onExit                     stops running (children before parent)
//
// Transform to the parent:
//   translate(position) * rotate(rotation) * scale(scaleX, scaleY)
//   * translate(-anchor * contentSize)
// Scenes and layers position their bottom-left corner (the anchor is not
// applied to them). A negative scaleX mirrors (how sprites face left/right).
//
// Opacity and colour cascade (unless switched off per node): a node is drawn
// with its opacity times its parent's drawn opacity / 255, and the same per
// colour channel.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

/// What a parent hands down while drawing.
struct DrawState {
    uint8_t opacity = 255;  // the parent's drawn opacity
    Color3 color;           // the parent's drawn colour
};

class Node : public RefCounted {
public:
    static constexpr int kNoTag = -1;

    Node();
    ~Node() override;

    static Node* create();
    virtual bool init();

    // ---- Tree ----
    /// Adds with the child's own z-order and tag. A child that already has a
    /// parent is not added (programmer error, asserted).
    void addChild(Node* child);
    /// Adds with that z-order; tag -1 keeps the child's own tag.
    void addChild(Node* child, int localZ, int tag = kNoTag);
    void addChild(Node* child, int localZ, const std::string& name);
    /// Removal drops the parent's reference; cleanup also stops the child's
    /// (and its descendants') actions, schedules and listeners.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;
    /// In draw order once sorted (every draw and touch dispatch sorts).
    const RetainVector<Node>& children() const { return children_; }
    Node* parent() const { return parent_; }
    /// The scene at the root of this node's tree, or null.
    Scene* scene() const;
    /// Sorts the children by (z-order, order added); cheap when unchanged.
    void sortChildren();

    // ---- Identity ----
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int localZOrder() const { return localZOrder_; }
    /// Also moves it after the children of equal z-order in its parent.
    void setLocalZOrder(int z);
    /// Tie-breaker of equal z-orders (larger = drawn later).
    uint64_t orderOfArrival() const { return orderOfArrival_; }

    // ---- Geometry (points, degrees) ----
    const Vec2& position() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    /// Anchor in fractions of the content size; (0, 0) by default, (0.5, 0.5)
    /// for sprites and labels.
    const Vec2& anchor() const { return anchor_; }
    virtual void setAnchor(const Vec2& a);
    const Size& contentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s);

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }

    float rotation() const { return rotation_; }
    /// Degrees, clockwise.
    virtual void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3& color() const { return color_; }
    virtual void setColor(const Color3& c) { color_ = c; }
    /// Whether the parent's opacity / colour multiplies this node's (default on).
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool cascadeOpacity() const { return cascadeOpacity_; }
    void setCascadeColor(bool on) { cascadeColor_ = on; }
    bool cascadeColor() const { return cascadeColor_; }
    /// Opacity and colour as drawn (cascaded through the parents).
    uint8_t displayedOpacity() const;
    Color3 displayedColor() const;

    /// The content rectangle (0, 0, contentSize) in the parent's space.
    Rect boundingBox() const;
    const Transform& nodeToParentTransform() const;
    Transform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    /// Up to the root (for a node in the running scene: design coordinates).
    Transform nodeToWorldTransform() const;
    Transform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 worldToNodeSpace(const Vec2& world) const;
    Vec2 nodeToWorldSpace(const Vec2& local) const;

    // ---- Life cycle ----
    virtual void onEnter();
    virtual void onEnterTransitionFinished();
    virtual void onExitTransitionStarting();
    virtual void onExit();
    /// Stops actions, schedules and input listeners of this node and its
    /// descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- Schedules ----
    // Order: in a frame's update step, callbacks of all nodes run in the order
    // they were first scheduled (scheduling a key of the same node again keeps
    // its place and restarts its count). One scheduled during the update step
    // first runs in the next frame; one unscheduled before its turn does not
    // run. Timing in frames (seconds rounded once to whole 1/60 s steps): an
    // interval of I steps calls on the I-th, 2I-th, ... update step in which
    // the node is running, counted from scheduling, with dt = I / 60 s; so
    // schedule(cb, 1.0f, k) calls on the 60th, 120th, ... frame, and
    // scheduleOnce(cb, 2.0f, k) once on the 120th. Time stands still while the
    // node is not running.
    /// Calls update(dt) every frame, dt = 1/60 s.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Every intervalSeconds (<= 1/60: every frame), for ever.
    void schedule(const std::function<void(float)>& callback, float intervalSeconds, const std::string& key);
    /// Every frame, for ever.
    void schedule(const std::function<void(float)>& callback, const std::string& key) {
        schedule(callback, 0.f, key);
    }
    /// Once, delaySeconds from now.
    void scheduleOnce(const std::function<void(float)>& callback, float delaySeconds, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Every schedule of this node, scheduleUpdate included.
    void unscheduleAll();

    // ---- Actions (timing: actions.h) ----
    /// Starts the action on this node (returns it). One node per action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    /// The first running action with that tag.
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // ---- Drawing ----
    /// Draws this subtree: children with z < 0, then draw(), then the rest.
    /// An invisible node is skipped with its subtree.
    virtual void visit(Renderer& renderer, const Transform& parentToWorld, const DrawState& parentState);
    /// Draws this node alone (default: nothing). `state` holds this node's
    /// drawn opacity and colour.
    virtual void draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state);

    // ---- Engine bookkeeping ----
    int& managedActions() { return actionCount_; }
    int& managedSchedules() { return scheduleCount_; }
    int& managedListeners() { return listenerCount_; }

protected:
    /// Scenes and layers position by their bottom-left corner.
    void setAnchorAppliedToPosition(bool applied);
    /// This node's drawn state from its parent's.
    DrawState drawStateFrom(const DrawState& parentState) const;
    /// Visits the children with z < 0 (before) or >= 0 (after).
    void visitChildren(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state, bool negative);
    bool transitionFinished() const { return transitionFinished_; }

    RetainVector<Node> children_;

private:
    void insertChild(Node* child, int localZ);
    void detachChild(std::size_t index, bool cleanup);
    void dropEngineResources();

    Node* parent_ = nullptr;
    int tag_ = kNoTag;
    std::string name_;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    bool childrenUnsorted_ = false;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool anchorAppliedToPosition_ = true;
    mutable bool transformDirty_ = true;
    mutable Transform transform_;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3 color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    bool transitionFinished_ = false;

    int actionCount_ = 0;
    int scheduleCount_ = 0;
    int listenerCount_ = 0;
};

}  // namespace engine
