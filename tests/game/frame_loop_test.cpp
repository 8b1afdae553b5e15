// The frame loop on small levels: the order of its steps, the pick-ups, the
// hazards, bullets and the gate.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/bullet.h"
#include "characters/platforms/lift.h"
#include "engine/resources/armature.h"
#include "game_world.h"
#include "level/sp_info.h"
#include "screens/stage_type.h"

namespace {

using engine::Vec2;
using game_test::flatLevel;
using game_test::GameWorld;

class FrameLoopTest : public GameWorld {};

TEST_F(FrameLoopTest, FallingBelowTheLevelEndsTheFrameAtOnce) {
    ASSERT_NE(play(flatLevel()), nullptr);
    const Vec2 layerBefore = scene->position();
    scene->player->setPosition(300.f, -6.f);
    data->addSp(SpriteType::Coin, Vec2(400.f, 200.f), Vec2());
    const std::size_t charactersBefore = data->characters.size();
    frame();
    EXPECT_TRUE(scene->player->isDying);
    // Neither the spawns nor the camera ran in that frame.
    EXPECT_EQ(data->pendingSpawns.size(), 1u);
    EXPECT_EQ(data->characters.size(), charactersBefore);
    EXPECT_EQ(scene->position(), layerBefore);
    frame(30);
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::Failed));
}

TEST_F(FrameLoopTest, LeftWallPutsThePlayerBackButKeepsItsSpeed) {
    ASSERT_NE(play(flatLevel()), nullptr);
    Player* hero = scene->player;
    hero->setPosition(-3.f, 52.f);
    hero->velocity.x = -2.f;
    data->leftPressed = true;
    frame();
    // Put back at 0, then the player's own step moved it by its velocity.
    EXPECT_LT(hero->velocity.x, 0.f);
    EXPECT_FLOAT_EQ(hero->position().x, hero->velocity.x);
}

TEST_F(FrameLoopTest, RequestsAreCreatedInOrderInTheNextFrame) {
    ASSERT_NE(play(flatLevel()), nullptr);
    data->addSp(SpriteType::Coin, Vec2(1000.f, 300.f), Vec2());
    data->addSp(SpriteType::Clock, Vec2(1100.f, 300.f), Vec2());
    const std::size_t before = data->characters.size();
    frame();
    ASSERT_EQ(data->characters.size(), before + 2);
    EXPECT_EQ(data->characters[before]->tag(), toTag(SpriteType::Coin));
    EXPECT_EQ(data->characters[before + 1]->tag(), toTag(SpriteType::Clock));
    EXPECT_TRUE(data->pendingSpawns.empty());
}

TEST_F(FrameLoopTest, RequestsWaitWhileThePlayerDies) {
    ASSERT_NE(play(flatLevel()), nullptr);
    scene->player->letDying(StageType::Failed);
    data->addSp(SpriteType::Coin, Vec2(1000.f, 300.f), Vec2());
    frame(5);
    EXPECT_EQ(data->pendingSpawns.size(), 1u);
}

// The player picks up what overlaps it; coins count up to 100, which turns
// into full hit points.
TEST_F(FrameLoopTest, PickUpsChangeTheCounters) {
    const struct {
        SpriteType kind;
        int coinsBefore, bloodBefore;
        int coinsAfter, bloodAfter;
        const char* sound;
        int soundTimes;
        bool gainLife;
    } cases[] = {
        {SpriteType::Coin, 10, 2, 11, 2, "Coin", 1, false},
        {SpriteType::Coin, 99, 1, 0, 3, "Coin", 1, true},
        {SpriteType::RedCoin, 95, 1, 0, 3, "Coin", 1, true},
        {SpriteType::RedCoin, 50, 2, 60, 2, "Coin", 1, false},
        {SpriteType::Heart, 0, 2, 0, 3, "Gain Powerup", 1, false},
        {SpriteType::Heart, 0, 3, 0, 3, "Gain Powerup", 1, false},
        {SpriteType::LifeHeart, 0, 1, 0, 3, "Gain Life", 1, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << toTag(k.kind) << " coins " << k.coinsBefore);
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        data->setCoinNum(k.coinsBefore);
        data->setBloodNum(k.bloodBefore);
        Character* item = addCharacter(k.kind, scene->player->position() + Vec2(0.f, 40.f));
        audio->clearRequests();
        frame();
        EXPECT_TRUE(item->toRemove);
        EXPECT_EQ(data->coinNum, k.coinsAfter);
        EXPECT_EQ(data->bloodNum, k.bloodAfter);
        EXPECT_EQ(soundCount(k.sound), k.soundTimes);
        EXPECT_EQ(soundCount("Gain Life"), k.gainLife ? 1 : 0);
        EXPECT_EQ(data->settings().intValue("coin_num"), k.coinsAfter);
    }
}

TEST_F(FrameLoopTest, BulletPickUpStarAndClock) {
    ASSERT_NE(play(flatLevel()), nullptr);
    data->initBulletNum();
    const int bullets = data->bulletNum;
    const int timeLeft = data->timeLeft;
    const Vec2 at = scene->player->position() + Vec2(0.f, 40.f);
    addCharacter(SpriteType::BulletPickup, at);
    addCharacter(SpriteType::Star, at);
    addCharacter(SpriteType::Clock, at);
    frame();
    EXPECT_EQ(data->bulletNum, bullets + 1);
    EXPECT_TRUE(scene->player->isInvincible);
    EXPECT_EQ(data->timeLeft, timeLeft + 50);
}

TEST_F(FrameLoopTest, TakenGemShowsOnTheHudAndCountsForTheRun) {
    ASSERT_NE(play(flatLevel()), nullptr);
    Character* gem = addCharacter(SpriteType::Gem, scene->player->position() + Vec2(0.f, 40.f));
    gem->setName("gem2");
    frame();
    EXPECT_TRUE(data->gemPicked[1]);
    EXPECT_FALSE(data->gemPicked[0]);
    ASSERT_NE(scene->hud->gem2Sp, nullptr);
    EXPECT_TRUE(scene->hud->gem2Sp->isVisible());
}

TEST_F(FrameLoopTest, ArrowSignsTurnIntoFourCoins) {
    const struct {
        SpriteType kind;
        Vec2 first, last;  // offsets of the first and fourth coin
    } cases[] = {
        {SpriteType::ArrowRight, {26.f, -26.f}, {182.f, -26.f}},
        {SpriteType::ArrowUpRight, {26.f, 26.f}, {182.f, 182.f}},
        {SpriteType::ArrowDownRight, {26.f, -78.f}, {182.f, -234.f}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(toTag(k.kind));
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        const Vec2 at = scene->player->position() + Vec2(0.f, 40.f);
        Character* arrow = addCharacter(k.kind, at);
        frame();
        EXPECT_TRUE(arrow->toRemove);
        ASSERT_EQ(data->pendingSpawns.size(), 4u);
        EXPECT_EQ(data->pendingSpawns[0]->spriteType, toTag(SpriteType::Coin));
        EXPECT_EQ(data->pendingSpawns[0]->position, at + k.first);
        EXPECT_EQ(data->pendingSpawns[3]->position, at + k.last);
    }
}

// A character flagged in a frame is still drawn in it and gone from the next.
TEST_F(FrameLoopTest, TakenCoinIsRemovedOneFrameLate) {
    ASSERT_NE(play(flatLevel()), nullptr);
    Character* coin = addCharacter(SpriteType::Coin, scene->player->position() + Vec2(0.f, 40.f));
    engine::RefPtr<Character> keep(coin);
    frame();
    EXPECT_TRUE(coin->toRemove);
    EXPECT_TRUE(coin->isVisible());
    EXPECT_TRUE(data->characters.contains(coin));
    frame();
    EXPECT_FALSE(coin->isVisible());
    EXPECT_FALSE(data->characters.contains(coin));
    EXPECT_EQ(coin->parent(), data->tileMapLayer);
}

// A hazard hurts only when the overlap is more than a third of its width or
// height. The tile hangs 12 points into the top of the player's box, so only
// the width decides.
TEST_F(FrameLoopTest, HazardHurtsOnlyPastAThirdOfTheTile) {
    const struct {
        float overlapWidth;
        bool hurts;
    } cases[] = {{17.f, false}, {17.3f, false}, {18.f, true}, {40.f, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.overlapWidth);
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        unprotect();
        data->setBloodNum(3);
        const engine::Rect box = scene->player->boundingBox();
        // A 52 x 52 tile whose left edge is overlapWidth inside the box's right edge.
        const float left = box.maxX() - k.overlapWidth;
        const float bottom = box.maxY() - 12.f;
        Character* hazard = addCharacter(SpriteType::HarmfulTile, Vec2(left + 26.f, bottom + 26.f), "empty_tile.png");
        ASSERT_EQ(hazard->boundingBox().size, engine::Size(52.f, 52.f));
        frame();
        EXPECT_EQ(data->bloodNum, k.hurts ? 2 : 3);
        EXPECT_FALSE(hazard->toRemove);
    }
}

// Bullets pass through ghosts, gems, the bullet pick-up and power-ups and
// strike everything else that moves.
TEST_F(FrameLoopTest, BulletsStrikeOnlyWhatCanBeStruck) {
    const struct {
        SpriteType kind;
        bool struck;
    } cases[] = {
        {SpriteType::Ghost, false},  {SpriteType::Heart, false}, {SpriteType::LifeHeart, false},
        {SpriteType::Star, false},   {SpriteType::Clock, false}, {SpriteType::Gem, false},
        {SpriteType::Normal1, true}, {SpriteType::Prick, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(toTag(k.kind));
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        const Vec2 at(600.f, 300.f);
        Character* target = addCharacter(k.kind, at);
        // Weightless and still, so only a strike moves it.
        target->acceleration = Vec2();
        target->velocity = Vec2();
        data->addSp(SpriteType::Bullet, at - Vec2(26.f, 0.f), Vec2());
        frame(2);
        EXPECT_EQ(target->isHit, k.struck);
        ASSERT_FALSE(data->characters.empty());
        auto* bullet = dynamic_cast<Bullet*>(data->characters.back());
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->hitOnce, k.struck);
    }
}

TEST_F(FrameLoopTest, BulletsFarBeyondTheScreenAreRemoved) {
    const struct {
        float screenX;
        bool removed;
    } cases[] = {{-101.f, true}, {-99.f, false}, {1235.f, false}, {1237.f, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.screenX);
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        Bullet* bullet = Bullet::create();
        ASSERT_NE(bullet, nullptr);
        bullet->velocity = Vec2();  // so the position stays where the test puts it
        data->tileMapLayer->addChild(bullet);
        frame();  // the camera settles for this frame's start position
        bullet->setPosition(k.screenX - scene->position().x, 300.f);
        bullet->active();
        frame();
        EXPECT_EQ(bullet->toRemove, k.removed);
    }
}

TEST_F(FrameLoopTest, ReachingTheGateRemovesOnlyFastBulletsAndFinishesOnce) {
    ASSERT_NE(play(flatLevel()), nullptr);
    Bullet* fast = Bullet::create();
    Bullet* slow = Bullet::create();
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(slow, nullptr);
    fast->velocity = Vec2(13.f, 0.f);
    slow->velocity = Vec2(0.5f, 0.f);
    data->tileMapLayer->addChild(fast);
    data->tileMapLayer->addChild(slow);
    scene->player->setPosition(scene->levelEndX, 52.f);
    const Vec2 heroAt = scene->player->position();
    audio->clearRequests();
    frame();
    EXPECT_TRUE(scene->exiting);
    EXPECT_TRUE(fast->toRemove);
    EXPECT_FALSE(slow->toRemove);
    frame(5);
    EXPECT_EQ(soundCount("Reach Gate"), 1);
    EXPECT_EQ(scene->player->position(), heroAt);  // the hero no longer moves
}

// A platform placed in mid-air, well right of the hero's start.
Lift* addPlatform(TileMapLayer* layer, SpriteType kind, const Vec2& corner) {
    DataStub& data = *DataStub::getInstance();
    const std::size_t before = data.characters.size();
    EXPECT_TRUE(layer->createSpAtPos(kind, corner, Vec2(), Vec2()));
    if (data.characters.size() != before + 1) return nullptr;
    return dynamic_cast<Lift*>(data.characters.back());
}

// Whoever stands on a side lift moves with it: the frame loop hands the
// lift's speed to its riders' next step. Other platforms carry nobody
// sideways.
TEST_F(FrameLoopTest, SideLiftsCarryTheirRidersOthersDoNot) {
    const struct {
        SpriteType kind;
        bool carries;
    } cases[] = {{SpriteType::SideLift, true}, {SpriteType::Lift, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(toTag(k.kind));
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        Lift* lift = addPlatform(data->tileMapLayer, k.kind, Vec2(520.f, 260.f));
        ASSERT_NE(lift, nullptr);
        const engine::Rect top = lift->boundingBox();
        // A walker-like stand-in standing still on the middle of the lift.
        Character* rider = Character::createWithCache(SpriteType::Normal1, "gold/gold0001.png",
                                                      Vec2(top.midX(), top.maxY()), Vec2(0.5f, 0.f), Vec2());
        ASSERT_NE(rider, nullptr);
        data->tileMapLayer->addChild(rider);
        rider->velocity = Vec2();
        frame(3);  // landed
        ASSERT_TRUE(rider->onLiftFlag);
        const float speed = k.carries ? lift->travelSpeed : 0.f;
        EXPECT_FLOAT_EQ(rider->carryOffset.x, speed);
        const float riderX = rider->position().x;
        const float liftX = lift->position().x;
        frame(10);
        EXPECT_NEAR(rider->position().x - riderX, lift->position().x - liftX, 0.01f);
        EXPECT_NEAR(rider->position().x - riderX, 10.f * speed, 0.01f);
    }
}

TEST_F(FrameLoopTest, SideLiftCarriesThePlayer) {
    ASSERT_NE(play(flatLevel()), nullptr);
    Lift* lift = addPlatform(data->tileMapLayer, SpriteType::SideLift, Vec2(520.f, 260.f));
    ASSERT_NE(lift, nullptr);
    const engine::Rect top = lift->boundingBox();
    Player* hero = scene->player;
    hero->setPosition(top.midX(), top.maxY() + 2.f);
    hero->velocity = Vec2();
    frame(6);  // landed and settled (the first frames after landing bob)
    const float heroX = hero->position().x;
    const float liftX = lift->position().x;
    for (int i = 0; i < 10; ++i) {
        frame();
        EXPECT_TRUE(hero->onLiftFlag);
        EXPECT_FLOAT_EQ(hero->carryOffset.x, lift->travelSpeed);
    }
    EXPECT_NEAR(hero->position().x - heroX, lift->position().x - liftX, 0.01f);
    // Stepping off: no more carry.
    hero->setPosition(300.f, 52.f);
    frame(2);
    EXPECT_EQ(hero->carryOffset.x, 0.f);
    EXPECT_FALSE(hero->onLiftFlag);
}

// The bone boxes follow the character's facing: armature art faces left, so a
// character moving right has its boxes mirrored about its position.
TEST_F(FrameLoopTest, CollisionBonesFollowTheFacing) {
    ASSERT_NE(play(flatLevel()), nullptr);
    const std::size_t before = data->characters.size();
    ASSERT_TRUE(data->tileMapLayer->createSpAtPos(SpriteType::Normal1, Vec2(520.f, 52.f), Vec2(), Vec2()));
    ASSERT_EQ(data->characters.size(), before + 1);
    Character* walker = data->characters.back();
    ASSERT_NE(walker->armature, nullptr);
    engine::ArmatureBone* bone = walker->armature->bone("c1");
    ASSERT_NE(bone, nullptr);
    ASSERT_NE(bone->displayNode(), nullptr);
    const engine::Rect d = bone->displayBoundingBox();
    ASSERT_GT(d.size.width, 2.f);
    const Vec2 p = walker->position();
    auto dotAt = [](float x, float y) { return engine::Rect(x - 0.5f, y - 0.5f, 1.f, 1.f); };
    const float boneY = p.y + d.midY();

    walker->velocity.x = -1.f;
    EXPECT_TRUE(GameScene::ifCollideWithBones(walker, dotAt(p.x + d.midX(), boneY)));
    walker->velocity.x = 1.f;
    EXPECT_TRUE(GameScene::ifCollideWithBones(walker, dotAt(p.x - d.midX(), boneY)));
    EXPECT_FALSE(GameScene::ifCollideWithBones(walker, dotAt(p.x + 500.f, boneY)));
    if (std::fabs(d.midX()) > d.size.width / 2.f + 1.f) {
        // An off-centre bone is found on one side only.
        EXPECT_FALSE(GameScene::ifCollideWithBones(walker, dotAt(p.x + d.midX(), boneY)));
    }
    // A character without an armature never collides through its bones.
    Character* coin = addCharacter(SpriteType::Coin, p);
    EXPECT_FALSE(GameScene::ifCollideWithBones(coin, coin->boundingBox()));
}

}  // namespace
