/*
 * Drives ArmatureAnimator without a scene or pictures, calling advance() once per game frame and
 * reading back bone poses, the current frame and the play state. The shared definition is parsed
 * from text before each test, and a fresh animator is built on it. At speed scale 1, one advance()
 * moves the animation by 30/60 = half an armature frame, so expected values follow from the number
 * of calls. Bones are addressed by their order in the definition: 0 is body, 1 is arm.
 */
#include "engine/resources/armature_animator.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Armature at 30 frames per second: one of its frames is two game frames.
const char* kDefinition = R"(<armature name="walker" version="1" frameRate="30">
  <bone name="body" y="10" display="body.png"/>
  <bone name="arm" parent="body" x="5" rotation="90" display="arm.png"/>
  <bone name="c1" box="0 0 10 20"/>
  <animation name="run" duration="10" transition="4">
    <track bone="body">
      <key frame="0" x="0"/>
      <key frame="10" x="20"/>
    </track>
    <track bone="arm">
      <key frame="0" display="arm.png"/>
      <key frame="5" display="arm2.png" visible="false"/>
    </track>
  </animation>
  <animation name="death1" duration="4" loop="false">
    <track bone="body">
      <key frame="0" y="10" ease="step"/>
      <key frame="4" y="0"/>
    </track>
  </animation>
</armature>)";

class ArmatureAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A failed parse ends the setup with the parser's message, so a mistake in the text above
    // isn't mistaken for an animator fault.
    ASSERT_TRUE(parseArmatureDefinition(kDefinition, "walker.xml", definition_, error)) << error;
  }
  void advance(ArmatureAnimator& a, int frames) {
    for (int i = 0; i < frames; ++i) {
      a.advance();
    }
  }
  ArmatureDefinition definition_;
};

TEST_F(ArmatureAnimatorTest, RestPoseAndChildTransforms) {
  ArmatureAnimator animator(definition_);
  EXPECT_EQ(animator.currentAnimationName(), "");
  const BoneState& arm = animator.bones()[1];
  // The arm sits 5 to the right of a body raised by 10, turned 90 degrees clockwise.
  EXPECT_FLOAT_EQ(arm.world.tx, 5);
  EXPECT_FLOAT_EQ(arm.world.ty, 10);
  EXPECT_NEAR(arm.world.a, 0, 1e-6);
  EXPECT_NEAR(arm.world.b, -1, 1e-6) << "clockwise: the x axis turns to point down";
}

// Body x runs from 0 to 20 in 10 armature frames, 2 per frame, so frame 2 gives 4. After 20 calls
// the position is 10, which equals the duration and counts as frame 0, so x reads 0 and not the
// last key's 20.
TEST_F(ArmatureAnimatorTest, LoopsAtTheArmatureFrameRateAndSwitchesPictures) {
  ArmatureAnimator animator(definition_);
  ASSERT_TRUE(animator.play("run", 0, AnimationLoop::AsDefined));
  EXPECT_EQ(animator.currentAnimationName(), "run");
  advance(animator, 4);  // 2 armature frames
  EXPECT_FLOAT_EQ(animator.currentFrame(), 2);
  EXPECT_FLOAT_EQ(animator.bones()[0].local.x, 4);
  EXPECT_EQ(animator.bones()[1].display, "arm.png");
  advance(animator, 6);  // frame 5
  EXPECT_EQ(animator.bones()[1].display, "arm2.png");
  EXPECT_FALSE(animator.bones()[1].visible);
  advance(animator, 10);  // wraps to frame 0
  EXPECT_FLOAT_EQ(animator.currentFrame(), 0);
  EXPECT_FLOAT_EQ(animator.bones()[0].local.x, 0);
  EXPECT_EQ(animator.bones()[1].display, "arm.png") << "the first key's picture is back after the wrap";
  EXPECT_TRUE(animator.bones()[1].visible);
  EXPECT_TRUE(animator.isPlaying());
}

TEST_F(ArmatureAnimatorTest, LoopSettingOverridesOrDefersToTheAnimation) {
  const struct {
    const char* animation;
    AnimationLoop loop;
    bool finishes;
  } cases[] = {
      {"run", AnimationLoop::AsDefined, false},  {"run", AnimationLoop::Once, true},
      {"death1", AnimationLoop::AsDefined, true}, {"death1", AnimationLoop::Loop, false},
  };
  for (const auto& c : cases) {
    ArmatureAnimator animator(definition_);
    ASSERT_TRUE(animator.play(c.animation, 0, c.loop));
    // 40 calls are 20 armature frames, twice the length of run and five times that of death1, so
    // an animation that can finish has done so.
    advance(animator, 40);
    EXPECT_EQ(animator.isFinished(), c.finishes) << c.animation << " " << static_cast<int>(c.loop);
    EXPECT_EQ(animator.currentAnimationName(), c.animation);
  }
  ArmatureAnimator once(definition_);
  once.play("death1", 0);
  advance(once, 100);
  EXPECT_FLOAT_EQ(once.currentFrame(), 4) << "a finished animation holds its last frame";
  EXPECT_FLOAT_EQ(once.bones()[0].local.y, 0);
}

// The key at frame 0 has step ease, so y stays 10 right up to frame 3.5 and drops to 0 only when
// the eighth call reaches frame 4; a linear blend would already read 1.25.
TEST_F(ArmatureAnimatorTest, StepEaseHoldsUntilTheNextKey) {
  ArmatureAnimator animator(definition_);
  animator.play("death1", 0);
  advance(animator, 7);  // frame 3.5
  EXPECT_FLOAT_EQ(animator.bones()[0].local.y, 10);
  animator.advance();
  EXPECT_FLOAT_EQ(animator.bones()[0].local.y, 0);
}

TEST_F(ArmatureAnimatorTest, TransitionBlendsFromTheCurrentPose) {
  ArmatureAnimator animator(definition_);
  animator.play("run", 0);
  advance(animator, 10);  // x = 10
  ASSERT_FLOAT_EQ(animator.bones()[0].local.x, 10);
  // The transition is counted in game frames, not armature frames: two calls complete it. The
  // body's x goes from 10 to 0 because death1's keys give no x and so fall back to the rest pose.
  animator.play("death1", 2);
  EXPECT_FLOAT_EQ(animator.bones()[0].local.x, 10) << "nothing jumps when the transition starts";
  animator.advance();
  EXPECT_FLOAT_EQ(animator.bones()[0].local.x, 5) << "half-way after one of two frames";
  animator.advance();
  EXPECT_FLOAT_EQ(animator.bones()[0].local.x, 0);

  advance(animator, 10);  // death1 finished: body at y = 0
  animator.play("run");   // its own transition: 4 frames back to y = 10
  animator.advance();
  // A quarter of the way from 0 to 10. The target 10 is the rest y, as the body keys of run set
  // only x.
  EXPECT_FLOAT_EQ(animator.bones()[0].local.y, 2.5f);
  advance(animator, 3);
  EXPECT_FLOAT_EQ(animator.bones()[0].local.y, 10);
}

TEST_F(ArmatureAnimatorTest, SpeedScalePauseResumeAndStop) {
  ArmatureAnimator animator(definition_);
  animator.play("run", 0);
  animator.setSpeedScale(0.4f);
  advance(animator, 5);  // 5 * 0.4 * 30/60 = 1 frame
  EXPECT_NEAR(animator.currentFrame(), 1, 1e-5);
  animator.pause();
  advance(animator, 5);
  EXPECT_NEAR(animator.currentFrame(), 1, 1e-5);
  animator.resume();
  animator.setSpeedScale(2);
  // At scale 2 one call moves 2 * 30/60 = 1 frame, from 1 to 2, so the paused calls left no time
  // to catch up on.
  animator.advance();
  EXPECT_NEAR(animator.currentFrame(), 2, 1e-5);
  // Stopping keeps the frame and the animation name and only ends the playing state, unlike a
  // return to the rest pose.
  animator.stop();
  advance(animator, 5);
  EXPECT_NEAR(animator.currentFrame(), 2, 1e-5);
  EXPECT_FALSE(animator.isPlaying());
  EXPECT_EQ(animator.currentAnimationName(), "run");
  EXPECT_FALSE(animator.play("fly"));
  EXPECT_EQ(animator.currentAnimationName(), "run") << "an unknown name changes nothing";
}

}  // namespace
}  // namespace engine
