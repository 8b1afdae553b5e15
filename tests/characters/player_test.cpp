// The hero on small maps: running, jumping, the air jump, facing and
// animations, walls, blocks struck from below, firing, damage, the star,
// death and revival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character_world.h"
#include "engine/resources/armature.h"
#include "engine/resources/tile_map.h"
#include "engine/time.h"

namespace {

using characters_test::CharacterWorld;
using characters_test::cornerOf;
using characters_test::MapText;
using engine::Rect;
using engine::Vec2;
namespace gid = characters_test::gid;

// Shared setup for the hero's tests. They call step() on the hero when its motion is being
// measured, and frame() when timed effects such as blinking, tinting or spinning have to advance.
class PlayerTest : public CharacterWorld {
protected:
    // The hero at rest on the ground of `map` at x.
    Player* standingPlayer(const MapText& map, float x) {
        // A map that fails to load yields nullptr, so callers check the result before they use the
        // hero.
        if (!load(map)) return nullptr;
        // One row of ground is 52 points high, so feet at y 52 stand exactly on its top.
        Player* p = addPlayer(Vec2(x, 52.f));
        p->velocity = Vec2(0.f, 0.f);
        // Contact with the ground is found by stepping, so one step at zero velocity comes before
        // onGround() is asked.
        p->step();
        // This has to be EXPECT: gtest's ASSERT macros return without a value and do not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(p->onGround());
        return p;
    }

    // Holds jump for up to `frames` frames, the HUD's keep before each step.
    void jumpFor(Player* p, int frames) {
        for (int i = 0; i < frames; ++i) {
            p->jumpKeep();
            p->step();
        }
    }

    // The vector is a copy, but its pointers still refer to the queued requests, so they must not
    // be deleted here.
    std::vector<SpInfo*> requests() const { return data->pendingSpawns.items(); }
};

// From 1 the speed needs 16 more steps of 0.25 to reach 5, on frame 17, and the last three of the
// 20 frames check the cap. Coasting from 5 at 0.125 a frame takes 40 frames, and the other five
// check that friction does not push the speed below zero.
TEST_F(PlayerTest, RunSpeedClimbsByQuartersToFiveAndFrictionTakesEighths) {
    Player* p = standingPlayer(MapText(60, 4).ground(0, 59), 100.f);
    ASSERT_NE(p, nullptr);
    data->rightPressed = true;
    float expected = 1.f;  // four times the push from standstill
    for (int i = 0; i < 20; ++i) {
        p->step();
        // Quarters and eighths are exact in binary floating point, so speeds can be compared with
        // == and need no tolerance.
        ASSERT_EQ(p->velocity.x, expected) << "frame " << i + 1;
        expected = expected + 0.25f > 5.f ? 5.f : expected + 0.25f;
    }
    data->rightPressed = false;
    for (int i = 0; i < 45; ++i) {
        p->step();
        // Here the expectation is lowered before the comparison, because the first coasting frame
        // already loses an eighth: it must show 4.875.
        expected = expected - 0.125f < 0.f ? 0.f : expected - 0.125f;
        ASSERT_EQ(p->velocity.x, expected) << "coasting frame " << i + 1;
    }
    EXPECT_EQ(p->velocity.x, 0.f);
}

TEST_F(PlayerTest, OppositeButtonBrakesThroughZeroAndRunsTheOtherWay) {
    // The hero starts near the middle of a map 3120 points wide, so neither edge interferes with
    // the braking or the run left.
    Player* p = standingPlayer(MapText(60, 4).ground(0, 59), 1500.f);
    ASSERT_NE(p, nullptr);
    p->velocity.x = 5.f;
    data->leftPressed = true;
    std::vector<float> seen;
    for (int i = 0; i < 40; ++i) {
        p->step();
        seen.push_back(p->velocity.x);
    }
    std::vector<float> expected;
    for (float v = 4.75f; v >= 0.f; v -= 0.25f) expected.push_back(v);  // 4.75 .. 0
    // Braking gives 20 values and the run left 17, so 3 of the 40 frames are filled up with -5.
    // From 0 the speed goes straight to -1, not to -0.25.
    for (float v = -1.f; v >= -5.f; v -= 0.25f) expected.push_back(v);  // the push from 0 is -1
    while (expected.size() < seen.size()) expected.push_back(-5.f);
    EXPECT_EQ(seen, expected);
}

// The limit is a speed of 1 in either direction: exactly 1 still gives 13 frames, while 1.25, the
// next speed a run reaches, gives 18.
TEST_F(PlayerTest, JumpKeepFramesDependOnSpeedAboveOne) {
    const struct {
        float vx;
        int keepFrames;
    } cases[] = {{0.f, 13}, {1.f, 13}, {-1.f, 13}, {1.25f, 18}, {-1.25f, 18}, {5.f, 18}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "vx " << k.vx);
        // Every case starts from a fresh level, so no held jump or old hero carries over from the
        // case before.
        resetLevelState();
        Player* p = standingPlayer(MapText(6, 4).ground(0, 5), 130.f);
        ASSERT_NE(p, nullptr);
        audio->clearRequests();
        // The speed is set after the settling step, and no step follows before the press. The
        // press therefore sees exactly this value, without friction.
        p->velocity.x = k.vx;
        data->jumpBtnPressedCommon();
        EXPECT_TRUE(data->jumpHeld);
        EXPECT_EQ(data->jumpKeepFrames, k.keepFrames);
        EXPECT_EQ(soundCount("Jump Small"), 1);
    }
}

TEST_F(PlayerTest, NoJumpInTheAirWithoutABounce) {
    // This map has no tiles, so the hero can't land and the refusal comes from being in the air.
    ASSERT_NE(load(MapText(6, 20)), nullptr);
    Player* p = addPlayer(Vec2(130.f, 600.f));
    p->velocity = Vec2(0.f, -3.f);
    p->step();
    data->jumpBtnPressedCommon();
    EXPECT_FALSE(data->jumpHeld);
    EXPECT_EQ(soundCount("Jump Small"), 0);
}

// What the frame loop does with a stomp's bounce request.
void applyBounce(Player* p) {
    // A failed ASSERT leaves just this helper and the calling test runs on, though it is still
    // reported as failed.
    ASSERT_TRUE(p->bounceRequested);
    p->velocity.y = player_tuning::kBounceSpeed;
    p->airJumpAllowed = true;
    p->bounceRequested = false;
}

TEST_F(PlayerTest, BounceGrantsOneAirJump) {
    ASSERT_NE(load(MapText(6, 20)), nullptr);
    Player* p = addPlayer(Vec2(130.f, 600.f));
    p->bounce();
    applyBounce(p);
    for (int i = 0; i < 5; ++i) p->step();
    data->jumpBtnPressedCommon();
    EXPECT_TRUE(data->jumpHeld);
    EXPECT_FALSE(p->airJumpAllowed);
    // The flag is cleared by hand so that the second press is judged alone; otherwise it would
    // still be true from the first.
    data->jumpHeld = false;
    data->jumpBtnPressedCommon();
    EXPECT_FALSE(data->jumpHeld);  // used up
}

// The permission outlasts the step in which the speed first drops below -2 and goes in the step
// after it. The loop checks it after each step, including the one that ends the loop.
TEST_F(PlayerTest, AirJumpIsLostOnceFallingFasterThanTwo) {
    ASSERT_NE(load(MapText(6, 30)), nullptr);
    Player* p = addPlayer(Vec2(130.f, 1400.f));
    p->bounce();
    applyBounce(p);
    int frames = 0;
    while (p->velocity.y >= -2.f) {
        // Stops the test after 40 steps if the hero never falls fast enough, instead of looping
        // forever.
        ASSERT_LT(frames++, 40);
        p->step();
        ASSERT_TRUE(p->airJumpAllowed) << "vy " << p->velocity.y;
    }
    // The fall faster than 2 is seen by the next step's facing update.
    p->step();
    EXPECT_FALSE(p->airJumpAllowed);
    data->jumpBtnPressedCommon();
    EXPECT_FALSE(data->jumpHeld);
}

TEST_F(PlayerTest, BothButtonsHeldRunRightButFaceLeft) {
    Player* p = standingPlayer(MapText(6, 4).ground(0, 5), 130.f);
    ASSERT_NE(p, nullptr);
    data->leftPressed = data->rightPressed = true;
    p->step();
    // Running and facing settle the conflict differently: the push to the right gives the
    // standstill speed of 1, while direction 0 and the mirrored skeleton show the hero looking
    // left.
    EXPECT_EQ(p->velocity.x, 1.f);
    EXPECT_EQ(p->getDirection(), 0);
    ASSERT_NE(p->heroSkeleton, nullptr);
    EXPECT_EQ(p->heroSkeleton->scaleX(), -1.f);
}

TEST_F(PlayerTest, AnimationFollowsTheMotion) {
    Player* p = standingPlayer(MapText(6, 8).ground(0, 5), 130.f);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->heroSkeleton, nullptr);
    EXPECT_EQ(p->heroSkeleton->currentAnimationName(), "stand");
    data->rightPressed = true;
    p->step();
    EXPECT_EQ(p->heroSkeleton->currentAnimationName(), "run");
    jumpFor(p, 2);
    EXPECT_EQ(p->heroSkeleton->currentAnimationName(), "jumpup");
    EXPECT_TRUE(p->jumpUpShown);
    while (p->velocity.y >= -2.f) p->step();
    // As with the air jump, the fall below -2 shows one step late, so the animation is read after
    // one more step.
    p->step();
    EXPECT_EQ(p->heroSkeleton->currentAnimationName(), "jumpdown");
    data->rightPressed = false;
    // Waits until the hero has landed and friction has stopped it, for at most 60 steps. If it
    // never comes to rest, the check for "stand" below fails.
    for (int i = 0; i < 60 && !(p->onGround() && p->velocity.x == 0.f); ++i) p->step();
    p->step();
    EXPECT_EQ(p->heroSkeleton->currentAnimationName(), "stand");
}

TEST_F(PlayerTest, StopsFlushAgainstAWallInsteadOfBouncing) {
    // Wall: column 5, row 2 (x 260..312).
    Player* p = standingPlayer(MapText(10, 4).ground(0, 9).item(5, 2, gid::kSolid), 200.f);
    ASSERT_NE(p, nullptr);
    p->velocity.x = 5.f;
    data->rightPressed = true;
    for (int i = 0; i < 30; ++i) {
        p->step();
        // A rebound would show as a negative speed in some frame, so the sign is checked on every
        // step and not just at the end.
        ASSERT_GE(p->velocity.x, 0.f) << "frame " << i + 1;
    }
    EXPECT_EQ(p->velocity.x, 0.f);
    // The box is 45 wide and positioned by its middle, so touching the wall at 260 puts the hero
    // at 237.5.
    EXPECT_EQ(p->position().x, 260.f - 22.5f);
}

TEST_F(PlayerTest, HiddenBlocksAreStruckOnlyFromBelow) {
    // A hidden block under the hero's feet and one beside it: it falls
    // through the first and walks through the second.
    ASSERT_NE(load(MapText(8, 6).ground(0, 7).item(2, 4, gid::kHiddenBlock).item(3, 4, gid::kHiddenBlock)), nullptr);
    // The first hidden block spans y 52..104, so the hero starts with its feet exactly on its top
    // and must sink to the ground at 52.
    Player* p = addPlayer(Vec2(130.f, 104.f));
    p->velocity = Vec2(0.f, 0.f);
    for (int i = 0; i < 30; ++i) p->step();
    EXPECT_EQ(p->position().y, 52.f);
    data->rightPressed = true;
    for (int i = 0; i < 40; ++i) p->step();
    // The second block ends at x 208. Beyond 230.5 the hero's left side has cleared it too, so the
    // hero went right through.
    EXPECT_GT(p->position().x, 208.f + 22.5f);
    EXPECT_EQ(p->position().y, 52.f);
    EXPECT_EQ(data->blocksByTile.size(), 2u);  // neither reacted
}

// One kind of block and the result of hitting it. The field breaks also selects the sound, "Break
// Block" or "Bump", and tells whether the held jump ends.
struct StrikeCase {
    const char* name;
    std::uint32_t block;
    std::uint32_t marker;    // in "Info" under the block, 0 for none
    SpriteType spawned;      // None: nothing requested
    Vec2 spawnOffset;        // from the block tile's bottom-left corner
    bool breaks;             // four pieces, tile removed
    std::uint32_t gidAfter;  // "Items" at the block's cell
};

class BlockStrikeTest : public PlayerTest, public testing::WithParamInterface<StrikeCase> {};

// Block at column 2, row 2 of 6 rows: x 104..156, y 156..208, companion at
// its centre (130, 182).
TEST_P(BlockStrikeTest, HeadStrikeFromBelow) {
    const StrikeCase& k = GetParam();
    MapText map(6, 6);
    map.ground(0, 5).item(2, 2, k.block).infoTile(2, 2, k.marker);
    Player* p = standingPlayer(map, 130.f);
    ASSERT_NE(p, nullptr);
    TileMapLayer* layer = data->tileMapLayer;
    const int index = layer->getTileIndex(2, 2);
    Character* companion = data->blocksByTile.find(index);
    ASSERT_NE(companion, nullptr);
    const Vec2 corner = cornerOf(2, 2, 6);
    Rect picture;
    // The picture is noted before the strike, because a breaking block loses its tile and the
    // pieces are later compared with this rectangle. It may stay empty for blocks that do not
    // break, which never use it.
    if (engine::Sprite* tile = layer->getTileSpAt(corner + Vec2(26.f, 26.f))) picture = tile->textureRect();
    audio->clearRequests();

    // jumpFor() does not press the button, so the flag is set by hand; the check below then shows
    // whether the strike cleared it.
    data->jumpHeld = true;
    // The head starts at 52 + 90 = 142, 14 points below the block. Stopping on the very step of
    // the strike keeps the zero speed and the touching position visible before gravity changes
    // them.
    for (int i = 0; i < 5 && data->blocksByTile.contains(index); ++i) jumpFor(p, 1);

    EXPECT_FALSE(data->blocksByTile.contains(index));
    EXPECT_EQ(companion->parent(), nullptr);
    EXPECT_EQ(p->velocity.y, 0.f);  // the head stopped under the block
    EXPECT_EQ(p->position().y + 90.f, 156.f);

    const std::vector<SpInfo*> spawned = requests();
    if (k.spawned == SpriteType::None) {
        EXPECT_TRUE(spawned.empty());
    } else {
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0]->spriteType, toTag(k.spawned));
        // The corner is (104, 156), so a heart is requested at (156, 208), the block's top right
        // corner, and a coin at the corner itself.
        EXPECT_EQ(spawned[0]->position, corner + k.spawnOffset);
    }
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(2, 2)), k.gidAfter);
    EXPECT_EQ(soundCount("Powerup Appears"), k.marker ? 1 : 0);
    EXPECT_EQ(soundCount("Bump"), k.breaks ? 0 : 1);
    EXPECT_EQ(soundCount("Break Block"), k.breaks ? 1 : 0);
    EXPECT_EQ(data->jumpHeld, !k.breaks);

    if (!k.breaks) {
        EXPECT_TRUE(data->brokenBricks.empty());
        EXPECT_EQ(layer->infoLayer->tileGidAt(Vec2(2, 2)), gid::kRevealed);
        return;
    }
    ASSERT_EQ(data->brokenBricks.size(), 4u);
    // The pieces are the quarters of a 52-point tile, with centres 13 or 39 from its corner.
    // Positions count upwards and picture cuts downwards, so the upper pieces at 39 have a cut of
    // 0.
    const struct {
        Vec2 position;
        Vec2 velocity;
        Vec2 cut;  // of the tile picture, pixels from its top-left
    } pieces[] = {
        {corner + Vec2(39, 39), Vec2(5, 12), Vec2(26, 0)},
        {corner + Vec2(13, 39), Vec2(-5, 12), Vec2(0, 0)},
        {corner + Vec2(39, 13), Vec2(5, 8), Vec2(26, 26)},
        {corner + Vec2(13, 13), Vec2(-5, 8), Vec2(0, 26)},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "piece " << i);
        BrokenBrick* piece = data->brokenBricks[i];
        EXPECT_EQ(piece->position(), pieces[i].position);
        EXPECT_EQ(piece->velocity, pieces[i].velocity);
        EXPECT_EQ(piece->textureRect(), Rect(picture.origin + pieces[i].cut, engine::Size(26, 26)));
        EXPECT_EQ(piece->anchor(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(piece->localZOrder(), 6);
        EXPECT_EQ(piece->parent(), layer);
        EXPECT_EQ(piece->numberOfRunningActions(), 1u);
    }
    frame(30);  // half a second of spin: right-hand pieces clockwise
    EXPECT_EQ(data->brokenBricks[0]->rotation(), 360.f);
    EXPECT_EQ(data->brokenBricks[1]->rotation(), -360.f);
}

// The last argument names each case after its name field, which must stay unique and free of
// spaces, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockStrikeTest,
    testing::Values(
        StrikeCase{"CoinBlock", gid::kCoinBlock, 0, SpriteType::RisingCoin, Vec2(0, 0), true, 0},
        StrikeCase{"BlockWithHeart", gid::kBlockA, gid::kHeart, SpriteType::Heart, Vec2(52, 52), true, 0},
        StrikeCase{"HiddenBlock", gid::kHiddenBlock, 0, SpriteType::None, Vec2(), false, gid::kRevealed},
        StrikeCase{"HiddenBlockWithHeart", gid::kHiddenBlock, gid::kHeart, SpriteType::Heart, Vec2(52, 52), false,
                   gid::kRevealed}),
    [](const testing::TestParamInfo<StrikeCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, SecondStrikeOnTheSameBlockOnlyStopsTheHead) {
    MapText map(6, 6);
    map.ground(0, 5).item(2, 2, gid::kHiddenBlock).infoTile(2, 2, gid::kHeart);
    Player* p = standingPlayer(map, 130.f);
    ASSERT_NE(p, nullptr);
    jumpFor(p, 3);
    ASSERT_EQ(requests().size(), 1u);
    // Gives the hero time to fall back, so that the second jump starts from the ground like the
    // first.
    for (int i = 0; i < 30; ++i) p->step();
    ASSERT_TRUE(p->onGround());
    audio->clearRequests();

    jumpFor(p, 3);
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(soundCount("Bump"), 0);
    EXPECT_EQ(soundCount("Powerup Appears"), 0);
    EXPECT_EQ(p->velocity.y, 0.f);
    // The struck block no longer reacts but stays solid: the head stops at 156 again.
    EXPECT_EQ(p->position().y + 90.f, 156.f);
}

TEST_F(PlayerTest, FiringSpendsBulletsUntilNoneAreLeft) {
    Player* p = standingPlayer(MapText(6, 4).ground(0, 5), 130.f);
    ASSERT_NE(p, nullptr);
    data->initBulletNum();
    ASSERT_EQ(data->bulletNum, 3);
    // The fourth shot finds no bullets, so it must add neither a request nor a sound, nor take the
    // count below zero.
    for (int i = 0; i < 4; ++i) p->fire();
    EXPECT_EQ(data->bulletNum, 0);
    EXPECT_EQ(data->settings().intValue("bullet_num"), 0);
    ASSERT_EQ(requests().size(), 3u);
    EXPECT_EQ(requests()[0]->spriteType, toTag(SpriteType::Bullet));
    // The request lies 26 points, half a tile, left of the hero. The spawner adds that half back,
    // which centres the bullet on the hero.
    EXPECT_EQ(requests()[0]->position, Vec2(130.f - 26.f, 52.f + 49.f));
    EXPECT_EQ(soundCount("Fireball"), 3);
}

TEST_F(PlayerTest, HurtBlinksForTwoSecondsAndIgnoresHitsMeanwhile) {
    Player* p = standingPlayer(MapText(6, 4).ground(0, 5), 130.f);
    ASSERT_NE(p, nullptr);
    data->setBloodNum(3);
    p->hurt();
    EXPECT_EQ(data->bloodNum, 2);
    EXPECT_EQ(data->settings().intValue("blood_num"), 2);
    EXPECT_EQ(soundCount("Hurt"), 1);
    frame(60);
    p->hurt();
    EXPECT_EQ(data->bloodNum, 2);
    // Frame 119 is still protected and frame 120 ends it. The ignored hit at frame 60 therefore
    // did not restart the two seconds.
    frame(59);
    EXPECT_TRUE(p->isProtected);
    frame();
    EXPECT_FALSE(p->isProtected);
    // Blinking toggles visibility, so the hero must be left visible at the end.
    EXPECT_TRUE(p->isVisible());
    p->hurt();
    EXPECT_EQ(data->bloodNum, 1);
}

TEST_F(PlayerTest, StarIgnoresDamageForTenSecondsOfRedFlashes) {
    Player* p = standingPlayer(MapText(6, 4).ground(0, 5), 130.f);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->heroSkeleton, nullptr);
    data->setBloodNum(3);
    p->invincible();
    p->invincible();  // a second star while the first runs changes nothing
    EXPECT_TRUE(p->isInvincible);
    EXPECT_TRUE(p->isProtected);
    // The length of one tint to red in frames, taken from the tuning constant so that the check
    // for full red follows it.
    const int flash = engine::secondsToSteps(player_tuning::kInvincibleTintSeconds);
    frame(flash);
    EXPECT_EQ(p->heroSkeleton->color(), (engine::Color3{255, 0, 0}));
    p->hurt();
    EXPECT_EQ(data->bloodNum, 3);
    // 600 frames, though a flash there and back rounds to 16 of them.
    constexpr int kStarFrames = 600;
    // Brings the total to 599 frames, so the single frame after it is the 600th.
    frame(kStarFrames - flash - 1);
    EXPECT_TRUE(p->isInvincible);
    frame();
    EXPECT_FALSE(p->isInvincible);
    EXPECT_FALSE(p->isProtected);
    EXPECT_EQ(p->heroSkeleton->color(), (engine::Color3{255, 255, 255}));
    p->hurt();
    EXPECT_EQ(data->bloodNum, 2);
}

TEST_F(PlayerTest, HurtProtectionEndingDuringTheStarDoesNotOpenAGap) {
    Player* p = standingPlayer(MapText(6, 4).ground(0, 5), 130.f);
    ASSERT_NE(p, nullptr);
    data->setBloodNum(3);
    p->hurt();
    frame(30);
    p->invincible();
    // Counted from the hit, this is frame 150: the blink ended at 120, while the star lasts until
    // 630. The end of the blink must not take away the star's protection.
    frame(120);  // the blink is over; the star is not
    ASSERT_TRUE(p->isInvincible);
    p->hurt();
    EXPECT_EQ(data->bloodNum, 2);
}

TEST_F(PlayerTest, LosingTheLastHitPointDiesAndShowsTheResultHalfASecondLater) {
    Player* p = standingPlayer(MapText(6, 4).ground(0, 5), 130.f);
    ASSERT_NE(p, nullptr);
    data->setBloodNum(1);
    p->velocity.x = 3.f;
    p->hurt();
    EXPECT_TRUE(p->isDying);
    EXPECT_EQ(p->velocity.x, 0.f);
    EXPECT_EQ(soundCount("Player Dies"), 1);
    EXPECT_EQ(soundCount("Hurt"), 0);
    EXPECT_EQ(data->bloodNum, data->bloodNumAfterDeath);  // at once
    EXPECT_EQ(p->heroSkeleton->currentAnimationName(), "dead");
    // The outcome checked below is Failed and not TimeUp, which proves that this second call
    // changed nothing.
    p->letDying(StageType::TimeUp);  // already dying: ignored
    frame(29);
    EXPECT_EQ(data->lastOutcome, -1);
    frame();
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::Failed));
}

TEST_F(PlayerTest, ReviveReturnsToTheLastGroundSampleProtected) {
    Player* p = standingPlayer(MapText(12, 4).ground(0, 11), 130.f);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 60; ++i) p->step();  // the 60th step samples
    EXPECT_EQ(p->revivePosition, Vec2(130.f, 52.f));
    // Moves the hero off the sampled spot, so that the return can be seen.
    p->setPosition(400.f, 300.f);
    data->timeLeft = 10;
    // Sets all these flags so that the check after revive() proves each one is cleared.
    data->rightPressed = data->leftPressed = data->firePressed = data->jumpHeld = data->paused = true;
    p->letDying(StageType::Failed);
    p->revive();
    EXPECT_FALSE(p->isDying);
    EXPECT_EQ(p->position(), Vec2(130.f, 52.f));
    // No step has run since revive(), so revive() itself must put the hero back on the ground.
    EXPECT_TRUE(p->onGround());
    EXPECT_EQ(data->timeLeft, data->hurryTime - 1);
    EXPECT_FALSE(data->rightPressed || data->leftPressed || data->firePressed || data->jumpHeld || data->paused);
    EXPECT_EQ(p->heroSkeleton->currentAnimationName(), "stand");
    EXPECT_TRUE(p->isProtected);
    frame(120);
    EXPECT_FALSE(p->isProtected);
}

}  // namespace
