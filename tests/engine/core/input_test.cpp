/*
 * Scripts touches, key presses and custom events against the engine's input dispatcher and checks
 * which listeners hear them, in what order and when. A test attaches listeners to nodes, queues
 * input on the fixture's driver, runs frames to deliver it, then compares what the callbacks
 * recorded with an exact expected sequence. Custom events are the exception: they are dispatched
 * directly and need no frame. Queued input does nothing until frames run, so each check of a
 * delivered event comes after a run call. The last test only checks how a window point maps to
 * design coordinates.
 */
#include <gtest/gtest.h>

#include "engine/core/core_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

// Fixture for the dispatcher tests. GoogleTest builds a new instance for each test, so the log
// starts empty every time.
class Input : public CoreTest {
protected:
    // A touch listener on `node` logging "<name>.<phase>" and claiming as told.
    TouchListener* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = TouchListener::create();
        // The name and the claim are captured by copy, since the callbacks run long after the
        // arguments of this call are gone.
        l->onBegan = [this, name, claim](const Touch&) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onMoved = [this, name](const Touch&) { log.push_back(name + ".moved"); };
        l->onEnded = [this, name](const Touch&) { log.push_back(name + ".ended"); };
        l->onCancelled = [this, name](const Touch&) { log.push_back(name + ".cancelled"); };
        l->setSwallowTouches(swallow);
        director().inputDispatcher().addListenerWithSceneGraphPriority(l, node);
        // The pointer is handed back so that a test can change the listener or remove it later.
        return l;
    }
    std::vector<std::string> log;
};

// No listener claims the touch, so it travels through the whole list and the log shows the full
// order. It also explains why only began entries appear: an unclaimed touch sends no ended.
TEST_F(Input, TheNodeDrawnOnTopGetsTheTouchFirst) {
    Scene* scene = startScene();
    Node* low = Node::create();
    Node* high = Node::create();
    Node* tied = Node::create();
    Node* inner = Node::create();
    scene->addChild(high, 5);
    scene->addChild(low, 0);
    scene->addChild(tied, 5);  // same z as high, added later: drawn later
    // A child with z 1 is drawn over its parent, so inner hears the touch before low.
    low->addChild(inner, 1);
    listen(low, "low", false, false);
    listen(high, "high", false, false);
    listen(tied, "tied", false, false);
    listen(inner, "inner", false, false);
    auto* early = TouchListener::create();
    early->onBegan = [this](const Touch&) {
        log.push_back("fixed-1.began");
        return false;
    };
    // Registered after four node listeners and still called first: priority -1 goes ahead of the
    // listeners ordered by the scene graph.
    director().inputDispatcher().addListenerWithFixedPriority(early, -1);
    // The notification node is not a child of the scene, yet its listener comes before those of
    // all the scene's nodes.
    Node* notice = Node::create();
    director().setNotificationNode(notice);
    listen(notice, "notice", false, false);
    driver().tap(Vec2(10, 10));
    driver().run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-1.began", "notice.began", "tied.began", "high.began", "inner.began",
                                             "low.began"}));
}

// Claiming decides whether a listener gets the later phases of a touch; swallowing decides whether
// listeners below it see the touch at all.
TEST_F(Input, ClaimingAndSwallowing) {
    Scene* scene = startScene();
    Node* under = Node::create();
    Node* over = Node::create();
    scene->addChild(under, 0);
    scene->addChild(over, 1);
    listen(under, "under", true, false);
    TouchListener* top = listen(over, "over", true, true);
    driver().touchBegan(1, Vec2(5, 5));
    driver().touchMoved(1, Vec2(6, 6));
    driver().touchEnded(1, Vec2(6, 6));
    driver().run(1);
    // The node below would have claimed too, but it never saw the touch begin, so it gets neither
    // the move nor the end.
    EXPECT_EQ(log, (std::vector<std::string>{"over.began", "over.moved", "over.ended"}));
    log.clear();
    // The flag is changed on the registered listener and counts from the next touch on. Both nodes
    // now claim, and each phase goes to the upper node first, then to the lower one.
    top->setSwallowTouches(false);
    driver().tap(Vec2(5, 5));
    driver().run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"over.began", "under.began", "over.ended", "under.ended"}));
}

// One listener decides about each finger separately. Fingers 1 and 3 start at x = 50 and x = 20
// and are claimed; finger 2 at x = 500 is refused, so its end is not reported.
TEST_F(Input, FingersAreIndependentSingleTouches) {
    Scene* scene = startScene();
    Node* left = Node::create();
    scene->addChild(left);
    auto* l = TouchListener::create();
    std::vector<int> began, ended;
    l->onBegan = [&](const Touch& t) {
        began.push_back(t.id);
        return t.location.x < 100;  // claims only fingers on the left
    };
    l->onEnded = [&](const Touch& t) { ended.push_back(t.id); };
    director().inputDispatcher().addListenerWithSceneGraphPriority(l, left);
    driver().touchBegan(1, Vec2(50, 0));
    driver().touchBegan(2, Vec2(500, 0));
    driver().run(1);
    // Finger 2 lifts and finger 3 lands in the same frame while finger 1 is still down, so a claim
    // has to be tracked by touch id and not by listener.
    driver().touchEnded(2, Vec2(500, 0));
    driver().touchBegan(3, Vec2(20, 0));
    driver().run(1);
    driver().touchEnded(1, Vec2(50, 0));
    driver().touchEnded(3, Vec2(20, 0));
    driver().run(1);
    EXPECT_EQ(began, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ended, (std::vector<int>{1, 3}));
}

TEST_F(Input, TouchCarriesPreviousAndStartLocations) {
    Scene* scene = startScene();
    auto* l = TouchListener::create();
    Touch last;
    // Without this claim the moves would not be delivered.
    l->onBegan = [](const Touch&) { return true; };
    l->onMoved = [&](const Touch& t) { last = t; };
    director().inputDispatcher().addListenerWithSceneGraphPriority(l, scene);
    driver().touchBegan(0, Vec2(1, 1));
    // Both moves fall in one frame but must arrive one by one. If they were merged into a single
    // move, the previous location would be (1, 1) and not (2, 3).
    driver().touchMoved(0, Vec2(2, 3));
    driver().touchMoved(0, Vec2(4, 7));
    driver().run(1);
    EXPECT_EQ(last.location, Vec2(4, 7));
    EXPECT_EQ(last.previousLocation, Vec2(2, 3));
    EXPECT_EQ(last.startLocation, Vec2(1, 1));
}

TEST_F(Input, ListenersOfNodesOffStageAreInactiveAndGoWithTheirNode) {
    Scene* scene = startScene();
    // The handle keeps the node alive while it has no parent: the reference from create goes when
    // a frame ends.
    RefPtr<Node> node = Node::create();
    listen(node.get(), "n", true, false);
    driver().tap(Vec2());
    driver().run(1);
    EXPECT_TRUE(log.empty());
    scene->addChild(node.get());
    driver().tap(Vec2());
    driver().run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"n.began", "n.ended"}));
    // With clean-up the listener goes at once, although the handle still keeps the node itself
    // alive.
    scene->removeChild(node.get(), true);
    EXPECT_EQ(director().inputDispatcher().listenerCount(), 0u);
    Node* doomed = Node::create();
    scene->addChild(doomed);
    listen(doomed, "d", true, false);
    scene->removeChild(doomed, false);  // destroyed without clean-up
    // The reference from create is still pending after the removal. The frame drops it, and the
    // node's destruction takes the listener along.
    driver().run(1);
    EXPECT_EQ(director().inputDispatcher().listenerCount(), 0u);
}

// The touch reaches a first, as it has the highest z. Its handler then takes away every listener
// that would have been next, so the dispatcher must not go on with a list made before the call.
TEST_F(Input, RemovingAndAddingListenersDuringADispatch) {
    Scene* scene = startScene();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(c, 0);
    scene->addChild(b, 1);
    scene->addChild(a, 2);
    TouchListener* lb = listen(b, "b", false, false);
    listen(c, "c", false, false);
    auto* la = TouchListener::create();
    la->onBegan = [&](const Touch&) {
        log.push_back("a.began");
        director().inputDispatcher().removeListener(lb);  // not yet called: skipped
        b->removeFromParent();                            // and its node destroyed
        listen(c, "late", false, false);                  // first called next touch
        c->removeFromParent();                            // c's listeners go now
        // The touch stays unclaimed, so it is the removals and not a claim that keep b and c
        // silent.
        return false;
    };
    director().inputDispatcher().addListenerWithSceneGraphPriority(la, a);
    driver().tap(Vec2());
    driver().run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
}

TEST_F(Input, AClaimingListenerRemovedMidTouchGetsNoMore) {
    Scene* scene = startScene();
    Node* n = Node::create();
    scene->addChild(n);
    TouchListener* l = listen(n, "n", true, false);
    driver().touchBegan(0, Vec2());
    driver().run(1);
    director().inputDispatcher().removeListener(l);
    // The end of the claimed touch has nobody left to go to: the log gains neither an ended nor a
    // cancelled entry.
    driver().touchEnded(0, Vec2());
    driver().run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"n.began"}));
}

TEST_F(Input, TouchesAndKeysWaitOutAFade) {
    Scene* scene = startScene();
    listen(scene, "old", true, false);
    director().replaceScene(Scene::create(), 1.0f, Color3{0, 0, 0});
    // Gets the fade under way before the tap. The tap begins and ends within the fade, so even the
    // old scene's listener hears none of it.
    driver().run(1);
    driver().tap(Vec2());
    driver().run(1);
    EXPECT_TRUE(log.empty());
}

// A player holds the run key (or a finger on a button) while the next screen
// fades in: what is still down when the fade ends counts as pressed there,
// what was let go during the fade does not.
TEST_F(Input, WhatIsHeldThroughAFadeIsPressedWhenItEnds) {
    startScene();
    Scene* next = Scene::create();
    std::vector<std::string> keys;
    auto* k = KeyListener::create();
    k->onPressed = [&](KeyCode c) { keys.push_back(std::string("down ") + keyName(c)); };
    k->onReleased = [&](KeyCode c) { keys.push_back(std::string("up ") + keyName(c)); };
    director().inputDispatcher().addListenerWithSceneGraphPriority(k, next);
    listen(next, "new", true, false);

    driver().keyDown(KeyCode::Right);  // before the fade: nobody on the new scene hears it
    director().replaceScene(next, 1.0f, Color3{0, 0, 0});
    // Space and finger 3 go down during the fade and stay down; J and finger 4 are let go before
    // it ends, so they must leave no trace.
    driver().keyDownAt(10, KeyCode::Space);
    driver().keyDownAt(11, KeyCode::J);
    driver().keyUpAt(12, KeyCode::J);
    driver().touchBeganAt(20, 3, Vec2(40, 50));
    driver().touchBeganAt(21, 4, Vec2(60, 70));
    driver().touchEndedAt(22, 4, Vec2(60, 70));
    // The fade of one second takes 60 frames here: after 59 it is still running and nothing has
    // been delivered, and the next one ends it.
    driver().run(59);
    ASSERT_TRUE(director().isFading());
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(log.empty());
    driver().run(1);  // the fade ends
    ASSERT_FALSE(director().isFading());
    EXPECT_EQ(keys, (std::vector<std::string>{"down Right", "down Space"}));
    EXPECT_EQ(log, (std::vector<std::string>{"new.began"}));
    // The began sent at the end of the fade was claimed like any other, so the real release
    // reaches the listener as its ended.
    driver().touchEnded(3, Vec2(40, 50));
    driver().keyUp(KeyCode::Right);
    driver().run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"new.began", "new.ended"}));
    EXPECT_EQ(keys.back(), "up Right");
    // Three entries: Right down, Space down, Right up. Space is still held through these two
    // frames and must not be reported again.
    EXPECT_EQ(keys.size(), 3u) << "nothing is pressed again after the first frame";
}

// Two keys pressed in the same frame keep their order, and the release of F5 is passed on although
// no press came before it. The Back key is reported under the name "Escape".
TEST_F(Input, KeysReachKeyListenersInOrder) {
    Scene* scene = startScene();
    std::vector<std::string> keys;
    auto* k = KeyListener::create();
    k->onPressed = [&](KeyCode c) { keys.push_back(std::string("down ") + keyName(c)); };
    k->onReleased = [&](KeyCode c) { keys.push_back(std::string("up ") + keyName(c)); };
    director().inputDispatcher().addListenerWithSceneGraphPriority(k, scene);
    driver().keyDownAt(3, KeyCode::Back);
    driver().keyDownAt(3, KeyCode::LeftShift);
    driver().keyUpAt(4, KeyCode::F5);
    driver().run(5);
    EXPECT_EQ(keys, (std::vector<std::string>{"down Escape", "down LeftShift", "up F5"}));
}

// The first event gives 100, then 7: the listener bound to the scene runs before the one from
// addCustomListener, though it was added later. MSG_B has no listener and adds nothing. Once the
// handle is removed, the last event gives only 100, so the -1 for missing data never shows up.
TEST_F(Input, CustomEventsByNameWithData) {
    Scene* scene = startScene();
    std::vector<int> got;
    InputDispatcher& d = director().inputDispatcher();
    CustomEventListener* handle = d.addCustomListener("MSG_A", [&](const CustomEvent& e) {
        got.push_back(e.userData ? *static_cast<int*>(e.userData) : -1);
    });
    auto* bound = CustomEventListener::create("MSG_A", [&](const CustomEvent&) { got.push_back(100); });
    d.addListenerWithSceneGraphPriority(bound, scene);
    int value = 7;
    d.dispatchCustomEvent("MSG_A", &value);
    d.dispatchCustomEvent("MSG_B", &value);
    d.removeListener(handle);
    d.dispatchCustomEvent("MSG_A");
    EXPECT_EQ(got, (std::vector<int>{100, 7, 100}));
}

// A custom event sent from inside a touch handler is delivered before the call returns, not
// queued. That puts "inner" between the handler's own two entries.
TEST_F(Input, NestedDispatchFromAHandler) {
    Scene* scene = startScene();
    InputDispatcher& d = director().inputDispatcher();
    std::vector<std::string> order;
    d.addCustomListener("MSG_INNER", [&](const CustomEvent&) { order.push_back("inner"); });
    auto* l = TouchListener::create();
    l->onBegan = [&](const Touch&) {
        order.push_back("touch");
        d.dispatchCustomEvent("MSG_INNER");
        order.push_back("after");
        return true;
    };
    d.addListenerWithSceneGraphPriority(l, scene);
    driver().tap(Vec2());
    driver().run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "inner", "after"}));
}

TEST_F(Input, WindowPointsMapThroughTheDesignResolution) {
    director().setFrameSize(Size(1024, 768));
    director().setDesignResolution(Size(1136, 720), ResolutionPolicy::NoBorder);
    // NoBorder takes the larger scale: 768 / 720 = 1.0667 beats 1024 / 1136 = 0.901. The window
    // then shows 1024 / 1.0667 = 960 of the 1136 design units, so (1136 - 960) / 2 = 88 are cut
    // off at the left. Window y runs down and design y runs up, so 768 becomes 0.
    const Vec2 p = director().windowToDesign(Vec2(0, 768));  // bottom-left pixel
    EXPECT_NEAR(p.x, 88.f, 1e-3);
    EXPECT_NEAR(p.y, 0.f, 1e-3);
}

}  // namespace
}  // namespace engine_test
