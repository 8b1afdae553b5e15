// Platforms: the patrols in single precision, the drop lift's count, landing
// the player from above only, and bullets that cannot move them.
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/platforms/bridge.h"
#include "characters/platforms/drop_lift.h"
#include "characters/platforms/lift.h"
#include "characters/platforms/side_lift.h"
#include "enemy_world.h"

namespace {

using characters_test::cornerOf;
using characters_test::EnemyWorld;
using characters_test::MapText;
using engine::Rect;
using engine::Vec2;

// Steps the platforms frame by frame to check their paths, and has the player stand on them, rise
// through them or land on them. Lift and SideLift travel back and forth around a home position,
// while DropLift holds still until it has been stood on long enough. The fixture parks the player
// on the ground at the left edge of the map, so a test that needs contact moves the player itself.
// Step counts matter: one step more or less shifts the expected offsets and counters.
class PlatformTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        MapText map(16, 12);
        map.ground(0, 15);
        ASSERT_NE(load(map), nullptr);
        ASSERT_NE(addPlayer(Vec2(26.f, 52.f)), nullptr);
    }

    // The player's feet on the platform's top, a little right of its left edge.
    void standOn(Character* platform) {
        const Rect top = platform->boundingBox();
        // The feet go exactly on the top edge, since a drop lift does not count a player even one
        // point above it.
        data->player->setPosition(top.minX() + 30.f, top.maxY());
    }
};

TEST_F(PlatformTest, LiftPatrolsInSinglePrecisionAndTurnsOneStepPastTheRange) {
    const Vec2 corner = cornerOf(4, 6, 12);
    auto* lift = spawn<Lift>(SpriteType::Lift, corner);
    ASSERT_NE(lift, nullptr);
    const Vec2 home = corner + Vec2(0.f, 52.f);
    EXPECT_EQ(lift->homePosition, home);
    EXPECT_EQ(lift->position(), home);
    EXPECT_EQ(lift->anchor(), Vec2(0.f, 1.f));

    stepFrame(lift);
    EXPECT_FLOAT_EQ(lift->travelOffset, 1.4444444f) << "it starts moving up";
    // The step is 130 / 90, so in exact arithmetic step 90 would land on 130. Summed in floats it
    // ends just below, and step 91 is the one that passes the range, at about 131.444.
    stepFrame(lift, 89);
    EXPECT_LT(lift->travelOffset, 130.f) << "after 90 steps it has not passed the range";
    EXPECT_NEAR(lift->travelOffset, 129.9999f, 0.0001f);
    stepFrame(lift);
    const float top = lift->travelOffset;
    EXPECT_NEAR(top, 131.444f, 0.001f);
    EXPECT_EQ(lift->position(), home + Vec2(0.f, top));
    stepFrame(lift);
    EXPECT_EQ(lift->travelOffset, top - 1.4444444f) << "back down";

    float lowest = 0.f, highest = 0.f;
    // A full cycle takes about 364 steps, 182 each way, so 800 steps cover more than two. Both
    // extremes start at 0, so the lift has to reach the top again, without drifting, for the check
    // on highest to hold.
    for (int i = 0; i < 800; ++i) {
        stepFrame(lift);
        lowest = std::min(lowest, lift->travelOffset);
        highest = std::max(highest, lift->travelOffset);
        ASSERT_EQ(lift->position().x, home.x);
    }
    EXPECT_NEAR(highest, 131.444f, 0.001f);
    EXPECT_NEAR(lowest, -131.444f, 0.01f);
    // The velocity reads (-1, 0) although x never changed: the patrol moves the lift through
    // travelOffset, not through this field.
    EXPECT_EQ(lift->velocity, Vec2(-1.f, 0.f)) << "platforms never accelerate";
}

TEST_F(PlatformTest, SideLiftPatrolsAlongXStartingRight) {
    const Vec2 corner = cornerOf(5, 6, 12);
    auto* lift = spawn<SideLift>(SpriteType::SideLift, corner);
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->tag(), toTag(SpriteType::SideLift));
    const Vec2 home = corner + Vec2(0.f, 52.f);
    stepFrame(lift, 91);
    EXPECT_NEAR(lift->position().x - home.x, 131.444f, 0.001f);
    EXPECT_EQ(lift->position().y, home.y);
    stepFrame(lift);
    EXPECT_LT(lift->travelSpeed, 0.f);
}

TEST_F(PlatformTest, DropLiftFallsAfterThirtyConsecutiveStandingStepsAndForEver) {
    auto* lift = spawn<DropLift>(SpriteType::DropLift, cornerOf(6, 6, 12));
    ASSERT_NE(lift, nullptr);
    const Vec2 home = lift->position();

    standOn(lift);
    stepFrame(lift, 29);
    EXPECT_EQ(lift->standCount, 29);
    // One hop breaks the run of standing steps.
    data->player->setPosition(data->player->position() + Vec2(0.f, 20.f));
    stepFrame(lift);
    EXPECT_EQ(lift->standCount, 0);
    standOn(lift);
    // The second run of 29 shows that the hop really reset the count. Carried over, the total
    // would be 58, well past the 30 that release the lift.
    stepFrame(lift, 29);
    EXPECT_EQ(lift->standCount, 29);
    EXPECT_EQ(lift->position(), home);

    stepFrame(lift);
    EXPECT_EQ(lift->standCount, 30);
    EXPECT_EQ(lift->position(), home) << "the 30th standing step still holds";
    stepFrame(lift);
    EXPECT_EQ(lift->position(), home - Vec2(0.f, 6.f));
    data->player->setPosition(Vec2(26.f, 52.f));  // gone
    stepFrame(lift, 10);
    // One falling step before the player left and ten after make 11 steps of 6 points, or 66: once
    // released, the lift no longer needs anyone on it.
    EXPECT_EQ(lift->position(), home - Vec2(0.f, 66.f));
}

TEST_F(PlatformTest, StandingBesideOrAFewPointsAboveADropLiftDoesNotCount) {
    auto* lift = spawn<DropLift>(SpriteType::DropLift, cornerOf(6, 6, 12));
    ASSERT_NE(lift, nullptr);
    const Rect top = lift->boundingBox();
    for (const Vec2& feet : {Vec2(top.minX() + 30.f, top.maxY() + 1.f), Vec2(top.maxX() + 40.f, top.maxY())}) {
        data->player->setPosition(feet);
        // 40 steps are more than the 30 needed, so a position wrongly counted as standing would
        // also have set the lift falling by the box check at the end.
        stepFrame(lift, 40);
        EXPECT_EQ(lift->standCount, 0);
    }
    EXPECT_EQ(lift->boundingBox(), top);
}

TEST_F(PlatformTest, LiftLandsThePlayerOnlyWhenComingDownOntoIt) {
    auto* lift = spawn<Lift>(SpriteType::Lift, cornerOf(4, 6, 12));
    ASSERT_NE(lift, nullptr);
    Player* player = data->player;
    const Rect top = lift->boundingBox();

    // Jumping up through it from below: feet inside, rising.
    player->setPosition(top.minX() + 30.f, top.maxY() - 4.f);
    player->velocity = Vec2(0.f, 8.f);
    player->pendingVelocity = Vec2(0.f, 7.2f);
    // Repeated before each meet(), because the lift holds its own copy of the player's position,
    // velocity and box, which would otherwise still describe the previous arrangement.
    copyInPlayer(lift);
    lift->meet();
    EXPECT_EQ(player->position().y, top.maxY() - 4.f);
    EXPECT_EQ(player->velocity.y, 8.f);

    // Coming down onto it.
    player->velocity = Vec2(0.f, -6.f);
    player->pendingVelocity = Vec2(0.f, -6.f);
    copyInPlayer(lift);
    lift->meet();
    // The feet are lifted the 4 points to the top edge and the fall is stopped. The next
    // arrangement therefore has to set position and velocity afresh.
    EXPECT_EQ(player->position().y, top.maxY());
    EXPECT_EQ(player->velocity.y, 0.f);

    // Already standing on a tile: left alone.
    player->setPosition(top.minX() + 30.f, top.maxY() - 4.f);
    player->velocity = Vec2(0.f, -6.f);
    player->onGroundFlag = true;
    copyInPlayer(lift);
    lift->meet();
    EXPECT_EQ(player->position().y, top.maxY() - 4.f);
}

TEST_F(PlatformTest, BulletsDoNotMovePlatforms) {
    for (SpriteType kind : {SpriteType::Lift, SpriteType::SideLift, SpriteType::DropLift, SpriteType::Bridge}) {
        SCOPED_TRACE(toTag(kind));
        audio->clearRequests();
        // spawn() casts to Lift and fails on any other class, so this also requires the drop lift
        // and the bridge to derive from Lift.
        auto* platform = spawn<Lift>(kind, cornerOf(8, 6, 12));
        ASSERT_NE(platform, nullptr);
        const Vec2 at = platform->position();
        const Vec2 anchor = platform->anchor();
        platform->hit(Vec2(13.f, 0.f));
        platform->hit(Vec2(-13.f, 0.f));
        frame(30);
        EXPECT_FALSE(platform->isHit);
        EXPECT_EQ(platform->position(), at);
        EXPECT_EQ(platform->anchor(), anchor);
        EXPECT_EQ(platform->rotation(), 0.f);
        EXPECT_EQ(soundCount("Hit"), 0);
        EXPECT_TRUE(platform->isLift());
        EXPECT_FALSE(platform->canOnLift());
    }
}

}  // namespace
