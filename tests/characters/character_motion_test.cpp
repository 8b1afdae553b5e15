// Character motion on small maps: gravity while standing and after a ledge,
// head contacts, landings, walls, knock-outs, the landed-on-top test and
// frame animations.
#include <gtest/gtest.h>

#include <vector>

#include "character_world.h"
#include "characters/armature_character.h"
#include "engine/resources/armature.h"
#include "engine/actions.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "probe_character.h"

namespace {

using characters_test::CharacterWorld;
using characters_test::MapText;
using characters_test::ProbeCharacter;
using engine::Rect;
using engine::Size;
using engine::Vec2;
namespace gid = characters_test::gid;

class CharacterMotionTest : public CharacterWorld {
protected:
    // A 40 x 40 walker on the layer at `feet`.
    ProbeCharacter* addWalker(const Vec2& feet, const Vec2& velocity, const Size& size = Size(40.f, 40.f)) {
        // The velocity is set after creation because a new character starts with one of its own,
        // (-1, 0). Nothing moves until a test steps the walker or runs frames.
        ProbeCharacter* c = ProbeCharacter::make(size);
        EXPECT_NE(c, nullptr);
        c->setPosition(feet);
        c->velocity = velocity;
        data->tileMapLayer->addChild(c);
        return c;
    }
};

TEST_F(CharacterMotionTest, StandingBuildsNoFallSpeedAndTouchesTheFloorEveryFrame) {
    ASSERT_NE(load(MapText(6, 4).ground(0, 5)), nullptr);
    // Tiles are 52 points square, so the top of the ground row is y = 52 and the walker starts
    // exactly on it.
    ProbeCharacter* c = addWalker(Vec2(130.f, 52.f), Vec2(0.f, 0.f));
    stepFrame(c, 10);
    EXPECT_EQ(c->bottoms, 1);  // the first frame only, while it still moved down
    EXPECT_EQ(c->touches, 10);
    // Exact zero is intended: gravity of -0.8 is applied on each frame, and any part of it left
    // over would build up and make a later step off a ledge start too fast.
    EXPECT_EQ(c->velocity.y, 0.f);
    EXPECT_EQ(c->position(), Vec2(130.f, 52.f));
    EXPECT_TRUE(c->onGround());
}

TEST_F(CharacterMotionTest, WalkingOffALedgeFallsFromMinus0_8UpToTheLimit) {
    ASSERT_NE(load(MapText(12, 12).ground(0, 1)), nullptr);
    // The ground ends at x = 104. The walker's left edge starts at 60 and advances 2 a frame, so
    // it clears the ledge after 22 frames, well under the limit of 40.
    ProbeCharacter* c = addWalker(Vec2(80.f, 52.f), Vec2(2.f, 0.f));
    int frames = 0;
    // The walker has not touched the floor before its first step, so the frame count forces the
    // loop to start.
    while (c->onGround() || frames == 0) {
        ASSERT_LT(frames, 40) << "never left the ledge";
        c->step();
        ++frames;
        if (c->onGround()) {
            ASSERT_EQ(c->velocity.y, 0.f) << "frame " << frames;
        }
    }
    // The frame that found no floor still moved level.
    EXPECT_EQ(c->velocity.y, 0.f);
    // The expected speed is built by repeated subtraction, as the fall itself goes, because
    // multiplying 0.8 by the frame number could round differently and fail the exact comparison.
    // The limit of -16 is reached after about 20 of the 30 frames, so both the ramp and the cap
    // are covered.
    float expected = 0.f;
    for (int i = 0; i < 30; ++i) {
        const float x = c->position().x;
        c->step();
        expected = expected - 0.8f < -16.f ? -16.f : expected - 0.8f;
        ASSERT_EQ(c->velocity.y, expected) << "falling frame " << i + 1;
        EXPECT_EQ(c->position().x, x + 2.f);
    }
    EXPECT_EQ(c->velocity.y, -16.f);
}

TEST_F(CharacterMotionTest, HeadStopsFlushUnderACeilingUnlessItOnlyGrazesTheCorner) {
    // Ceiling tile: column 2, row 1 of 4 rows: x 104..156, y 104..156. The
    // box rises 2 from a head 1 point under it.
    const struct {
        float width;
        float overlap;  // how far the box reaches under the tile, across
        bool stops;
    } cases[] = {
        {40.f, 1.9f, false},  // slips past the corner, 1.9 to the left
        {40.f, 2.5f, true},
        {40.f, 40.f, true},
        {80.f, 52.f, true},   // wider than the tile
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "width " << k.width << ", overlap " << k.overlap);
        // Each case loads a map of its own, so the state left by the previous one is cleared
        // first.
        resetLevelState();
        ASSERT_NE(load(MapText(6, 4).item(2, 1, gid::kSolid)), nullptr);
        // A narrow box is placed so that its right edge lies `overlap` points past the tile's left
        // edge at 104: for 1.9 the middle is 85.9 and the edge 105.9. The wide box is centred
        // under the tile at 130 and sticks out on both sides.
        const float startX = k.width >= 52.f ? 130.f : 104.f + k.overlap - k.width / 2.f;
        const float startY = 104.f - 40.f - 1.f;
        ProbeCharacter* c = addWalker(Vec2(startX, startY), Vec2(0.f, 2.f), Size(k.width, 40.f));
        // Without gravity the rise stays at exactly 2, which would carry the head from 103 to 105,
        // one point into the tile.
        c->acceleration = Vec2(0.f, 0.f);
        c->step();
        EXPECT_EQ(c->tops, k.stops ? 1 : 0);
        if (k.stops) {
            EXPECT_EQ(c->velocity.y, 0.f);
            EXPECT_EQ(c->position().y, 64.f);  // head flush under the tile
            EXPECT_EQ(c->position().x, startX);
        } else {
            // A grazing box keeps its speed and its full rise, and is pushed left by the overlap
            // until its right edge is at 104.
            EXPECT_EQ(c->velocity.y, 2.f);
            EXPECT_EQ(c->position().y, startY + 2.f);
            EXPECT_FLOAT_EQ(c->position().x, startX - k.overlap);
        }
    }
}

TEST_F(CharacterMotionTest, HiddenBlocksAreNotSeenByOrdinaryCharacters) {
    // A hidden block right above and one right below: an enemy's query does
    // not report them, so it falls through the lower one.
    ASSERT_NE(load(MapText(6, 6).item(2, 2, gid::kHiddenBlock).item(2, 4, gid::kHiddenBlock)), nullptr);
    // Row 4 of 6 covers y 52 to 104, so the feet start exactly on top of the lower block. An
    // ordinary solid tile there would hold the walker up.
    ProbeCharacter* c = addWalker(Vec2(130.f, 104.f), Vec2(0.f, 0.f));
    c->step();
    EXPECT_EQ(c->bottoms, 0);
    EXPECT_FALSE(c->onGround());
    EXPECT_EQ(c->position().y, 104.f - 0.8f);
}

TEST_F(CharacterMotionTest, FeetStandOnEveryTileTheyOverlap) {
    // Ground in columns 0 and 3 of 5 only; the tile at the map's origin is
    // ground like any other.
    const struct {
        // The middle of a box 40 wide, which covers x - 20 to x + 20. The ground spans 0 to 52 and
        // 156 to 208, so at 71 the box starts at 51 and still rests on column 0, while at 78 it
        // covers 58 to 98 and touches neither.
        float x;
        bool lands;
    } cases[] = {
        {20.f, true},    // over the origin tile only
        {40.f, true},    // middle over column 0, right edge over the gap
        {71.f, true},    // 1 point of the left edge over column 0
        {78.f, false},   // wholly over the gap
        {137.f, true},   // 1 point of the right edge over column 3
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "x " << k.x);
        resetLevelState();
        ASSERT_NE(load(MapText(5, 4).ground(0, 0).ground(3, 3)), nullptr);
        ProbeCharacter* c = addWalker(Vec2(k.x, 52.f), Vec2(0.f, 0.f));
        c->step();
        EXPECT_EQ(c->onGround(), k.lands);
        // Without support the first step already moves the walker down by one frame of gravity.
        EXPECT_EQ(c->position().y, k.lands ? 52.f : 52.f - 0.8f);
    }
}

TEST_F(CharacterMotionTest, WalkerStopsFlushAtAWallAndTurnsBack) {
    // Wall: column 1, row 2 of 4 (x 52..104, y 52..104).
    ASSERT_NE(load(MapText(6, 4).ground(0, 5).item(1, 2, gid::kSolid)), nullptr);
    ProbeCharacter* c = addWalker(Vec2(126.5f, 52.f), Vec2(-1.f, 0.f));
    c->acceleration = Vec2(0.f, 0.f);
    // The wall's right side is at 104, so the middle of the box can come no nearer than 124. The
    // third step would reach 123.5; it is stopped at 124 and the speed turns round in the same
    // frame. All positions are multiples of a half, which floats hold exactly.
    const float expectedX[] = {125.5f, 124.5f, 124.f, 125.f, 126.f};
    const float expectedVx[] = {-1.f, -1.f, 1.f, 1.f, 1.f};
    for (int i = 0; i < 5; ++i) {
        c->step();
        EXPECT_EQ(c->position().x, expectedX[i]) << "frame " << i + 1;
        EXPECT_EQ(c->velocity.x, expectedVx[i]) << "frame " << i + 1;
    }
    // Moving away from the wall while still flush with it must not count as a second contact.
    EXPECT_EQ(c->lefts, 1);
}

TEST_F(CharacterMotionTest, KnockOutHappensOnceFliesThroughTilesAndEndsAfterFourSeconds) {
    ASSERT_NE(load(MapText(6, 4).ground(0, 5)), nullptr);
    ProbeCharacter* c = addWalker(Vec2(130.f, 52.f), Vec2(-1.f, 0.f));
    // No step has run yet, so the standing state is set by hand before the blow.
    c->onGroundFlag = true;
    c->hit(Vec2(3.f, 0.f));
    // The second blow comes from the other side and has to be ignored: one sound, one running
    // action, and a velocity that still points right.
    c->hit(Vec2(-3.f, 0.f));
    EXPECT_TRUE(c->isHit);
    EXPECT_EQ(soundCount("Hit"), 1);
    EXPECT_EQ(c->numberOfRunningActions(), 1u);
    EXPECT_EQ(c->velocity, Vec2(8.f, 12.f));
    // The wide limits last only until the first knock-out step, which narrows them to (20, -16),
    // as checked below.
    EXPECT_EQ(c->speedLimit, Vec2(50.f, -160.f));
    EXPECT_EQ(c->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(c->onSolid());

    // Gravity is applied before the move, so the first step rises by 12 - 0.8 = 11.2 and not by
    // 12.
    c->hit_step();
    EXPECT_EQ(c->position(), Vec2(138.f, 52.f + 11.2f));
    EXPECT_EQ(c->speedLimit, Vec2(20.f, -16.f));
    // It falls through the floor: no tile is consulted.
    for (int i = 0; i < 60; ++i) c->hit_step();
    EXPECT_LT(c->position().y, 0.f);
    EXPECT_EQ(c->bottoms + c->touches, 0);

    // Four seconds are 240 frames. The 61 direct hit_step calls above move the body but do not
    // advance this timer. The spin of five full turns is already complete one frame before the
    // removal.
    frame(239);
    EXPECT_FALSE(c->toRemove);
    EXPECT_EQ(c->rotation(), 1800.f);
    frame();
    EXPECT_TRUE(c->toRemove);
}

TEST_F(CharacterMotionTest, DyingRemovesAfterOneSecond) {
    ASSERT_NE(load(MapText(4, 4)), nullptr);
    ProbeCharacter* c = addWalker(Vec2(100.f, 100.f), Vec2(-1.f, 0.f));
    c->letDying(StageType::Failed);
    EXPECT_TRUE(c->isDying);
    // One second is 60 frames, so the flag has to be still clear at 59 and set at the next.
    frame(59);
    EXPECT_FALSE(c->toRemove);
    frame();
    EXPECT_TRUE(c->toRemove);
}

TEST_F(CharacterMotionTest, StepOnTopNeedsFeetInsideTheBoxAndADownwardApproach) {
    ASSERT_NE(load(MapText(4, 4)), nullptr);
    // The body's box is 0 to 50 both ways and the other's feet are at 40 in most cases, so the
    // overlap is 10 tall and as wide as the other: 20 counts as wide, 4 as tall. A slow fall needs
    // the wide overlap, while at -10.5 the tall one is accepted too. Feet at -5 are below the box
    // and fail at any of these speeds.
    const struct {
        const char* name;
        float otherWidth;  // 20: overlap wider than tall; 4: taller than wide
        float feetY;       // inside the body (0..50) or below it
        float otherVy;
        float ownVy;
        bool hit;
        bool lift;
        float otherPendingVy;
        bool onTop;
    } cases[] = {
        {"fast fall, tall overlap", 4.f, 40.f, -10.5f, 0.f, false, false, 0.f, true},
        {"no relative speed", 20.f, 40.f, 0.f, 0.f, false, false, 0.f, false},
        {"slow fall, wide overlap", 20.f, 40.f, -1.f, 0.f, false, false, 0.f, true},
        {"slow fall, tall overlap", 4.f, 40.f, -1.f, 0.f, false, false, 0.f, false},
        {"feet below the body", 20.f, -5.f, -12.f, 0.f, false, false, 0.f, false},
        {"knocked out", 20.f, 40.f, -12.f, 0.f, true, false, 0.f, false},
        {"lift: rider standing still", 20.f, 40.f, 0.f, 1.f, false, true, -0.8f, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A local subclass lets the table switch the lift answer on for a single case.
        struct Body : ProbeCharacter {
            bool lift = false;
            bool isLift() override { return lift; }
        };
        // Built by hand because ProbeCharacter::make returns a plain probe, without the override.
        // After init, autorelease leaves the object to the pool, so the test does not delete it.
        auto* body = new Body();
        ASSERT_TRUE(body->init());
        body->autorelease();
        body->bodyRect = Rect(0.f, 0.f, 50.f, 50.f);
        body->velocity = Vec2(0.f, k.ownVy);
        body->isHit = k.hit;
        body->lift = k.lift;
        ProbeCharacter* other = ProbeCharacter::make(Size(k.otherWidth, 30.f));
        other->setPosition(25.f, k.feetY);
        other->velocity = Vec2(0.f, k.otherVy);
        // A rider at rest has zero velocity, and its downward pull of -0.8 is found only here. The
        // lift case depends on it.
        other->pendingVelocity = Vec2(0.f, k.otherPendingVy);
        EXPECT_EQ(body->stepOnTop(other), k.onTop);
    }
}

TEST_F(CharacterMotionTest, BeforeMeetLetsTheStarKnockOutEverythingButBullets) {
    ASSERT_NE(load(MapText(4, 4)), nullptr);
    Player* player = addPlayer(Vec2(60.f, 52.f));
    // The player's direction decides which way a victim flies; the speed of 3 itself is not passed
    // on, since the enemy ends up at 8.
    player->velocity = Vec2(3.f, 0.f);
    player->invincible();
    ProbeCharacter* enemy = ProbeCharacter::make(Size(40.f, 40.f));
    ProbeCharacter* bullet = ProbeCharacter::make(Size(20.f, 20.f));
    // The tag is all that sets this probe apart from the enemy, apart from its size, and it
    // exempts the bullet from the knock-out but not from the meeting.
    bullet->setTag(toTag(SpriteType::Bullet));
    ProbeCharacter* dying = ProbeCharacter::make(Size(40.f, 40.f));
    dying->isDying = true;
    for (ProbeCharacter* c : {enemy, bullet, dying}) c->beforeMeet();
    EXPECT_TRUE(enemy->isHit);
    EXPECT_EQ(enemy->velocity.x, 8.f);  // flung the player's way
    EXPECT_EQ(enemy->meets, 1);         // and still reacts this frame
    EXPECT_FALSE(bullet->isHit);
    EXPECT_EQ(bullet->meets, 1);
    // A character that is already dying is skipped altogether, so its own reaction does not run
    // either.
    EXPECT_EQ(dying->meets, 0);
}

TEST_F(CharacterMotionTest, CreationFromTheFrameCache) {
    const Vec2 anchor(0.5f, 0.f);
    // An unknown frame name gives null and must leave no entry in the character list.
    EXPECT_EQ(Character::createWithCache(SpriteType::Coin, "no_such_frame.png", Vec2(), anchor, Vec2()), nullptr);
    EXPECT_TRUE(data->characters.empty());

    // The last argument is an offset added to the position: (10, 20) + (26, 26) = (36, 46). This
    // variant leaves the character out of the shared list, whereas createWithCache enters it
    // there.
    Character* loose =
        Character::createWithCacheNotAdd(SpriteType::BlockA, "empty_tile.png", Vec2(10, 20), anchor, Vec2(26, 26));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->tag(), toTag(SpriteType::BlockA));
    EXPECT_EQ(loose->position(), Vec2(36, 46));
    EXPECT_EQ(loose->anchor(), anchor);
    EXPECT_EQ(loose->contentSize(), Size(52, 52));
    EXPECT_TRUE(data->characters.empty());

    Character* listed = Character::createWithCache(SpriteType::Coin, "empty_tile.png", Vec2(), anchor, Vec2());
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(data->characters.contains(listed));
    // Initial state of every character.
    EXPECT_EQ(listed->velocity, Vec2(-1.f, 0.f));
    EXPECT_EQ(listed->acceleration, Vec2(0.f, -0.8f));
    EXPECT_EQ(listed->speedLimit, Vec2(5.f, -16.f));
    EXPECT_FALSE(listed->isActive);
}

TEST_F(CharacterMotionTest, PlayingTheRunningAnimationAgainDoesNotRestartIt) {
    ASSERT_NE(load(MapText(4, 4)), nullptr);
    Character* coin =
        Character::createWithCache(SpriteType::Coin, "gold/gold0001.png", Vec2(50, 50), Vec2(0.5f, 0.5f), Vec2());
    ASSERT_NE(coin, nullptr);
    data->tileMapLayer->addChild(coin);
    // At 60 frames a second, 0.1 s is 6 frames per picture. Eight frames reach the second picture,
    // but a restart after four would leave the animation only four frames in, still on the first.
    coin->addActionWithCache("live", "gold/gold", 6, 0.1f);  // 6 frames each
    coin->play("live");
    frame(4);
    coin->play("live");
    frame(4);
    // Eight steps into the loop: the second picture. A restart would show the
    // first.
    engine::SpriteSheetCache& cache = engine::SpriteSheetCache::instance();
    EXPECT_EQ(coin->frame(), cache.frame("gold/gold0002.png"));
    EXPECT_EQ(coin->currentAction, "live");
    EXPECT_EQ(coin->numberOfRunningActions(), 1u);

    // Playing once runs beside the loop instead of replacing it, so two actions are running and
    // the current name stays the same.
    coin->playOnce("live");
    EXPECT_EQ(coin->currentAction, "live");
    EXPECT_EQ(coin->numberOfRunningActions(), 2u);
    // The name is recorded even when no animation was registered under it.
    coin->play("never_registered");
    EXPECT_EQ(coin->currentAction, "never_registered");
}

// A walker drawn with the shipped "normal1" armature.
class ArmatureWalker : public ArmatureCharacter {
public:
    engine::Size getContentSizeMy() override { return engine::Size(58.f, 40.f); }
    int getTagMy() override { return toTag(SpriteType::Normal1); }
    // Half of the 58-point width, which matches the walker's anchor in the middle of its bottom
    // edge.
    engine::Vec2 getArmatureOffsetMy() override { return engine::Vec2(29.f, 0.f); }
    std::string getArmatureNameMy() override { return "normal1"; }
    std::string getInitActionMy() override { return "run"; }
};

TEST_F(CharacterMotionTest, ArmatureCharacterIsBuiltFromItsGettersAndLandsOnItsFeet) {
    ASSERT_NE(load(MapText(6, 4).ground(0, 5)), nullptr);
    // Nothing is configured here: size, tag, armature, offset and first animation all come from
    // the getters during creation, which also enters the walker in the character list.
    ArmatureWalker* walker = engine::makeAutoreleased<ArmatureWalker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->contentSize(), Size(58.f, 40.f));
    EXPECT_EQ(walker->tag(), toTag(SpriteType::Normal1));
    EXPECT_EQ(walker->anchor(), Vec2(0.5f, 0.f));
    EXPECT_TRUE(data->characters.contains(walker));
    ASSERT_NE(walker->armature, nullptr);
    EXPECT_EQ(walker->armature->parent(), walker);
    EXPECT_EQ(walker->armature->position(), Vec2(29.f, 0.f));
    EXPECT_EQ(walker->armature->localZOrder(), 3);
    EXPECT_EQ(walker->armature->speedScale(), 0.4f);
    EXPECT_EQ(walker->armature->currentAnimationName(), "run");

    // It starts 8 points above the floor. Falls of 0.8, 1.6, 2.4 and 3.2 add up to 8, so it lands
    // after about four of the 20 steps, drifting left at the starting speed of -1.
    walker->setPosition(130.f, 60.f);
    data->tileMapLayer->addChild(walker);
    for (int i = 0; i < 20; ++i) walker->step();
    EXPECT_TRUE(walker->onGround());
    EXPECT_EQ(walker->position().y, 52.f);
    EXPECT_EQ(walker->armature->scaleX(), 1.f);  // moving left: the art's own way
    // Only the speed is reversed; the next step has to mirror the armature, through a negative
    // horizontal scale.
    walker->velocity.x = 1.f;
    walker->step();
    EXPECT_EQ(walker->armature->scaleX(), -1.f);
}

}  // namespace
