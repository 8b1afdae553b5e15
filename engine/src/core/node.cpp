/*
 * The scene tree: each node holds its children, a back pointer to its parent and a transform
 * cached until a setter marks it dirty. Enter, exit and cleanup calls pass down the tree over
 * snapshots, since hooks may change the child lists. Drawing walks the same tree, sorting children
 * lazily and handing world transform, opacity and colour downwards. Actions, schedules and
 * listeners live in the director's services, and per-node counts tell whether there is anything to
 * remove there.
 */
#include "engine/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/action_runner.h"
#include "core/scheduler.h"
#include "engine/actions.h"
#include "engine/events.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/time.h"

namespace engine {

namespace {

// Shared by all nodes and only ever increased, so siblings have distinct numbers.
uint64_t g_nextArrival = 1;

SceneDirector& director() { return *SceneDirector::instance(); }

// Rounds down, and 255 leaves the other factor unchanged: 128 with 128 gives 16384 / 255 = 64.
uint8_t multiply255(uint8_t a, uint8_t b) { return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u); }

// Distinct arrival numbers break ties, so the unstable std::sort still gives one definite order.
bool drawnBefore(const Node* a, const Node* b) {
    if (a->localZOrder() != b->localZOrder()) return a->localZOrder() < b->localZOrder();
    return a->orderOfArrival() < b->orderOfArrival();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child retained elsewhere outlives this node and must not keep a dangling parent pointer.
    for (Node* child : children_) child->parent_ = nullptr;
    children_.clear();
    dropEngineResources();
}

Node* Node::create() { return makeAutoreleased<Node>(); }

bool Node::init() { return true; }

void Node::dropEngineResources() {
    // The services hold this node's address, so its entries must go before the memory does. The
    // counts spare a node without entries any call to the director.
    if (actionCount_ > 0) director().actionRunner().removeAllFromTarget(this);
    if (scheduleCount_ > 0) director().scheduler().unscheduleAllForTarget(this);
    if (listenerCount_ > 0) director().inputDispatcher().removeListenersForNode(this);
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) {
    assert(child);
    if (!child) return;
    insertChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZ, int tag) {
    assert(child);
    if (!child) return;
    // kNoTag keeps the tag the child already has.
    if (tag != kNoTag) child->tag_ = tag;
    insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    assert(child);
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZ);
}

void Node::insertChild(Node* child, int localZ) {
    assert(!child->parent_ && "the node already has a parent");
    assert(child != this);
    // The asserts vanish in release builds; there a child with a parent, or the node itself, is
    // left where it is.
    if (child->parent_ || child == this) return;
    child->localZOrder_ = localZ;
    child->orderOfArrival_ = g_nextArrival++;
    // The newcomer has the highest arrival number, so appending keeps the order unless its z is
    // below the last child's. Adding z 0 after z 5 needs a sort; adding z 5 after z 5 does not.
    if (!children_.empty() && localZ < children_.back()->localZOrder_) childrenUnsorted_ = true;
    children_.pushBack(child);
    child->parent_ = this;
    child->transformDirty_ = true;
    // Linked before entering, so the child's hooks can already reach their parent and scene.
    if (running_) {
        child->onEnter();
        // onEnter may have removed the child again, hence the second look at its parent. If this
        // node's transition is still under way, the child is told later along with its siblings.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionFinished();
    }
}

// Exit hooks and cleanup run while the child is still linked to its parent; only then is the link
// cut. With cleanup false, its actions, schedules and listeners stay registered for a later
// re-add.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    child->retain();  // the exit hooks may drop other references
    if (child->running_) {
        child->onExitTransitionStarting();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    const long at = children_.index(child);  // the hooks may have re-ordered
    // A negative index means a hook already removed the child, so there is nothing left to unlink.
    if (at >= 0) {
        child->parent_ = nullptr;
        children_.erase(static_cast<std::size_t>(at));
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const long at = children_.index(child);
    if (at >= 0) detachChild(static_cast<std::size_t>(at), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(childByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(childByName(name), cleanup); }

// Takes the last child each time and tests the list afresh, as hooks may change it between rounds.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

Node* Node::childByTag(int tag) const {
    // First in insertion order, whatever the draw order.
    Node* found = nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag && (!found || child->orderOfArrival_ < found->orderOfArrival_)) found = child;
    return found;
}

// Among equal names the lowest arrival number wins, as in childByTag; null if there is no match.
Node* Node::childByName(const std::string& name) const {
    Node* found = nullptr;
    for (Node* child : children_)
        if (child->name_ == name && (!found || child->orderOfArrival_ < found->orderOfArrival_)) found = child;
    return found;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// Runs on demand before entering and drawing, so several z changes in a row cost one sort.
void Node::sortChildren() {
    if (!childrenUnsorted_) return;
    std::vector<Node*>& v = children_.itemsForReorder();
    std::sort(v.begin(), v.end(), drawnBefore);
    childrenUnsorted_ = false;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    if (parent_) {
        // The new number places the node after siblings already at this z, even if z did not
        // change. It also moves the node back in lookups by tag or name.
        orderOfArrival_ = g_nextArrival++;
        parent_->childrenUnsorted_ = true;
    }
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchor(const Vec2& a) {
    anchor_ = a;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    transformDirty_ = true;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setAnchorAppliedToPosition(bool applied) {
    anchorAppliedToPosition_ = applied;
    transformDirty_ = true;
}

// Scales, then rotates, then translates. The result is cached, so whatever feeds into it must set
// transformDirty_ when changed.
const Transform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float a = scaleX_, b = 0.f, c = 0.f, d = scaleY_;
    if (rotation_ != 0.f) {
        const float radians = rotation_ * 3.14159265358979323846f / 180.f;
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        // Rotation 90 with scale (2, 1) gives a 0, b -2, c 1, d 0: the point (1, 0) goes to (0,
        // -2), clockwise with y up.
        a = cs * scaleX_;
        b = -sn * scaleX_;
        c = sn * scaleY_;
        d = cs * scaleY_;
    }
    float tx = position_.x, ty = position_.y;
    // Shifts the origin so that the anchor point lands on position_. Position (100, 50), anchor
    // (0.5, 0.5) and size 40 x 20, unscaled and unrotated, give an origin of (80, 40). Without the
    // flag, position_ places the origin itself.
    if (anchorAppliedToPosition_) {
        const float ax = anchor_.x * contentSize_.width;
        const float ay = anchor_.y * contentSize_.height;
        if (ax != 0.f || ay != 0.f) {
            tx -= a * ax + c * ay;
            ty -= b * ax + d * ay;
        }
    }
    transform_ = Transform{a, b, c, d, tx, ty};
    transformDirty_ = false;
    return transform_;
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last. Only the single steps are cached; the product is computed on every call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::worldToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::nodeToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

// In the parent's space, from this node's content size alone; children are not included.
Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0.f, 0.f, contentSize_.width, contentSize_.height));
}

// Climbs until a node that does not cascade or has no parent. 128 under a parent displaying 128
// shows as 64.
uint8_t Node::displayedOpacity() const {
    if (!cascadeOpacity_ || !parent_) return opacity_;
    return multiply255(opacity_, parent_->displayedOpacity());
}

Color3 Node::displayedColor() const {
    if (!cascadeColor_ || !parent_) return color_;
    const Color3 p = parent_->displayedColor();
    return Color3{multiply255(color_.r, p.r), multiply255(color_.g, p.g), multiply255(color_.b, p.b)};
}

// The same products as displayedOpacity and displayedColor, but taken from the state handed down,
// which saves climbing the ancestors for each drawn node.
DrawState Node::drawStateFrom(const DrawState& parentState) const {
    DrawState s;
    s.opacity = cascadeOpacity_ ? multiply255(opacity_, parentState.opacity) : opacity_;
    if (cascadeColor_) {
        s.color = Color3{multiply255(color_.r, parentState.color.r), multiply255(color_.g, parentState.color.g),
                         multiply255(color_.b, parentState.color.b)};
    } else {
        s.color = color_;
    }
    return s;
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    // Set before the children enter, so a child added by a hook enters at once through
    // insertChild; the loop below then skips it as already running.
    running_ = true;
    transitionFinished_ = false;
    sortChildren();
    // A snapshot: a hook may add or remove siblings.
    const RetainVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionFinished() {
    // Set first, so that children added by the hooks below get this call from insertChild.
    transitionFinished_ = true;
    const RetainVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_) child->onEnterTransitionFinished();
}

void Node::onExitTransitionStarting() {
    const RetainVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this) child->onExitTransitionStarting();
}

// Children exit before their parent is marked as stopped, the reverse of entering.
void Node::onExit() {
    const RetainVector<Node> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
    running_ = false;
    transitionFinished_ = false;
}

// Works on the whole subtree, running or not, and leaves the tree itself as it is.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    if (listenerCount_ > 0) director().inputDispatcher().removeListenersForNode(this);
    const RetainVector<Node> snapshot = children_;
    for (Node* child : snapshot) child->cleanup();
}

// ---------------------------------------------------------------- schedules

void Node::scheduleUpdate() {
    // An interval of one step, repeating. The callback holds a bare this, which is why the
    // destructor must unschedule it.
    director().scheduler().schedule([this](float dt) { update(dt); }, this, 1, false, Scheduler::updateKey());
}

void Node::unscheduleUpdate() { director().scheduler().unschedule(Scheduler::updateKey(), this); }

void Node::update(float dt) { (void)dt; }

void Node::schedule(const std::function<void(float)>& callback, float intervalSeconds, const std::string& key) {
    // Intervals become whole steps, and zero or negative seconds become 0.
    director().scheduler().schedule(callback, this, secondsToSteps(intervalSeconds), false, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delaySeconds, const std::string& key) {
    director().scheduler().schedule(callback, this, secondsToSteps(delaySeconds), true, key);
}

void Node::unschedule(const std::string& key) { director().scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return director().scheduler().isScheduled(key, this); }

void Node::unscheduleAll() {
    if (scheduleCount_ > 0) director().scheduler().unscheduleAllForTarget(this);
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    assert(action);
    if (!action) return nullptr;
    director().actionRunner().add(action, this);
    return action;
}

void Node::stopAllActions() {
    if (actionCount_ > 0) director().actionRunner().removeAllFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action running on another node is left alone.
    if (action && action->target() == this) director().actionRunner().remove(action);
}

void Node::stopActionByTag(int tag) {
    if (actionCount_ > 0) director().actionRunner().removeByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return actionCount_ > 0 ? director().actionRunner().findByTag(tag, this) : nullptr;
}

std::size_t Node::numberOfRunningActions() const { return static_cast<std::size_t>(actionCount_); }

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer& renderer, const Transform& parentToWorld, const DrawState& parentState) {
    // Hides the whole subtree, as children are reached only from here.
    if (!visible_) return;
    sortChildren();
    const Transform world = parentToWorld * nodeToParentTransform();
    const DrawState state = drawStateFrom(parentState);
    // Children with negative z are drawn first, behind this node; those with z 0 or more follow
    // its own draw and lie on top.
    visitChildren(renderer, world, state, true);
    draw(renderer, world, state);
    visitChildren(renderer, world, state, false);
}

void Node::visitChildren(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state, bool negative) {
    // Children are sorted: the negative z-orders come first.
    const std::vector<Node*>& v = children_.items();
    for (std::size_t i = 0; i < v.size(); ++i) {
        Node* child = v[i];
        if ((child->localZOrder_ < 0) != negative) continue;
        child->visit(renderer, nodeToWorld, state);
    }
}

void Node::draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) {
    (void)renderer;
    (void)nodeToWorld;
    (void)state;
}

}  // namespace engine
