/*
 * Limits the drawing of a node and its children to the shape of a separate stencil node, or to
 * everything outside that shape when inverted. The stencil is held apart from the children, so the
 * lifecycle calls are passed on to it by hand. A visible node with a stencil works out the shape
 * in world space during its visit, pushes it to the renderer as a rectangle if it can and as
 * triangles otherwise, draws its content and pops the clip again.
 */
#include "engine/clip_node.h"

#include "engine/color_layer.h"
#include "engine/renderer.h"
#include "engine/shape_node.h"
#include "engine/sprite.h"

namespace engine {

namespace {

void appendRect(const Transform& t, const Rect& r, std::vector<Vec2>& out) {
    const Vec2 bl = t.apply(Vec2(r.minX(), r.minY()));
    const Vec2 br = t.apply(Vec2(r.maxX(), r.minY()));
    const Vec2 tl = t.apply(Vec2(r.minX(), r.maxY()));
    const Vec2 tr = t.apply(Vec2(r.maxX(), r.maxY()));
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

// The stencil's shape as world triangles.
void collectTriangles(const Node& node, const Transform& parentToWorld, std::vector<Vec2>& out) {
    // An invisible node takes its whole subtree out of the shape, because the children are only
    // reached at the end of this function.
    if (!node.isVisible()) return;
    const Transform world = parentToWorld * node.nodeToParentTransform();
    if (auto* shape = dynamic_cast<const ShapeNode*>(&node)) {
        shape->appendTriangles(world, out);
    } else if (dynamic_cast<const ColorLayer*>(&node)) {
        appendRect(world, Rect(0.f, 0.f, node.contentSize().width, node.contentSize().height), out);
    } else if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        // A sprite counts as its full picture rectangle, whatever its texels hold; without a frame
        // it adds nothing itself, but its children still do.
        if (sprite->frame()) appendRect(world, sprite->pictureRect(), out);
    }
    for (const Node* child : node.children()) collectTriangles(*child, world, out);
}

}  // namespace

ClipNode::~ClipNode() = default;

ClipNode* ClipNode::create(Node* stencil) { return makeAutoreleased<ClipNode>(stencil); }

bool ClipNode::init() { return Node::init(); }

bool ClipNode::init(Node* stencil) {
    if (!Node::init()) return false;
    stencil_ = stencil;
    return true;
}

void ClipNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // The old stencil must leave before the assignment gives up the reference to it. The new one
    // is then brought to the state this node has already reached, since it missed those calls.
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExitTransitionStarting();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        if (transitionFinished()) stencil_->onEnterTransitionFinished();
    }
}

void ClipNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClipNode::onEnterTransitionFinished() {
    Node::onEnterTransitionFinished();
    if (stencil_ && stencil_->isRunning()) stencil_->onEnterTransitionFinished();
}

void ClipNode::onExitTransitionStarting() {
    Node::onExitTransitionStarting();
    if (stencil_) stencil_->onExitTransitionStarting();
}

void ClipNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClipNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

bool ClipNode::stencilWorldRect(const Transform& nodeToWorld, Rect* rect) const {
    // Children could extend the shape beyond one rectangle, so such a stencil goes the triangle
    // way.
    if (!stencil_ || !stencil_->children().empty()) return false;
    const Transform t = nodeToWorld * stencil_->nodeToParentTransform();
    if (t.b != 0.f || t.c != 0.f) return false;  // rotated: not a rectangle any more
    Rect local;
    if (auto* shape = dynamic_cast<const ShapeNode*>(stencil_.get())) {
        if (!shape->isSingleRect(&local)) return false;
    } else if (dynamic_cast<const ColorLayer*>(stencil_.get())) {
        local = Rect(0.f, 0.f, stencil_->contentSize().width, stencil_->contentSize().height);
    } else {
        return false;
    }
    if (rect) *rect = t.apply(local);
    return true;
}

void ClipNode::visit(Renderer& renderer, const Transform& parentToWorld, const DrawState& parentState) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentToWorld, parentState);
        return;
    }
    sortChildren();
    const Transform world = parentToWorld * nodeToParentTransform();
    Rect rect;
    if (stencilWorldRect(world, &rect)) {
        if (inverted_) renderer.pushInvertedClipRect(rect);
        else renderer.pushClipRect(rect);
    } else {
        triangles_.clear();
        collectTriangles(*stencil_, world, triangles_);
        renderer.pushClipTriangles(triangles_.data(), triangles_.size(), inverted_);
    }
    // The clip is already pushed here, so every draw up to popClip is limited by it, and the push
    // and pop must stay paired.
    const DrawState state = drawStateFrom(parentState);
    visitChildren(renderer, world, state, true);
    draw(renderer, world, state);
    visitChildren(renderer, world, state, false);
    renderer.popClip();
}

}  // namespace engine
