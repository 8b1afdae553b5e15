// The enemies that do not walk: the hovering spawner and its wall pockets,
// the pipe plant's moving contact box, the cannon's rhythm, the two leapers
// and the ghost's circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "characters/enemies/battery_attack.h"
#include "characters/enemies/ghost.h"
#include "characters/enemies/jump_fire.h"
#include "characters/enemies/jump_water.h"
#include "characters/enemies/mather.h"
#include "characters/enemies/sewer.h"
#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/resources/tile_map.h"
#include "enemy_world.h"
#include "level/sp_info.h"

namespace {

using characters_test::cornerOf;
using characters_test::EnemyWorld;
using characters_test::MapText;
using engine::Rect;
using engine::Vec2;
namespace gid = characters_test::gid;

// The set-up adds no hero. Tests that need one to be somewhere write playerPosition, and where
// needed playerVelocity, straight into the enemy before stepping it, which fixes the distance the
// enemy reacts to.
class HazardTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        MapText map(16, 8);
        map.ground(0, 15);
        ASSERT_NE(load(map), nullptr);
    }

    // Takes a point in level points and fills the whole tile that contains it. It writes into the
    // layer loaded last, so it must follow load(), and the next load() starts again without the
    // tile.
    void putSolid(const Vec2& point) {
        TileMapLayer* layer = data->tileMapLayer;
        layer->itemsLayer->setTileGid(gid::kSolid, layer->tileCoordForPosition(point));
    }

    // The Normal1 requests queued so far.
    int walkerRequests() const {
        int n = 0;
        for (const SpInfo* r : data->pendingSpawns)
            if (r->spriteType == toTag(SpriteType::Normal1)) ++n;
        return n;
    }
};

// A drop is due every 180 steps. A solid tile above or beside the spawner suppresses the request,
// but the counter still returns to 0, so a blocked drop is skipped and not made up for later.
TEST_F(HazardTest, MatherInAWallPocketDropsNothingButItsCounterRestarts) {
    enum class Pocket { Open, TileAbove, TileBeside };
    for (Pocket pocket : {Pocket::Open, Pocket::TileAbove, Pocket::TileBeside}) {
        SCOPED_TRACE(static_cast<int>(pocket));
        // The request queue belongs to the shared DataStub and outlives a round, so leftovers
        // would spoil the count of the next one.
        data->pendingSpawns.clear();
        MapText map(16, 8);
        map.ground(0, 15);
        ASSERT_NE(load(map), nullptr);
        auto* mather = spawn<Mather>(SpriteType::Mather, cornerOf(6, 4, 8));
        ASSERT_NE(mather, nullptr);
        // Held still over the player's head, so it neither chases nor brakes.
        mather->velocity = Vec2();
        mather->playerPosition = mather->position();
        const Rect box = bodyOf(mather);
        // The filled tile is the one containing a point 24 above the middle of the box's top edge,
        // or 24 to the right of the box and 2 below its top. Either one alone makes isInTile()
        // true.
        if (pocket == Pocket::TileAbove) putSolid(Vec2(box.midX(), box.maxY() + 24.f));
        if (pocket == Pocket::TileBeside) putSolid(Vec2(box.maxX() + 24.f, box.maxY() - 2.f));
        EXPECT_EQ(mather->isInTile(), pocket != Pocket::Open);

        // One step short of the period: the counter stands at 179 and nothing has been requested
        // yet. The next step is the one that drops.
        stepFrame(mather, 179);
        EXPECT_EQ(mather->dropCounter, 179);
        EXPECT_EQ(walkerRequests(), 0);
        const Vec2 p = mather->position();
        stepFrame(mather);
        EXPECT_EQ(mather->dropCounter, 0);
        if (pocket == Pocket::Open) {
            ASSERT_EQ(data->pendingSpawns.size(), 1u);
            const SpInfo* request = data->pendingSpawns[0];
            EXPECT_EQ(request->spriteType, toTag(SpriteType::Normal1));
            EXPECT_EQ(request->position, p + Vec2(0.f, 52.f));
            EXPECT_EQ(request->velocity, Vec2(10.f, 10.f));
        } else {
            EXPECT_TRUE(data->pendingSpawns.empty());
        }
        // The queue was not emptied after the first drop, so the open case now counts two
        // requests, from steps 180 and 360.
        stepFrame(mather, 180);
        EXPECT_EQ(walkerRequests(), pocket == Pocket::Open ? 2 : 0) << "the next period is as long";
    }
}

TEST_F(HazardTest, MatherChasesAFarPlayerAndBrakesNearASlowOne) {
    auto* mather = spawn<Mather>(SpriteType::Mather, cornerOf(2, 3, 8));
    ASSERT_NE(mather, nullptr);
    const float y = mather->position().y;
    mather->playerPosition = mather->position() + Vec2(600.f, -100.f);
    stepFrame(mather);
    // After one step it still moves left although the player is to the right: the chase changes
    // the speed gradually and does not set it outright.
    EXPECT_FLOAT_EQ(mather->velocity.x, -0.7f);
    EXPECT_EQ(mather->speedLimit.x, 10.f);
    float fastest = 0.f;
    // The player is moved along before each step to stay 600 points ahead; otherwise the spawner
    // would catch up and the test would leave the chasing case.
    for (int i = 0; i < 60; ++i) {
        mather->playerPosition = mather->position() + Vec2(600.f, 0.f);
        stepFrame(mather);
        fastest = std::fmax(fastest, mather->velocity.x);
    }
    EXPECT_GT(fastest, 10.f);
    EXPECT_LT(fastest, 10.3f) << "the soft limit lets the crossing step through, no more";
    EXPECT_EQ(mather->position().y, y) << "it hovers";

    // Now right under a standing player: it brakes by 0.2 a step while faster than 3.
    mather->playerPosition = mather->position();
    mather->playerVelocity = Vec2();
    const float v = mather->velocity.x;
    stepFrame(mather);
    EXPECT_FLOAT_EQ(mather->velocity.x, v - 0.2f);
    // The spawner keeps drifting, so the player is put back under it before each step to keep it
    // in the braking case. At 0.2 a step the loop ends with a speed between 2.8 and 3.
    while (mather->velocity.x > 3.f) {
        mather->playerPosition = mather->position();
        stepFrame(mather);
    }
    const float coasting = mather->velocity.x;
    mather->playerPosition = mather->position();
    stepFrame(mather);
    EXPECT_EQ(mather->velocity.x, coasting) << "at 3 or less it coasts";
}

TEST_F(HazardTest, SewerContactBoxFollowsTheArmatureThroughItsCycle) {
    const Vec2 corner = cornerOf(4, 6, 8);
    auto* sewer = spawn<Sewer>(SpriteType::Sewer, corner);
    ASSERT_NE(sewer, nullptr);
    ASSERT_NE(sewer->armature, nullptr);
    EXPECT_EQ(sewer->position(), corner);
    EXPECT_EQ(sewer->contentSize(), engine::Size()) << "the reported size is not applied";

    // Seen only through the pipe's opening.
    auto* clip = dynamic_cast<engine::ClipNode*>(sewer->armature->parent());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->parent(), sewer);
    auto* opening = dynamic_cast<engine::ColorLayer*>(clip->stencil());
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening, sewer->stencil);
    EXPECT_EQ(opening->contentSize(), engine::Size(104.f, 156.f));

    // 52 is half the width of the 104-point opening, so the plant stands in the middle of the
    // pipe.
    EXPECT_EQ(sewer->armature->position(), Vec2(52.f, 0.f));
    engine::ArmatureBone* head = sewer->armature->bone("c1");
    ASSERT_NE(head, nullptr) << "the plant needs a collision bone";
    const Rect headInArmature = head->displayBoundingBox();
    // At 60 frames a second the plant sinks 104 points in frames 0 to 180, waits below until 480,
    // rises until 660 and stays up until 780, which is 13 s. Frame 870 is 90 into the second cycle
    // and so matches the first row.
    const struct {
        int frame;  // since creation
        float armatureY;
    } cycle[] = {
        {90, -52.f},    // half way down
        {180, -104.f},  // out of sight
        {450, -104.f},  // still waiting below
        {570, -52.f},   // half way up
        {660, 0.f},     // shown
        {780, 0.f},     // shown until the cycle restarts at 13 s
        {870, -52.f},
    };
    int at = 0;
    for (const auto& c : cycle) {
        SCOPED_TRACE(c.frame);
        // The table counts frames from creation while frame() advances by a number of frames, so
        // only the difference is run: 180 - 90 = 90 for the second row.
        frame(c.frame - at);
        sewer->step();  // does nothing; the armature moves by itself
        at = c.frame;
        const Vec2 armatureAt = sewer->armature->position();
        EXPECT_EQ(armatureAt.x, 52.f);
        EXPECT_NEAR(armatureAt.y, c.armatureY, 0.01f);
        EXPECT_EQ(sewer->position(), corner);
        // Both boxes the frame loop reads move with the armature, also while
        // it is below the opening and unseen: the picture box through the
        // armature's place in the character, the bones through their base.
        const Rect body = bodyOf(sewer);
        const Rect pose = sewer->armature->armatureBoundingBox();
        // Half way down, for example, corner.y is 52 and the armature is at -52, so the body's
        // lower edge equals that of the pose.
        EXPECT_NEAR(body.minY(), corner.y + armatureAt.y + pose.minY(), 0.01f);
        // The bone's box is in the armature's own coordinates, so it stays the same during the
        // cycle. Whoever wants it in level points has to add the armature's position as well as
        // the character's.
        EXPECT_EQ(head->displayBoundingBox(), headInArmature) << "the bone itself stays on the body";
    }
}

TEST_F(HazardTest, ShotSewerComesBackToThePipeMouthBeforeSpinning) {
    auto* sewer = spawn<Sewer>(SpriteType::Sewer, cornerOf(4, 6, 8));
    ASSERT_NE(sewer, nullptr);
    // 120 of the 180 sinking frames put the armature about 69 points down, so the reset has
    // something to undo. No frame runs after hit(), so the return to the mouth is immediate and
    // not an animation.
    frame(120);
    ASSERT_LT(sewer->armature->position().y, -1.f);
    sewer->hit(Vec2(13.f, 0.f));
    EXPECT_TRUE(sewer->isHit);
    EXPECT_EQ(sewer->armature->position(), Vec2(52.f, 0.f));
}

TEST_F(HazardTest, CannonFiresAtItsFirstStepThenEvery301Steps) {
    auto* cannon = spawn<BatteryAttack>(SpriteType::BatteryAttack, cornerOf(10, 6, 8));
    ASSERT_NE(cannon, nullptr);
    EXPECT_FALSE(cannon->armature->isPlaying());
    // The shot appears 130 points to the left of the cannon's position and 78 above it.
    const Vec2 muzzle = cannon->position() + Vec2(-130.f, 78.f);

    int fired = 0;
    // Shots fall on steps 1, 1 + 301 = 302 and 302 + 301 = 603. The queue is emptied after each
    // shot, so one waiting request means that this very step fired.
    for (int step = 1; step <= 603; ++step) {
        stepFrame(cannon);
        const bool shot = data->pendingSpawns.size() == 1;
        ASSERT_EQ(shot, step == 1 || step == 302 || step == 603) << "step " << step;
        if (shot) {
            ++fired;
            EXPECT_EQ(data->pendingSpawns[0]->spriteType, toTag(SpriteType::BatteryAttackBullet));
            EXPECT_EQ(data->pendingSpawns[0]->position, muzzle);
            EXPECT_EQ(data->pendingSpawns[0]->velocity, Vec2());
            EXPECT_EQ(cannon->armature->currentAnimationName(), "fire");
            data->pendingSpawns.clear();
        }
    }
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(cannon->position(), muzzle - Vec2(-130.f, 78.f)) << "it never moves";
}

TEST_F(HazardTest, JumpFireLeapsStraightUp312PointsEvery180Steps) {
    const Vec2 corner = cornerOf(5, 6, 8);
    auto* fire = spawn<JumpFire>(SpriteType::JumpFire, corner);
    ASSERT_NE(fire, nullptr);
    const Vec2 start = corner + Vec2(26.f, 0.f);
    EXPECT_EQ(fire->spawnPoint, start);
    EXPECT_EQ(fire->velocity, Vec2(0.f, 16.f));

    // The second leap shows that the restart at step 180 brings back both the place and the speed;
    // an error in either would carry over.
    for (int leap = 0; leap < 2; ++leap) {
        SCOPED_TRACE(leap);
        float highest = start.y;
        int peakStep = 0;
        for (int step = 1; step <= 180; ++step) {
            stepFrame(fire);
            ASSERT_EQ(fire->position().x, start.x);
            if (fire->position().y > highest) {
                highest = fire->position().y;
                peakStep = step;
            }
            if (step == 180) {
                EXPECT_EQ(fire->position(), start);
                EXPECT_EQ(fire->velocity, Vec2(0.f, 16.f));
            } else {
                ASSERT_NE(fire->position(), start) << "step " << step;
            }
        }
        // The figures fit a loss of 0.4 a step taken off before moving: 15.6 + 15.2 + ... + 0.4 is
        // 312 over 39 steps, and the 40th has speed 0. The strict comparison above keeps peakStep
        // at 39.
        EXPECT_NEAR(highest - start.y, 312.f, 0.01f);
        EXPECT_EQ(peakStep, 39) << "the 40th step adds nothing";
    }
}

TEST_F(HazardTest, JumpWaterLeapsAgainAndAgainFromItsOwnPlace) {
    // A wall two tiles to its left, which it passes through.
    MapText map(16, 8);
    // The wall covers x 364 to 416 and y 104 to 208. On step 10 the fish has come from x 494 to
    // 394 and is about 92 points above its start at y 52, so its path runs right through the wall.
    map.ground(0, 15).item(7, 5, gid::kSolid).item(7, 4, gid::kSolid);
    ASSERT_NE(load(map), nullptr);
    const Vec2 corner = cornerOf(9, 6, 8);
    auto* fish = spawn<JumpWater>(SpriteType::JumpWater, corner);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->spawnPoint, corner + Vec2(26.f, 0.f));
    EXPECT_EQ(fish->acceleration.y, -0.5f);
    // Up at 12 less 0.5 a step, it is back down at its spawn height after 47
    // steps, 470 points to the left.
    constexpr int kLeapSteps = 47;
    constexpr float kLeapWidth = 470.f;
    int leaps = 0;
    float furthest = 0.f;
    for (int step = 1; step <= 5 * 180; ++step) {
        const float x = fish->position().x;
        stepFrame(fish);
        furthest = std::max(furthest, fish->spawnPoint.x - fish->position().x);
        // The step number runs on over all five leaps, so this checks the first flight alone. Step
        // 47 is left out because on it the fish is put back at its spawn point, where it waits for
        // the rest of the 180 steps.
        if (step < kLeapSteps) {
            ASSERT_EQ(fish->position().x, x - 10.f) << "step " << step;
        }
        if (step % 180 == 0) {
            ++leaps;
            ASSERT_EQ(fish->position(), fish->spawnPoint) << "leap " << leaps;
            ASSERT_EQ(fish->velocity, Vec2(-10.f, 12.f));
            ASSERT_EQ(fish->leapCounter, 0);
        } else if (step % 180 >= kLeapSteps) {
            ASSERT_EQ(fish->position(), fish->spawnPoint) << "waiting, step " << step;
        }
    }
    EXPECT_EQ(leaps, 5);
    EXPECT_LE(furthest, kLeapWidth);
}

TEST_F(HazardTest, GhostCirclesItsSpawnPointThroughWallsFacingThePlayer) {
    const Vec2 corner = cornerOf(6, 4, 8);
    auto* ghost = spawn<Ghost>(SpriteType::Ghost, corner);
    ASSERT_NE(ghost, nullptr);
    const Vec2 centre = corner + Vec2(26.f, 0.f);
    EXPECT_EQ(ghost->orbitCenter, centre);
    EXPECT_EQ(ghost->position(), centre + Vec2(0.f, 156.f));

    // The circle spans x 182 to 494, so a player at x 1000 is to the right of the ghost all the
    // way round, and one at x 0 to the left.
    ghost->playerPosition = Vec2(1000.f, 0.f);
    float previousAngle = -1.f;
    // A step turns the ghost by 360 / 450 = 0.8 degrees. The loop stops at 449 because the next
    // step brings the angle back to 0, which would break the rule that it keeps growing. The
    // lowest part of the circle, down to y 0, passes through the ground.
    for (int step = 1; step <= 449; ++step) {
        stepFrame(ghost);
        const Vec2 d = ghost->position() - centre;
        ASSERT_NEAR(d.length(), 156.f, 0.01f) << "step " << step;
        float angle = std::atan2(d.y, d.x);
        // atan2 gives negative angles for the lower half of the circle; adding a full turn makes
        // them run on from the upper half, and keeps them all above the starting value of -1.
        if (angle < 0.f) angle += 6.2831853f;
        ASSERT_GT(angle, previousAngle) << "counter-clockwise, step " << step;
        previousAngle = angle;
    }
    EXPECT_EQ(ghost->armature->scaleX(), -1.f) << "faces right towards the player";
    stepFrame(ghost);
    EXPECT_EQ(ghost->orbitAngle, 0.f) << "a turn takes 450 steps";
    EXPECT_EQ(ghost->position(), centre + Vec2(156.f, 0.f));
    ghost->playerPosition = Vec2(0.f, 0.f);
    stepFrame(ghost);
    EXPECT_EQ(ghost->armature->scaleX(), 1.f);
}

}  // namespace
