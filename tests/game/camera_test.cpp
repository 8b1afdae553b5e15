// The camera, called directly with the frame loop held still, so each test
// decides where the player is before each call.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sprite.h"
#include "game_world.h"

namespace {

using engine::Vec2;
using game_test::flatLevel;
using game_test::GameWorld;

constexpr float kScreenWidth = 1136.f;
constexpr int kLevelTiles = 60;
constexpr float kLevelWidth = kLevelTiles * game_test::kTile;

class CameraTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_NE(play(flatLevel(kLevelTiles)), nullptr);
        scene->entered = false;  // the frame loop stands still; the test moves the camera
        hero = scene->player;
    }

    void standAt(float x, float y) {
        hero->setPosition(x, y);
        hero->onGroundFlag = true;
        hero->velocity = Vec2();
    }
    void flyAt(float x, float y, const Vec2& v) {
        hero->setPosition(x, y);
        hero->readyFallSolid();
        hero->velocity = v;
    }
    void follow(int calls = 1) {
        for (int i = 0; i < calls; ++i) scene->playerAtCenter();
    }

    Player* hero = nullptr;
};

TEST_F(CameraTest, StopsAtBothEndsOfTheLevel) {
    standAt(100.f, 52.f);
    scene->setPositionX(-300.f);
    follow(300);
    EXPECT_NEAR(scene->position().x, 0.f, 0.01f);

    standAt(kLevelWidth - 10.f, 52.f);
    float leftmost = 0.f;
    for (int i = 0; i < 400; ++i) {
        follow();
        leftmost = std::min(leftmost, scene->position().x);
    }
    EXPECT_GE(leftmost, -(kLevelWidth - kScreenWidth));
    EXPECT_NEAR(scene->position().x, -(kLevelWidth - kScreenWidth), 0.01f);
}

TEST_F(CameraTest, EasesATenthOfTheWayPerFrame) {
    standAt(1068.f, 52.f);  // centred at a layer x of -500
    scene->setPositionX(0.f);
    follow();
    EXPECT_FLOAT_EQ(scene->position().x, -50.f);
    follow();
    EXPECT_FLOAT_EQ(scene->position().x, -95.f);
}

TEST_F(CameraTest, DoesNotRiseInTheAirAndEasesUpOnLanding) {
    const float rest = scene->fgHeight;
    flyAt(300.f, 600.f, Vec2(0.f, 5.f));
    follow(30);
    EXPECT_EQ(scene->position().y, rest);

    standAt(300.f, 600.f);  // landed 288 above the headroom
    const float target = rest + 312.f - 600.f;
    follow();
    EXPECT_FLOAT_EQ(scene->position().y, rest + (target - rest) / 20.f);
    follow(400);
    EXPECT_NEAR(scene->position().y, target, 0.01f);

    standAt(300.f, 200.f);  // low in the level: back to the rest height
    follow(400);
    EXPECT_NEAR(scene->position().y, rest, 0.01f);
}

TEST_F(CameraTest, FollowsAFallPointForPointUntilTheRestHeight) {
    const float rest = scene->fgHeight;
    scene->setPositionY(rest - 200.f);
    flyAt(300.f, 290.f, Vec2(0.f, -10.f));  // 90 above the screen's bottom
    follow();
    EXPECT_FLOAT_EQ(scene->position().y, rest - 190.f);
    // Higher on the screen the layer holds still.
    flyAt(300.f, 400.f, Vec2(0.f, -10.f));
    follow();
    EXPECT_FLOAT_EQ(scene->position().y, rest - 190.f);
    // Once back at the rest height it stays there.
    scene->setPositionY(rest);
    flyAt(300.f, 50.f, Vec2(0.f, -10.f));
    follow();
    EXPECT_EQ(scene->position().y, rest);
}

TEST_F(CameraTest, HudAndLightStayPutOnTheScreen) {
    standAt(2000.f, 500.f);
    for (int i = 0; i < 50; ++i) {
        follow();
        const Vec2 layer = scene->position();
        EXPECT_EQ(scene->hud->position().x + layer.x, 0.f);
        EXPECT_EQ(scene->hud->position().y + layer.y, 0.f);
        ASSERT_NE(scene->lightSprite, nullptr);
        EXPECT_FLOAT_EQ(scene->lightSprite->position().x + layer.x, scene->lightPosition.x);
        EXPECT_FLOAT_EQ(scene->lightSprite->position().y + layer.y, scene->lightPosition.y);
    }
}

// Walking a long way right, then back: a copy that has gone off the screen on
// the left is moved behind the other one (the far background only while not
// walking left, the near one likewise), and walking left brings copies back
// from the right. The offset changes show from the next call on.
class CameraRecyclingTest : public CameraTest {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_NE(play(flatLevel(kWideLevelTiles)), nullptr);
        scene->entered = false;
        hero = scene->player;
    }

    // The two copies stand side by side, and the first is never off the
    // screen on the left by more than the motion of a frame or two.
    void expectCovered(engine::Sprite* const* copies, float width, float slack) {
        const float first = scene->position().x + copies[0]->position().x;
        const float second = scene->position().x + copies[1]->position().x;
        EXPECT_NEAR(second - first, width, 0.01f);
        EXPECT_GT(first, -width - slack);
        EXPECT_LE(first, slack);
    }

    static constexpr int kWideLevelTiles = 700;
};

TEST_F(CameraRecyclingTest, BackgroundCopiesAreRecycledBothWays) {
    engine::Sprite* const* far = scene->bg1Sprites;
    engine::Sprite* const* near = scene->bg2Sprites;
    ASSERT_NE(far[0], nullptr);
    ASSERT_NE(near[0], nullptr);
    const float farWidth = far[0]->contentSize().width;
    const float nearWidth = near[0]->contentSize().width;
    constexpr float kSpeed = 5.f;
    const float levelEnd = kWideLevelTiles * game_test::kTile - kScreenWidth;

    float x = 600.f;
    float farOffset = scene->bg1Offset, nearOffset = scene->bg2Offset;
    for (; x < levelEnd; x += kSpeed) {
        flyAt(x, 300.f, Vec2(kSpeed, 0.f));
        follow();
        // Going right, offsets only ever grow.
        EXPECT_GE(scene->bg1Offset, farOffset);
        EXPECT_GE(scene->bg2Offset, nearOffset);
        farOffset = scene->bg1Offset;
        nearOffset = scene->bg2Offset;
        expectCovered(far, farWidth, 2.f * kSpeed);
        expectCovered(near, nearWidth, 2.f * kSpeed);
    }
    EXPECT_GE(scene->bg1Offset, farWidth);
    EXPECT_GE(scene->bg2Offset, 10.f * nearWidth);

    for (; x > 600.f; x -= kSpeed) {
        flyAt(x, 300.f, Vec2(-kSpeed, 0.f));
        follow();
        EXPECT_LE(scene->bg1Offset, farOffset);
        EXPECT_LE(scene->bg2Offset, nearOffset);
        farOffset = scene->bg1Offset;
        nearOffset = scene->bg2Offset;
        expectCovered(near, nearWidth, 2.f * kSpeed);
    }
    EXPECT_LT(scene->bg2Offset, nearWidth);
}

}  // namespace
