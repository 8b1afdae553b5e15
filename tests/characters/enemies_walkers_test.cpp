// Walkers on small maps: the ledge-aware walker's pause, and a thrown walker
// taking up its walk again once it stands.
#include <gtest/gtest.h>

#include "characters/enemies/normal1.h"
#include "characters/enemies/normal_attack2.h"
#include "enemy_world.h"

namespace {

using characters_test::cornerOf;
using characters_test::EnemyWorld;
using characters_test::MapText;
using engine::Vec2;
namespace gid = characters_test::gid;

class WalkerTest : public EnemyWorld {
protected:
    // Steps until the walker stands on the ground (it is placed on it).
    void settle(Character* c) {
        for (int i = 0; i < 5 && !c->onGround(); ++i) stepFrame(c);
        ASSERT_TRUE(c->onGround());
    }
};

TEST_F(WalkerTest, NormalAttack2StandsStillTwentyStepsAtALedgeThenWalksBack) {
    // Ground only under columns 2..6: the left ledge is at x = 104.
    MapText map(9, 4);
    map.ground(2, 6);
    ASSERT_NE(load(map), nullptr);
    auto* walker = spawn<NormalAttack2>(SpriteType::NormalAttack2, cornerOf(4, 2, 4));
    ASSERT_NE(walker, nullptr);
    settle(walker);

    int steps = 0;
    while (walker->turnPause == 0) {
        ASSERT_LT(steps++, 200) << "never turned at the ledge";
        ASSERT_EQ(walker->velocity.x, -1.f);
        stepFrame(walker);
    }
    EXPECT_EQ(walker->turnPause, 20);
    EXPECT_EQ(walker->velocity.x, 1.f);
    EXPECT_LT(walker->nextRect.minX(), 104.f);
    EXPECT_GE(walker->nextRect.maxX(), 104.f);

    const Vec2 stop = walker->position();
    for (int i = 0; i < 20; ++i) {
        stepFrame(walker);
        ASSERT_EQ(walker->position(), stop) << "pause step " << i + 1;
        ASSERT_EQ(walker->velocity.y, 0.f) << "pause step " << i + 1;
        ASSERT_EQ(walker->turnPause, 19 - i);
    }
    stepFrame(walker);
    EXPECT_EQ(walker->position(), stop + Vec2(1.f, 0.f));
    EXPECT_TRUE(walker->onGround());
}

TEST_F(WalkerTest, NormalAttack2TurnsAtAWallWithoutPausing) {
    // A wall tile at column 1 standing on the ground.
    MapText map(9, 4);
    map.ground(0, 8).item(1, 2, gid::kSolid);
    ASSERT_NE(load(map), nullptr);
    auto* walker = spawn<NormalAttack2>(SpriteType::NormalAttack2, cornerOf(3, 2, 4));
    ASSERT_NE(walker, nullptr);
    settle(walker);

    int steps = 0;
    while (walker->velocity.x < 0.f) {
        ASSERT_LT(steps++, 200) << "never met the wall";
        stepFrame(walker);
        ASSERT_EQ(walker->turnPause, 0);
    }
    const float x = walker->position().x;
    stepFrame(walker);
    EXPECT_EQ(walker->position().x, x + 1.f);
    EXPECT_EQ(walker->turnPause, 0);
}

TEST_F(WalkerTest, ThrownNormal1FliesRightThenWalksLeftFromItsFirstStepOnTheGround) {
    MapText map(16, 8);
    map.ground(0, 15);
    ASSERT_NE(load(map), nullptr);
    // Where a Mather hovering two tiles up would drop it.
    auto* walker = spawn<Normal1>(SpriteType::Normal1, cornerOf(3, 4, 8), Vec2(10.f, 10.f));
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->velocity, Vec2(10.f, 10.f));

    int steps = 0;
    while (!walker->onGround()) {
        ASSERT_LT(steps++, 100) << "never landed";
        const float x = walker->position().x;
        stepFrame(walker);
        ASSERT_EQ(walker->position().x, x + 10.f) << "airborne step " << steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(walker->velocity.x, 10.f);  // the landing step itself keeps the throw

    for (int i = 0; i < 3; ++i) {
        const float x = walker->position().x;
        stepFrame(walker);
        EXPECT_EQ(walker->velocity.x, -1.f);
        EXPECT_EQ(walker->position().x, x - 1.f) << "step " << i + 1 << " on the ground";
    }
}

TEST_F(WalkerTest, Normal1WalkingRightAtOneKeepsItsWay) {
    MapText map(16, 4);
    map.ground(0, 15);
    ASSERT_NE(load(map), nullptr);
    auto* walker = spawn<Normal1>(SpriteType::Normal1, cornerOf(3, 2, 4));
    ASSERT_NE(walker, nullptr);
    settle(walker);
    walker->velocity.x = 1.f;  // as after turning at a wall
    stepFrame(walker, 3);
    EXPECT_EQ(walker->velocity.x, 1.f);
}

}  // namespace
