/*
 * Runs actions on nodes through the headless driver and checks on which frame they act and which
 * values they leave. Durations are counted in steps of 1/60 s, one per driven frame, so the tests
 * can demand exact frame numbers and often exact floats. Most tests start a scene, attach a node,
 * run an action, step a number of frames and then look at the node. Starting the scene already
 * uses one frame, which is why frame numbers are taken relative to the driver's current one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/core_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

using ActionTiming = CoreTest;

// Compares the stored bytes, so there is no tolerance and even 0 and -0 differ.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(ActionTiming, OneSecondDelayFiresOnItsSixtiethStep) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    const uint64_t first = driver().frame() + 1;  // the frame of the action's first step
    uint64_t firedAt = 0;
    // Inside a callback the director's number does not yet count the frame in progress, hence the
    // + 1. The delay takes 60 steps, the first of them on frame `first`, so the last falls on
    // first + 59 and the callback runs in that same step.
    node->runAction(ActionSequence::create(
        {DelayAction::create(1.0f), CallbackAction::create([&] { firedAt = director().frameNumber() + 1; })}));
    driver().run(100);
    EXPECT_EQ(firedAt, first + 59);
}

TEST_F(ActionTiming, SequenceHandsOverWithoutLosingOrGainingAFrame) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(ActionSequence::create({MoveAction::by(0.5f, Vec2(60, 0)), MoveAction::by(0.5f, Vec2(0, 60))}));
    driver().run(30);
    EXPECT_EQ(node->position(), Vec2(60, 0));  // first part ended exactly on its last step
    driver().run(1);
    EXPECT_EQ(node->position(), Vec2(60, 2));  // the second part moved in the very next frame
    // Each half is 30 steps of 2 points. One step of the second half is already done, so 29 more
    // finish it, and the sequence must be gone in that same frame.
    driver().run(29);
    EXPECT_EQ(node->position(), Vec2(60, 60));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatForeverRestartsOnTheNextStep) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(RepeatAction::forever(MoveAction::by(0.05f, Vec2(3, 0))));  // 3 steps, 1 point each
    // Twenty frames cover six full rounds and two steps of a seventh. A frame lost at a restart
    // would show at frame 4, with x still at 3.
    for (int frame = 1; frame <= 20; ++frame) {
        driver().run(1);
        ASSERT_FLOAT_EQ(node->position().x, static_cast<float>(frame)) << "frame " << frame;
    }
}

TEST_F(ActionTiming, InstantPartsRunInTheStepThePreviousPartEnds) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<uint64_t> calls;
    auto mark = [&] { calls.push_back(director().frameNumber() + 1); };
    const uint64_t first = driver().frame() + 1;
    node->runAction(ActionSequence::create({CallbackAction::create(mark), DelayAction::create(0.1f),
                                            CallbackAction::create(mark), CallbackAction::create(mark),
                                            DelayAction::create(0.1f), CallbackAction::create(mark)}));
    driver().run(20);
    // Each delay is 6 steps. The first callback shares its step with the start of the first delay,
    // which covers first to first + 5; both middle callbacks run at its end. The second delay
    // starts a frame later and covers first + 6 to first + 11.
    EXPECT_EQ(calls, (std::vector<uint64_t>{first, first + 5, first + 5, first + 11}));
}

TEST_F(ActionTiming, ActionStartedFromAnActionCallbackStepsNextFrame) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    // The inner move lasts exactly one step, so its whole effect shows in a single frame: nothing
    // in the frame that starts it, the full point in the next.
    node->runAction(CallbackAction::create([node] { node->runAction(MoveAction::by(1.f / 60.f, Vec2(1, 0))); }));
    driver().run(1);
    EXPECT_EQ(node->position().x, 0.f);
    driver().run(1);
    EXPECT_EQ(node->position().x, 1.f);
}

TEST_F(ActionTiming, ActionsWaitWhileTheNodeIsNotRunning) {
    Scene* scene = startScene();
    RefPtr<Node> node = Node::create();  // kept alive off stage
    // Six steps of 1 point each. The ten frames before the node joins the scene must not use up
    // any of them, so three frames on stage give x = 3.
    node->runAction(MoveAction::by(0.1f, Vec2(6, 0)));
    driver().run(10);
    EXPECT_EQ(node->position().x, 0.f);
    scene->addChild(node.get());
    driver().run(3);
    EXPECT_EQ(node->position().x, 3.f);
    scene->removeChild(node.get(), false);  // off stage but not cleaned up: paused
    driver().run(10);
    EXPECT_EQ(node->position().x, 3.f);
}

TEST_F(ActionTiming, GroupAndRepeatDurations) {
    // A group lasts as long as its longest part: 15 and 30 steps give 30. The repeat adds up its
    // sequence, 6 + 9 steps, and takes it three times, which gives 45.
    Action* group = ActionGroup::create({MoveAction::by(0.25f, Vec2(1, 0)), DelayAction::create(0.5f)});
    EXPECT_EQ(group->durationSteps(), 30);
    Action* repeat = RepeatAction::create(ActionSequence::create({DelayAction::create(0.1f), DelayAction::create(0.15f)}), 3);
    EXPECT_EQ(repeat->durationSteps(), 45);
    EXPECT_EQ(RepeatAction::forever(DelayAction::create(1.f))->durationSteps(), Action::kForever);
}

struct ScaleCase {
    float startX, startY, fx, fy;
};

class ScaleReverse : public CoreTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleReverse, ScaleByThenItsReverseRestoresTheScaleBitForBit) {
    const ScaleCase c = GetParam();
    Scene* scene = startScene();
    Node* node = Node::create();
    node->setScale(c.startX, c.startY);
    scene->addChild(node);
    ScaleAction* a = ScaleAction::by(0.25f, c.fx, c.fy);
    // A pair takes 15 + 15 steps, so three rounds fill the 90 frames. Multiplying by a factor and
    // dividing by it again can round to a neighbouring float, so the bitwise check asks for more
    // than plain arithmetic guarantees.
    node->runAction(RepeatAction::create(ActionSequence::create({a, a->reverse()}), 3));
    driver().run(90);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_TRUE(sameBits(node->scaleX(), c.startX)) << node->scaleX();
    EXPECT_TRUE(sameBits(node->scaleY(), c.startY)) << node->scaleY();
}

// The cases mix growing and shrinking factors, different factors per axis, a mirrored start of -1,
// and starts such as 0.1 and 0.7 that a float cannot hold exactly.
INSTANTIATE_TEST_SUITE_P(Factors, ScaleReverse,
                         ::testing::Values(ScaleCase{1.f, 1.f, 0.95f, 1.05f}, ScaleCase{1.f, 1.f, 1.05f, 0.95f},
                                           ScaleCase{0.7f, 0.7f, 1.4f, 1.4f}, ScaleCase{1.3f, 1.3f, 0.8f, 0.8f},
                                           ScaleCase{-1.f, 1.f, 1.05f, 1.05f}, ScaleCase{0.1f, 3.f, 0.3f, 7.1f}));

TEST_F(ActionTiming, NestedScaleBouncesEndOnTheStartScaleAndTheRightFrame) {
    // a, b, reverse of b, b, reverse of b, reverse of a: 6 x 0.2 s.
    Scene* scene = startScene();
    Node* node = Node::create();
    node->setScale(0.9f);
    scene->addChild(node);
    ScaleAction* a = ScaleAction::by(0.2f, 1.4f, 1.4f);
    ScaleAction* b = ScaleAction::by(0.2f, 0.8f, 0.8f);
    // The same b is used twice. The scale goes 0.9, 1.26, 1.008, 1.26, 1.008, 1.26 and back to
    // 0.9, so each reverse has to return to the scale its own partner started from, not to that of
    // the whole sequence.
    node->runAction(ActionSequence::create({a, b, b->reverse(), b, b->reverse(), a->reverse()}));
    // Six parts of 12 steps make 72: after 71 the sequence must still be running, and one more
    // step must end it.
    driver().run(71);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    driver().run(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_TRUE(sameBits(node->scaleX(), 0.9f));
    EXPECT_TRUE(sameBits(node->scaleY(), 0.9f));
}

TEST_F(ActionTiming, EndlessWobbleReturnsExactlyEverySecond) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    ScaleAction* a = ScaleAction::by(0.25f, 0.95f, 1.05f);
    ScaleAction* b = ScaleAction::by(0.25f, 1.05f, 0.95f);
    node->runAction(RepeatAction::forever(ActionSequence::create({a, a->reverse(), b, b->reverse()})));
    // One round is four parts of 15 steps, exactly 60 frames. Checking after each of five rounds
    // catches an error too small to matter once but growing with every repeat.
    for (int second = 0; second < 5; ++second) {
        driver().run(60);
        ASSERT_EQ(node->scaleX(), 1.f);
        ASSERT_EQ(node->scaleY(), 1.f);
    }
}

TEST_F(ActionTiming, ReverseFromAnotherScaleDivides) {
    Scene* scene = startScene();
    Node* node = Node::create();
    node->setScale(2.f);
    scene->addChild(node);
    // This reverse runs without its forward action, so there is no earlier scale to return to and
    // it divides the current one: 2 / 4 = 0.5 and 2 / 0.5 = 4.
    node->runAction(ScaleAction::by(0.1f, 4.f, 0.5f)->reverse());
    driver().run(6);
    EXPECT_EQ(node->scaleX(), 0.5f);
    EXPECT_EQ(node->scaleY(), 4.f);
}

TEST_F(ActionTiming, TintReverseIsExactEvenWhenClamped) {
    Scene* scene = startScene();
    Node* node = Node::create();
    node->setColor(Color3{250, 10, 128});
    scene->addChild(node);
    TintAction* tint = TintAction::by(0.1f, 20, -30, 5);
    // The tint stops at the channel limits: 250 + 20 becomes 255 and 10 - 30 becomes 0.
    // Subtracting the deltas from there would give 235 and 30, so the reverse must bring back the
    // starting colour itself.
    node->runAction(ActionSequence::create({tint, tint->reverse()}));
    driver().run(6);
    EXPECT_EQ(node->color(), (Color3{255, 0, 133}));
    driver().run(6);
    EXPECT_EQ(node->color(), (Color3{250, 10, 128}));
}

TEST_F(ActionTiming, EndValuesAreExact) {
    Scene* scene = startScene();
    Node* mover = Node::create();
    Node* jumper = Node::create();
    Node* fader = Node::create();
    Node* blinker = Node::create();
    for (Node* n : {mover, jumper, fader, blinker}) scene->addChild(n);
    mover->setPosition(0.1f, 0.2f);
    mover->runAction(MoveAction::to(0.7f, Vec2(333.3f, -17.7f)));
    jumper->setPosition(10, 20);
    jumper->runAction(JumpAction::by(0.5f, Vec2(100, 0), 50, 1));
    fader->runAction(ActionSequence::create({FadeAction::out(0.5f), FadeAction::to(0.1f, 77)}));
    blinker->runAction(BlinkAction::create(0.5f, 5));
    driver().run(15);
    EXPECT_NEAR(jumper->position().y, 20 + 50, 1e-3);  // top of the arc at half time
    bool blinked = false;
    // These are steps 16 to 29, one short of the blink's 30, so the node is watched only while the
    // action is still running.
    for (int i = 0; i < 14; ++i) {
        driver().run(1);
        blinked = blinked || !blinker->isVisible();
    }
    EXPECT_TRUE(blinked);
    // The longest action here is the move, 0.7 s or 42 steps; 89 frames in all leave every one of
    // them finished.
    driver().run(60);
    EXPECT_EQ(mover->position(), Vec2(333.3f, -17.7f));
    EXPECT_EQ(jumper->position(), Vec2(110, 20));
    EXPECT_EQ(fader->opacity(), 77);
    EXPECT_TRUE(blinker->isVisible());
}

TEST(BounceOut, CurveKeepsItsEndsAndShape) {
    EXPECT_EQ(BounceOutEasing::curve(0.f), 0.f);
    EXPECT_EQ(BounceOutEasing::curve(1.f), 1.f);
    // 0.5 lies beyond the first landing at 1 / 2.75, about 0.364, so this samples the arc of the
    // second bounce.
    EXPECT_NEAR(BounceOutEasing::curve(0.5f), 0.765625f, 1e-6);
    EXPECT_NEAR(BounceOutEasing::curve(1.f / 2.75f), 1.f, 1e-5);  // first landing
    EXPECT_LT(BounceOutEasing::curve(0.8f), 1.f);
}

TEST_F(ActionTiming, BounceEasingLandsOnTheEnd) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(BounceOutEasing::create(MoveAction::by(0.5f, Vec2(0, -100))));
    driver().run(30);
    EXPECT_EQ(node->position(), Vec2(0, -100));
}

TEST_F(ActionTiming, StoppingByTagAndCleanupRemoveActions) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    Action* a = node->runAction(RepeatAction::forever(RotateAction::by(1.f, 360.f)));
    // The tag is set on the action that runAction returned, after it has started; the later lookup
    // by tag must still find it.
    a->setTag(7);
    node->runAction(RepeatAction::forever(DelayAction::create(1.f)));
    EXPECT_EQ(node->actionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->actionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Removal without an argument also cleans up, unlike removeChild with false: the endless delay
    // goes too, and the director's count over all nodes drops to zero.
    node->removeFromParent();
    EXPECT_EQ(director().actionCount(), 0u);
}

TEST_F(ActionTiming, FrameAnimationShowsEachFrameForItsDelay) {
    Scene* scene = startScene();
    Texture* texture = Texture::create(30, 10);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::create(texture, Rect(10.f * i, 0, 10, 10)));
    // Starts on the last frame so that the first step has to switch to frame 0; a late start would
    // put a 2 at the front of `shown`.
    Sprite* sprite = Sprite::createWithFrame(frames[2]);
    scene->addChild(sprite);
    FrameAnimation* animation = FrameAnimation::create(frames, 0.1f, 2);
    sprite->runAction(FrameAnimate::create(animation));
    std::vector<int> shown;
    // Three frames of 6 steps, played twice, take 36 steps. A step that showed none of the frames
    // would add no entry and make `shown` too short.
    for (int i = 0; i < 36; ++i) {
        driver().run(1);
        for (int f = 0; f < 3; ++f)
            if (sprite->frame() == frames[static_cast<std::size_t>(f)]) shown.push_back(f);
    }
    std::vector<int> expected;
    for (int loop = 0; loop < 2; ++loop)
        for (int f = 0; f < 3; ++f) expected.insert(expected.end(), 6, f);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ClonesRunIndependently) {
    Scene* scene = startScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Action* original = ActionSequence::create({MoveAction::by(0.1f, Vec2(6, 0)), RotateAction::by(0.1f, 30)});
    a->runAction(original);
    // The clone is taken when the original already runs on another node. Both sequences need 6 + 6
    // steps, so 12 frames must finish both, with neither using up the other's steps.
    b->runAction(original->clone());
    driver().run(12);
    EXPECT_EQ(a->position(), b->position());
    EXPECT_EQ(a->rotation(), 30.f);
    EXPECT_EQ(b->rotation(), 30.f);
}

}  // namespace
}  // namespace engine_test
