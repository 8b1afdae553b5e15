#include <gtest/gtest.h>

#include "engine/core/core_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

class Probe : public RefCounted {
public:
    bool init(bool succeed) { return succeed; }
};

TEST(ReleasePool, DrainDropsTheCreateReference) {
    const long before = RefCounted::liveCount();
    Probe* kept = makeAutoreleased<Probe>(true);
    Probe* dropped = makeAutoreleased<Probe>(true);
    ASSERT_TRUE(kept && dropped);
    kept->retain();
    EXPECT_EQ(RefCounted::liveCount(), before + 2);
    ReleasePool::drain();
    EXPECT_EQ(RefCounted::liveCount(), before + 1);
    EXPECT_EQ(kept->refCount(), 1u);
    kept->release();
    EXPECT_EQ(RefCounted::liveCount(), before);
}

TEST(ReleasePool, FailedInitDestroysTheHalfBuiltObject) {
    const long before = RefCounted::liveCount();
    EXPECT_EQ(makeAutoreleased<Probe>(false), nullptr);
    EXPECT_EQ(RefCounted::liveCount(), before);
    EXPECT_EQ(ReleasePool::pendingCount(), 0u);
}

// A destructor that autoreleases something must not leave it for a later drain.
class Chained : public RefCounted {
public:
    ~Chained() override {
        if (next) next->autorelease();
    }
    bool init() { return true; }
    Probe* next = nullptr;
};

TEST(ReleasePool, ObjectsAutoreleasedDuringADrainGoInTheSameDrain) {
    const long before = RefCounted::liveCount();
    Chained* c = makeAutoreleased<Chained>();
    c->next = new Probe();
    ReleasePool::drain();
    EXPECT_EQ(RefCounted::liveCount(), before);
}

TEST(RetainContainers, HoldOneReferencePerElement) {
    const long before = RefCounted::liveCount();
    {
        Probe* a = makeAutoreleased<Probe>(true);
        Probe* b = makeAutoreleased<Probe>(true);
        RetainVector<Probe> v;
        v.pushBack(a);
        v.pushBack(b);
        v.pushBack(a);
        RetainMap<int, Probe> m;
        m.insert(3, b);
        m.insert(3, a);  // replaces: b's map reference is dropped
        ReleasePool::drain();
        EXPECT_EQ(a->refCount(), 3u);
        EXPECT_EQ(b->refCount(), 1u);
        EXPECT_TRUE(v.eraseObject(a));  // the first occurrence only
        EXPECT_EQ(v.size(), 2u);
        EXPECT_EQ(v.index(a), 1);
        EXPECT_EQ(m.find(3), a);
        EXPECT_EQ(m.find(4), nullptr);
        RetainVector<Probe> copy = v;
        EXPECT_EQ(b->refCount(), 2u);
        RefPtr<Probe> handle(b);
        EXPECT_EQ(b->refCount(), 3u);
    }
    EXPECT_EQ(RefCounted::liveCount(), before);
}

using SceneLifetime = CoreTest;

// Whatever a scene held (children, actions, schedules, listeners, captured
// references) must go when the scene is replaced.
TEST_F(SceneLifetime, ReplacedSceneLeavesNothingBehind) {
    const long before = RefCounted::liveCount();
    Scene* first = Scene::create();
    for (int i = 0; i < 20; ++i) {
        Sprite* s = makeSprite(10, 10);
        s->runAction(RepeatAction::forever(ActionSequence::create({MoveAction::by(0.5f, Vec2(5, 0)), DelayAction::create(0.1f)})));
        s->schedule([](float) {}, 0.5f, "tick");
        auto* listener = TouchListener::create();
        listener->onBegan = [](const Touch&) { return true; };
        director().inputDispatcher().addListenerWithSceneGraphPriority(listener, s);
        first->addChild(s, i % 3);
    }
    // A child removed without clean-up keeps no engine state alive either.
    Node* detached = Node::create();
    detached->runAction(RepeatAction::forever(RotateAction::by(1.f, 90.f)));
    first->addChild(detached);
    director().runScene(first);
    driver().run(10);
    first->removeChild(detached, false);
    driver().run(1);

    director().replaceScene(Scene::create(), 1.0f, Color3{0, 0, 0});
    driver().run(61);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(director().actionCount(), 0u);
    EXPECT_EQ(director().scheduleCount(), 0u);
    EXPECT_EQ(director().inputDispatcher().listenerCount(), 0u);
    // Only the new scene is alive.
    EXPECT_EQ(RefCounted::liveCount(), before + 1);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

using namespace engine;
using NestedRelease = CoreTest;

// Dropping an action or a schedule can release the last reference to another
// node, whose destructor then removes its own actions and schedules in the
// middle of the outer removal.
TEST_F(NestedRelease, RemovalThatDestroysAnotherNodeSkipsNothing) {
    Scene* scene = startScene();
    Node* owner = Node::create();
    scene->addChild(owner);
    for (int i = 0; i < 3; ++i) {
        RefPtr<Node> captive = Node::create();
        captive->runAction(RepeatAction::forever(DelayAction::create(1)));
        captive->schedule([](float) {}, "tick");
        // Held by an action (0), a schedule (1) or both (2).
        if (i != 1)
            owner->runAction(RepeatAction::forever(
                ActionSequence::create({DelayAction::create(1), CallbackAction::create([captive] { (void)captive; })})));
        if (i != 0) owner->schedule([captive](float) { (void)captive; }, 1.0f, "hold" + std::to_string(i));
        owner->runAction(RepeatAction::forever(RotateAction::by(1, 1)));
    }
    driver().run(1);
    const long before = RefCounted::liveCount();
    owner->stopAllActions();
    EXPECT_EQ(owner->numberOfRunningActions(), 0u);
    EXPECT_LT(RefCounted::liveCount(), before);  // the action-held captive is gone
    owner->unscheduleAll();
    EXPECT_EQ(director().actionCount(), 0u);
    EXPECT_EQ(director().scheduleCount(), 0u);
}

}  // namespace
}  // namespace engine_test
