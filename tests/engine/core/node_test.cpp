/*
 * Checks rectangle and transform arithmetic first, then the node tree built on it: placement, draw
 * order, look-up, ownership, enter and exit hooks, inherited colour and the quads sprites draw.
 * Geometry and look-up are asked of the nodes directly, without a frame. Tests about drawing
 * attach sprites to a running scene, run one frame and read the calls the fixture's renderer
 * recorded. Running a frame also drops the references left over from create, which the reference
 * counts below depend on.
 */
#include <gtest/gtest.h>

#include "engine/core/core_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

TEST(RectMath, EdgesMiddleAndClosedTests) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.minX(), 10.f);
    EXPECT_EQ(r.midX(), 25.f);
    EXPECT_EQ(r.maxX(), 40.f);
    EXPECT_EQ(r.minY(), 20.f);
    EXPECT_EQ(r.midY(), 40.f);
    EXPECT_EQ(r.maxY(), 60.f);
    EXPECT_TRUE(r.containsPoint(Vec2(40, 60)));  // corners belong to it
    EXPECT_FALSE(r.containsPoint(Vec2(40.01f, 60)));
    // Touching along an edge counts as intersecting (standing on a tile).
    EXPECT_TRUE(r.intersects(Rect(40, 20, 5, 5)));
    EXPECT_TRUE(r.intersects(Rect(0, 60, 10, 10)));  // corner to corner
    EXPECT_FALSE(r.intersects(Rect(40.5f, 20, 5, 5)));
    // The union spans x from -5 to 40 and y from 0 to 60, hence a width of 45 and a height of 60.
    EXPECT_EQ(r.unionWith(Rect(-5, 0, 1, 1)), Rect(-5, 0, 45, 60));
}

TEST(TransformMath, ComposeApplyInvert) {
    // The rightmost factor is applied first: scale, then rotate, then translate. The final step
    // moves (0, -2) to (10, 3).
    const Transform t = Transform::translate(10, 5) * Transform::rotate(90) * Transform::scale(2, 3);
    const Vec2 p = t.apply(Vec2(1, 0));  // scaled to (2, 0), turned clockwise to (0, -2)
    EXPECT_NEAR(p.x, 10.f, 1e-5);
    EXPECT_NEAR(p.y, 3.f, 1e-5);
    const Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 1.f, 1e-5);
    EXPECT_NEAR(back.y, 0.f, 1e-5);
    // Applying a transform to a rectangle gives the upright box around the result, so a quarter
    // turn swaps 4 x 2 into 2 x 4.
    const Rect box = Transform::rotate(90).apply(Rect(0, 0, 4, 2));
    EXPECT_NEAR(box.size.width, 2.f, 1e-5);
    EXPECT_NEAR(box.size.height, 4.f, 1e-5);
}

using NodeTree = CoreTest;

TEST_F(NodeTree, BoundingBoxFollowsAnchorScaleAndFlip) {
    struct Case {
        Vec2 anchor;
        float sx, sy;
        Rect expected;
    };
    // The box starts at the position minus anchor times scaled size: for the first case (100 - 10,
    // 200 - 20) = (90, 180). A negative scale mirrors the node about its anchor, and the box still
    // has a positive size: with anchor 0 and scale -1 it runs from x = 80 to 100.
    const Case cases[] = {
        {Vec2(0.5f, 0.5f), 1, 1, Rect(90, 180, 20, 40)},
        {Vec2(0.5f, 0.f), 1, 1, Rect(90, 200, 20, 40)},
        {Vec2(0.f, 0.f), 2, 0.5f, Rect(100, 200, 40, 20)},
        {Vec2(0.5f, 0.f), -1, 1, Rect(90, 200, 20, 40)},  // flipped in place
        {Vec2(0.f, 0.f), -1, 1, Rect(80, 200, 20, 40)},   // flipped about its left edge
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize(Size(20, 40));
        n->setPosition(100, 200);
        n->setAnchor(c.anchor);
        n->setScale(c.sx, c.sy);
        EXPECT_EQ(n->boundingBox(), c.expected) << c.anchor.x << "," << c.anchor.y << " " << c.sx;
    }
}

TEST_F(NodeTree, WorldTransformChainsParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setContentSize(Size(4, 4));
    parent->addChild(child);
    // The child's offset is added first, then the parent's scale and position: (1 + 10) * 2 + 100
    // = 122 and (1 + 10) * 2 + 50 = 72.
    EXPECT_EQ(child->nodeToWorldSpace(Vec2(1, 1)), Vec2(122, 72));
    EXPECT_EQ(child->worldToNodeSpace(Vec2(122, 72)), Vec2(1, 1));
    // Turned after its transform was already used, so a result kept from before would show up
    // here. The child's origin scales to (20, 20), turns clockwise to (20, -20) and lands at (120,
    // 30).
    parent->setRotation(90);
    const Vec2 w = child->nodeToWorldSpace(Vec2());
    EXPECT_NEAR(w.x, 120.f, 1e-4);
    EXPECT_NEAR(w.y, 30.f, 1e-4);
}

TEST_F(NodeTree, ZOrderTiesDrawInInsertionOrder) {
    Scene* scene = startScene();
    Sprite* a = makeSprite(4, 4);
    Sprite* b = makeSprite(4, 4);
    Sprite* c = makeSprite(4, 4);
    Sprite* d = makeSprite(4, 4);
    Sprite* e = makeSprite(4, 4);
    scene->addChild(a, 1);
    scene->addChild(b, 0);
    scene->addChild(c, 1);
    scene->addChild(d, -1);
    scene->addChild(e, 0);
    driver().run(1);
    EXPECT_EQ(renderer_.drawnNodes(), (std::vector<const Node*>{d, b, e, a, c}));
    // A changed z puts the node behind its new equals, even though b was added to the scene before
    // c.
    b->setLocalZOrder(1);  // now after the existing z = 1 children
    driver().run(1);
    EXPECT_EQ(renderer_.drawnNodes(), (std::vector<const Node*>{d, e, a, c, b}));
}

// Both nodes carry tag 7 on purpose. The look-up goes by the order of adding, and stays with
// direct children: "deep" sits one level down and is not found from the root.
TEST_F(NodeTree, LookUpByTagAndNameFindsTheFirstDirectChild) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    Node* grandchild = Node::create();
    root->addChild(second, 5, 7);
    root->addChild(first, -5, 7);
    second->addChild(grandchild, 0, "deep");
    root->addChild(Node::create(), 0, "name");
    EXPECT_EQ(root->childByTag(7), second);  // added first, whatever its z-order
    EXPECT_EQ(root->childByTag(8), nullptr);
    EXPECT_EQ(root->childByName("deep"), nullptr);
    EXPECT_NE(root->childByName("name"), nullptr);
    // Removes only the first match, so the other node with the same tag is found next.
    root->removeChildByTag(7);
    EXPECT_EQ(root->childByTag(7), first);
}

// The handle keeps the node alive after each removal, so its leftover state can be inspected.
// Removal without clean-up takes the node off the stage but leaves its action and update schedule
// in place; removal with clean-up ends both.
TEST_F(NodeTree, RemovalDropsTheReferenceWithOrWithoutCleanup) {
    Scene* scene = startScene();
    RefPtr<Node> kept = Node::create();
    scene->addChild(kept.get());
    kept->runAction(RepeatAction::forever(DelayAction::create(1)));
    kept->scheduleUpdate();
    EXPECT_EQ(kept->refCount(), 3u);  // pool, parent, handle
    // The frame drops the pool's reference, leaving the parent and the handle.
    driver().run(1);
    EXPECT_EQ(kept->refCount(), 2u);
    scene->removeChild(kept.get(), false);
    EXPECT_EQ(kept->refCount(), 1u);
    EXPECT_FALSE(kept->isRunning());
    EXPECT_EQ(kept->numberOfRunningActions(), 1u);  // kept for a later re-add
    EXPECT_TRUE(kept->isScheduled("__update__"));
    scene->addChild(kept.get());
    kept->removeFromParent(true);
    EXPECT_EQ(kept->numberOfRunningActions(), 0u);
    EXPECT_EQ(director().scheduleCount(), 0u);
}

// Logs each lifecycle hook. Every override calls the base class before logging, and the base call
// passes the hook on to the children, so a child's entry comes before its parent's.
class HookNode : public Node {
public:
    static HookNode* create(HookLog* log, const std::string& name) {
        auto* n = makeAutoreleased<HookNode>();
        // Must be set before the node enters a running scene, because the hooks use the pointer
        // without a check.
        n->log_ = log;
        n->name_ = name;
        return n;
    }
    void onEnter() override {
        Node::onEnter();
        log_->add(name_, "enter");
    }
    void onEnterTransitionFinished() override {
        Node::onEnterTransitionFinished();
        log_->add(name_, "enterFinished");
    }
    void onExitTransitionStarting() override {
        Node::onExitTransitionStarting();
        log_->add(name_, "exitStarting");
    }
    void onExit() override {
        Node::onExit();
        log_->add(name_, "exit");
    }

private:
    HookLog* log_ = nullptr;
    std::string name_;
};

// No frame is run: addChild itself sends enter and enterFinished, and removeFromParent sends both
// exit hooks. Adding "c" to its parent logs nothing, as the parent is not on stage yet. Each phase
// covers the whole subtree before the next one starts.
TEST_F(NodeTree, AddingToARunningParentEntersAtOnceAndRemovalExits) {
    Scene* scene = startScene();
    HookLog& log = hooks;
    HookNode* parent = HookNode::create(&log, "p");
    parent->addChild(HookNode::create(&log, "c"));
    scene->addChild(parent);
    parent->removeFromParent();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"c.enter@2", "p.enter@2", "c.enterFinished@2", "p.enterFinished@2",
                                                     "c.exitStarting@2", "p.exitStarting@2", "c.exit@2", "p.exit@2"}));
}

TEST_F(NodeTree, OpacityAndColourCascade) {
    Scene* scene = startScene();
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->setColor(Color3{255, 128, 0});
    Sprite* child = makeSprite(2, 2);
    child->setOpacity(128);
    parent->addChild(child);
    Sprite* independent = makeSprite(2, 2);
    independent->setCascadeOpacity(false);
    parent->addChild(independent);
    scene->addChild(parent);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 = 64.25, stored as 64. The other
    // sprite has its own cascade flag off and ignores the parent's 128.
    EXPECT_EQ(child->displayedOpacity(), 64);
    EXPECT_EQ(independent->displayedOpacity(), 255);
    driver().run(1);
    ASSERT_EQ(renderer_.calls.size(), 2u);
    EXPECT_EQ(renderer_.calls[0].color, (Color4{255, 128, 0, 64}));
    // Switching off the opacity cascade leaves colour alone: this sprite is still tinted by its
    // parent.
    EXPECT_EQ(renderer_.calls[1].color, (Color4{255, 128, 0, 255}));
}

TEST_F(NodeTree, InvisibleSubtreesAreNotDrawn) {
    Scene* scene = startScene();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    // The sprite's own visible flag is left as it was; the hidden parent alone keeps it from being
    // drawn.
    hidden->addChild(makeSprite(2, 2));
    scene->addChild(hidden);
    Sprite* shown = makeSprite(2, 2);
    scene->addChild(shown);
    driver().run(1);
    EXPECT_EQ(renderer_.drawnNodes(), (std::vector<const Node*>{shown}));
}

TEST_F(NodeTree, SpriteQuadCoversItsBoundingBox) {
    Scene* scene = startScene();
    Texture* texture = Texture::create(64, 32);
    // A trimmed frame: 10 x 8 picture inside a 20 x 20 original, offset right.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(16, 8, 10, 8), false, Vec2(3, 0), Size(20, 20));
    Sprite* sprite = Sprite::createWithFrame(frame);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    EXPECT_EQ(sprite->contentSize(), Size(20, 20));
    EXPECT_EQ(sprite->boundingBox(), Rect(90, 90, 20, 20));
    driver().run(1);
    ASSERT_EQ(renderer_.calls.size(), 1u);
    // The picture is centred in the 20 x 20 original and then shifted by the offset: x = 90 + (20
    // - 10) / 2 + 3 = 98 and y = 90 + (20 - 8) / 2 = 96.
    EXPECT_EQ(renderer_.calls[0].bounds, Rect(98, 96, 10, 8));
    // Texture rows count from the top, so the picture's bottom edge is at 8 + 8 = 16 of 32.
    EXPECT_EQ(renderer_.calls[0].vertices[0].uv, Vec2(16.f / 64, 16.f / 32));  // bottom-left texel
}

}  // namespace
}  // namespace engine_test
