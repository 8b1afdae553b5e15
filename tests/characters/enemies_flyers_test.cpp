// Flyers: the hopping flyer's wings, its harmless drop after a stomp and its
// second life as a walker; the hovering flyer's patrol.
#include <gtest/gtest.h>

#include <vector>

#include "characters/enemies/fly.h"
#include "characters/enemies/fly2.h"
#include "enemy_world.h"
#include "level/sp_info.h"

namespace {

using characters_test::cornerOf;
using characters_test::EnemyWorld;
using characters_test::MapText;
using engine::Vec2;
namespace gid = characters_test::gid;

// The level is 12 by 8 tiles with ground in the bottom row, so whatever lands comes to rest at y
// 52. The hero waits at x 500, away from the flyers in column 3 (x 156 to 208), and meets one only
// where a test places it.
class FlyerTest : public EnemyWorld {
protected:
    // The base set-up must come first: it makes the scene to which load() and addPlayer() add
    // their nodes.
    void SetUp() override {
        EnemyWorld::SetUp();
        MapText map(12, 8);
        map.ground(0, 11);
        ASSERT_NE(load(map), nullptr);
        ASSERT_NE(addPlayer(Vec2(500.f, 52.f)), nullptr);
    }

    // The player touches c as the frame loop has it: the star first, then
    // the character's own reaction.
    void touch(Character* c) { c->beforeMeet(); }
};

TEST_F(FlyerTest, WingedFlyHopsAtEveryLanding) {
    auto* fly = spawn<Fly>(SpriteType::Fly, cornerOf(3, 5, 8));
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->acceleration.y, -0.3f);
    int steps = 0;
    while (!fly->onGround()) {
        ASSERT_LT(steps++, 100) << "never landed";
        stepFrame(fly);
    }
    // The landing step sets the hop speed but does not yet move by it, so the feet are still
    // exactly on the ground; the next step lifts them.
    EXPECT_EQ(fly->velocity.y, 10.f);
    EXPECT_EQ(fly->position().y, 52.f);
    stepFrame(fly);
    EXPECT_GT(fly->position().y, 52.f);
    EXPECT_EQ(fly->wingState, Fly::kWinged);
}

TEST_F(FlyerTest, StompedFlyDropsHarmlesslyAndOnlyAfterLandingHurtsOrDies) {
    auto* fly = spawn<Fly>(SpriteType::Fly, cornerOf(3, 3, 8));
    ASSERT_NE(fly, nullptr);
    // Gives the stomp an upward speed to cancel, so that the check for zero below means something.
    fly->velocity.y = 4.f;  // in mid-hop
    Player* player = data->player;
    const int hitPoints0 = hitPoints();

    placeOnTop(fly);
    touch(fly);
    EXPECT_EQ(fly->wingState, Fly::kFalling);
    EXPECT_TRUE(player->bounceRequested);
    EXPECT_EQ(fly->velocity.y, 0.f);
    EXPECT_EQ(fly->armature->currentAnimationName(), "run");
    EXPECT_FALSE(fly->isDying);
    EXPECT_EQ(soundCount("Step On"), 1);
    EXPECT_TRUE(data->pendingSpawns.empty()) << "losing its wings gives no coin";

    // Dropping: neither a touch nor a stomp does anything.
    int steps = 0;
    // The first stomp left bounceRequested set, so it is cleared in each round before the two
    // touches. Stepping comes last: the step that lands ends the loop, and no touch reaches the
    // flyer as a walker before the hit points are compared.
    while (!fly->onGround()) {
        ASSERT_LT(steps++, 100) << "never landed";
        player->bounceRequested = false;
        placeBeside(fly);
        touch(fly);
        placeOnTop(fly);
        touch(fly);
        ASSERT_FALSE(player->bounceRequested);
        ASSERT_FALSE(fly->isDying);
        stepFrame(fly);
    }
    EXPECT_EQ(hitPoints(), hitPoints0);
    EXPECT_EQ(soundCount("Hurt"), 0);
    EXPECT_EQ(fly->wingState, Fly::kWalking);
    EXPECT_EQ(fly->velocity.y, 0.f) << "wingless, it does not hop";

    // Hurting is tried before the stomp, because the stomp leaves the flyer dying.
    placeBeside(fly);
    touch(fly);
    EXPECT_EQ(hitPoints(), hitPoints0 - 1);
    EXPECT_EQ(soundCount("Hurt"), 1);

    placeOnTop(fly);
    touch(fly);
    EXPECT_TRUE(fly->isDying);
    EXPECT_TRUE(player->bounceRequested);
    ASSERT_EQ(data->pendingSpawns.size(), 1u);
    EXPECT_EQ(data->pendingSpawns[0]->spriteType, toTag(SpriteType::RisingCoin));
    EXPECT_EQ(fly->armature->currentAnimationName(), "death1");
}

TEST_F(FlyerTest, Fly2HoversTwoPointsAStepAndTurnsOneStepPastEachBound) {
    // A tile right above it: hovering ignores tiles.
    MapText map(12, 12);
    // The tile covers y 312 to 364. The flyer starts at y 208 and its feet rise to 310, so its
    // body reaches into the tile.
    map.ground(0, 11).item(3, 5, gid::kSolid);
    ASSERT_NE(load(map), nullptr);
    const Vec2 corner = cornerOf(3, 7, 12);
    auto* fly = spawn<Fly2>(SpriteType::Fly2, corner);
    ASSERT_NE(fly, nullptr);
    const Vec2 base = corner + Vec2(26.f, 0.f);
    EXPECT_EQ(fly->hoverBase, base);
    EXPECT_EQ(fly->position(), base);

    // 51 steps up to 102, 102 steps down to -102 and 51 back to 0 make one full patrol of 204
    // steps. Even whole numbers are exact in a float, so the comparisons can be exact too.
    std::vector<float> expected;
    for (float o = 2.f; o <= 102.f; o += 2.f) expected.push_back(o);
    for (float o = 100.f; o >= -102.f; o -= 2.f) expected.push_back(o);
    for (float o = -100.f; o <= 0.f; o += 2.f) expected.push_back(o);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        stepFrame(fly);
        ASSERT_EQ(fly->hoverOffset, expected[i]) << "step " << i + 1;
        ASSERT_EQ(fly->position(), base + Vec2(0.f, expected[i])) << "step " << i + 1;
    }
}

TEST_F(FlyerTest, StompedFly2FallsAndLandsAsAWalker) {
    auto* fly = spawn<Fly2>(SpriteType::Fly2, cornerOf(3, 4, 8));
    ASSERT_NE(fly, nullptr);
    // Ten steps of 2 bring it 20 above its base, so the stomp interrupts the patrol on its way up.
    stepFrame(fly, 10);
    placeOnTop(fly);
    touch(fly);
    ASSERT_EQ(fly->wingState, Fly::kFalling);
    const float y = fly->position().y;
    // A hovering step would change the height by 2; a drop of 0.3 shows that the fall starts from
    // rest.
    stepFrame(fly);
    EXPECT_EQ(fly->position().y, y - 0.3f) << "falls under the flyer's gravity";
    int steps = 0;
    while (!fly->onGround()) {
        ASSERT_LT(steps++, 200) << "never landed";
        stepFrame(fly);
    }
    EXPECT_EQ(fly->wingState, Fly::kWalking);
    EXPECT_EQ(fly->position().y, 52.f);
    const float x = fly->position().x;
    stepFrame(fly);
    EXPECT_EQ(fly->position().x, x - 1.f);
}

}  // namespace
