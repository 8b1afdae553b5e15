// Enemies and platforms inside the real frame loop: shots and the star on
// the enemies that cannot be hurt, the harmless cannon and its wait for the
// camera, the pipe plant's bones, spawn requests made before anything steps,
// riding platforms into walls and ceilings, fast falls onto thin platforms
// and a gem placed in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/bullet.h"
#include "characters/enemies/battery_attack.h"
#include "characters/enemies/fly.h"
#include "characters/enemies/ghost.h"
#include "characters/enemies/jump_fire.h"
#include "characters/enemies/sewer.h"
#include "characters/platforms/lift.h"
#include "engine/resources/armature.h"
#include "game/game_world.h"
#include "level/sp_info.h"

namespace {

using engine::Rect;
using engine::Vec2;
using game_test::flatLevel;
using game_test::MapText;
namespace gid = game_test::gid;
using game_test::GameWorld;

class EnemyFrameLoopTest : public GameWorld {
protected:
    // What the spawner makes for kind at the tile whose corner is `corner`.
    Character* spawn(SpriteType kind, const Vec2& corner, const Vec2& velocity = Vec2()) {
        const std::size_t before = data->characters.size();
        EXPECT_TRUE(data->tileMapLayer->createSpAtPos(kind, corner, velocity, Vec2()));
        if (data->characters.size() != before + 1) return nullptr;
        return data->characters[before];
    }

    // The middle of c's first collision bone, in level points.
    static Vec2 boneMiddle(Character* c) {
        engine::ArmatureBone* bone = c->armature ? c->armature->bone("c1") : nullptr;
        EXPECT_NE(bone, nullptr);
        if (!bone) return c->position();
        const Vec2 base = c->tag() == toTag(SpriteType::Sewer) ? c->armature->position() : Vec2();
        return c->position() + base + bone->displayBoundingBox().middle();
    }

    // Holds an enemy where it is, so that only a strike would move it.
    static void holdStill(Character* c) {
        c->acceleration = Vec2();
        c->velocity = Vec2();
        if (auto* ghost = dynamic_cast<Ghost*>(c)) ghost->orbitStep = 0.f;
    }

    int hitPoints() {
        data->initBloodNum();
        return data->bloodNum;
    }
};

struct StrikeCase {
    SpriteType kind;
    bool struck;         // bullets and the star knock it out
    bool bulletBounces;  // the bullet is knocked back by it
};

TEST_F(EnemyFrameLoopTest, BulletsHaveNoEffectOnTheEnemiesThatCannotBeHurt) {
    const StrikeCase cases[] = {
        {SpriteType::JumpFire, false, true}, {SpriteType::Ghost, false, false},
        {SpriteType::Sword, false, true},    {SpriteType::BatteryAttack, false, true},
        {SpriteType::Normal1, true, true},   {SpriteType::Mather, true, true},
    };
    for (const StrikeCase& k : cases) {
        SCOPED_TRACE(toTag(k.kind));
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        Character* enemy = spawn(k.kind, Vec2(520.f, 156.f));
        ASSERT_NE(enemy, nullptr);
        holdStill(enemy);
        enemy->active();
        frame();  // the ghost takes its place on the circle
        const Vec2 at = enemy->position();
        const Vec2 aim = boneMiddle(enemy);
        data->addSp(SpriteType::Bullet, aim - Vec2(26.f, 0.f), Vec2());
        frame(2);
        EXPECT_EQ(enemy->isHit, k.struck);
        if (!k.struck) {
            EXPECT_EQ(enemy->position(), at);
        }
        Bullet* bullet = nullptr;
        for (Character* c : data->characters)
            if (auto* b = dynamic_cast<Bullet*>(c)) bullet = b;
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->hitOnce, k.bulletBounces);
    }
}

TEST_F(EnemyFrameLoopTest, TheStarHasNoEffectOnTheEnemiesThatCannotBeHurt) {
    const StrikeCase cases[] = {
        {SpriteType::JumpFire, false, false}, {SpriteType::Ghost, false, false},
        {SpriteType::Sword, false, false},    {SpriteType::BatteryAttack, false, false},
        {SpriteType::Normal1, true, false},   {SpriteType::Prick, true, false},
    };
    for (const StrikeCase& k : cases) {
        SCOPED_TRACE(toTag(k.kind));
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        Character* enemy = spawn(k.kind, Vec2(520.f, 52.f));
        ASSERT_NE(enemy, nullptr);
        holdStill(enemy);
        enemy->active();
        scene->player->invincible();
        const int hitPoints0 = hitPoints();
        // Feet a little below the bone's middle: a touch, not a landing.
        for (int i = 0; i < 10; ++i) {
            const Vec2 bone = boneMiddle(enemy);
            scene->player->setPosition(bone.x, bone.y - 20.f);
            scene->player->velocity = Vec2();
            frame();
        }
        EXPECT_EQ(enemy->isHit, k.struck);
        EXPECT_EQ(hitPoints(), hitPoints0);
    }
}

// The player dropping onto each enemy as the frame loop sees it: the
// armatures' collision bones, the bodies and the landed-on-top test together.
TEST_F(EnemyFrameLoopTest, LandingOnAnEnemyStompsItOrHurts) {
    enum class Outcome { Killed, KnockedOut, LostWings, Hurt };
    const struct {
        SpriteType kind;
        bool inTheAir;
        Outcome outcome;
    } cases[] = {
        {SpriteType::Normal1, false, Outcome::Killed},       {SpriteType::NormalAttack, false, Outcome::Killed},
        {SpriteType::NormalAttack2, false, Outcome::Killed}, {SpriteType::Fly, true, Outcome::LostWings},
        {SpriteType::Fly2, true, Outcome::LostWings},        {SpriteType::JumpWater, true, Outcome::KnockedOut},
        {SpriteType::Mather, true, Outcome::KnockedOut},     {SpriteType::Prick, false, Outcome::Hurt},
        {SpriteType::Ghost, true, Outcome::Hurt},            {SpriteType::JumpFire, true, Outcome::Hurt},
        {SpriteType::Sewer, false, Outcome::Hurt},           {SpriteType::Sword, false, Outcome::Hurt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(toTag(k.kind));
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        Character* enemy = spawn(k.kind, Vec2(520.f, k.inTheAir ? 208.f : 52.f));
        ASSERT_NE(enemy, nullptr);
        if (k.inTheAir) holdStill(enemy);
        enemy->active();
        frame();
        unprotect();
        data->setBloodNum(3);
        const int hitPoints0 = hitPoints();
        Player* hero = scene->player;
        const Vec2 bone = boneMiddle(enemy);
        hero->setPosition(bone.x, enemy->position().y + 110.f);
        hero->velocity = Vec2(0.f, -6.f);
        bool bounced = false;
        for (int i = 0; i < 40 && !bounced && hitPoints() == hitPoints0; ++i) {
            hero->setPositionX(boneMiddle(enemy).x);
            frame();
            bounced = hero->velocity.y == 12.5f;
        }
        switch (k.outcome) {
            case Outcome::Killed:
                EXPECT_TRUE(bounced);
                EXPECT_TRUE(enemy->isDying);
                EXPECT_FALSE(enemy->isHit);
                break;
            case Outcome::KnockedOut:
                EXPECT_TRUE(bounced);
                EXPECT_TRUE(enemy->isHit);
                break;
            case Outcome::LostWings:
                EXPECT_TRUE(bounced);
                EXPECT_EQ(static_cast<Fly*>(enemy)->wingState, Fly::kFalling);
                break;
            case Outcome::Hurt:
                EXPECT_FALSE(bounced);
                EXPECT_FALSE(enemy->isDying);
                break;
        }
        EXPECT_EQ(hitPoints(), k.outcome == Outcome::Hurt ? hitPoints0 - 1 : hitPoints0);
    }
}

TEST_F(EnemyFrameLoopTest, StandingInsideACannonNeverHurts) {
    for (SpriteType kind : {SpriteType::BatteryAttack, SpriteType::Sword}) {
        SCOPED_TRACE(toTag(kind));
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        Character* hazard = spawn(kind, Vec2(520.f, 52.f));
        ASSERT_NE(hazard, nullptr);
        unprotect();
        const int hitPoints0 = hitPoints();
        for (int i = 0; i < 60; ++i) {
            scene->player->setPosition(hazard->position() + Vec2(0.f, 4.f));
            frame();
        }
        EXPECT_EQ(hitPoints(), kind == SpriteType::Sword ? hitPoints0 - 1 : hitPoints0);
    }
}

TEST_F(EnemyFrameLoopTest, SewerBonesFollowTheArmatureDownIntoThePipe) {
    ASSERT_NE(play(flatLevel()), nullptr);
    auto* sewer = dynamic_cast<Sewer*>(spawn(SpriteType::Sewer, Vec2(520.f, 52.f)));
    ASSERT_NE(sewer, nullptr);
    const Vec2 head = boneMiddle(sewer);
    const Rect up(head.x - 2.f, head.y - 2.f, 4.f, 4.f);
    const Rect down(head.x - 2.f, head.y - 106.f, 4.f, 4.f);
    EXPECT_TRUE(GameScene::ifCollideWithBones(sewer, up));
    EXPECT_FALSE(GameScene::ifCollideWithBones(sewer, down));
    frame(185);  // 3 s down, then waiting below, out of sight
    EXPECT_NEAR(sewer->armature->position().y, -104.f, 0.01f);
    EXPECT_FALSE(GameScene::ifCollideWithBones(sewer, up));
    EXPECT_TRUE(GameScene::ifCollideWithBones(sewer, down));
}

TEST_F(EnemyFrameLoopTest, RequestsOfOneFrameAreMadeInOrderBeforeAnythingSteps) {
    ASSERT_NE(play(flatLevel()), nullptr);
    const Vec2 a(500.f, 200.f), b(700.f, 300.f);
    data->addSp(SpriteType::Normal1, a, Vec2(10.f, 10.f));
    data->addSp(SpriteType::Fly, b, Vec2());
    const std::size_t before = data->characters.size();
    frame();
    ASSERT_EQ(data->characters.size(), before + 2);
    Character* walker = data->characters[before];
    Character* fly = data->characters[before + 1];
    EXPECT_EQ(walker->tag(), toTag(SpriteType::Normal1));
    EXPECT_EQ(fly->tag(), toTag(SpriteType::Fly));
    // Each was stepped once in the frame that made it.
    EXPECT_FLOAT_EQ(walker->position().x, a.x + 26.f + 10.f);
    EXPECT_FLOAT_EQ(fly->position().x, b.x + 26.f - 1.f);
    EXPECT_TRUE(data->pendingSpawns.empty());

    // A request made while stepping (the cannon fires at its first step)
    // is made next frame and stepped there too.
    auto* cannon = dynamic_cast<BatteryAttack*>(spawn(SpriteType::BatteryAttack, Vec2(900.f, 52.f)));
    ASSERT_NE(cannon, nullptr);
    frame();
    ASSERT_EQ(data->pendingSpawns.size(), 1u);
    frame();
    Character* shot = data->characters.back();
    ASSERT_EQ(shot->tag(), toTag(SpriteType::BatteryAttackBullet));
    EXPECT_EQ(shot->position().x, cannon->position().x - 130.f + 26.f - 2.f);
}

class RideTest : public EnemyFrameLoopTest {
protected:
    // A lift whose top is at liftTop, frozen or moving at `speed`, with the
    // hero standing on it.
    Lift* liftUnderThePlayer(SpriteType kind, float speed) {
        auto* lift = dynamic_cast<Lift*>(spawn(kind, Vec2(312.f, 156.f)));
        EXPECT_NE(lift, nullptr);
        if (!lift) return nullptr;
        lift->travelSpeed = speed;
        lift->active();
        scene->player->setPosition(lift->position().x + 80.f, lift->position().y);
        scene->player->velocity = Vec2();
        return lift;
    }
};

TEST_F(RideTest, AscendingLiftCarriesThePlayerEveryFrame) {
    ASSERT_NE(play(flatLevel()), nullptr);
    Lift* lift = liftUnderThePlayer(SpriteType::Lift, 1.4444444f);
    ASSERT_NE(lift, nullptr);
    frame();
    for (int i = 0; i < 40; ++i) {
        frame();
        ASSERT_TRUE(scene->player->onLiftFlag) << "frame " << i;
        ASSERT_EQ(scene->player->position().y, lift->boundingBox().maxY()) << "frame " << i;
    }
}

// Each frame the lift moves 1.44 down, away from the feet, after the player
// has stepped; its meet() lands the player on it again in the same frame, so
// no fall speed builds up and the player never leaves it.
TEST_F(RideTest, DescendingLiftMovesAwayAndCatchesThePlayerAgainEveryFrame) {
    ASSERT_NE(play(flatLevel()), nullptr);
    Lift* lift = liftUnderThePlayer(SpriteType::Lift, -1.4444444f);
    ASSERT_NE(lift, nullptr);
    frame();
    for (int i = 0; i < 40; ++i) {
        const float top = lift->boundingBox().maxY();
        frame();
        ASSERT_NEAR(lift->boundingBox().maxY(), top - 1.4444444f, 0.001f) << "frame " << i;
        ASSERT_EQ(scene->player->position().y, lift->boundingBox().maxY()) << "frame " << i;
        ASSERT_EQ(scene->player->velocity.y, 0.f) << "frame " << i;
        ASSERT_TRUE(scene->player->onLiftFlag) << "frame " << i;
    }
}

TEST_F(RideTest, JumpingUpThroughAPlatformLandsOnlyOnTheWayDown) {
    ASSERT_NE(play(flatLevel()), nullptr);
    // A drop lift one tile up, whose top the hero's jump passes.
    auto* lift = dynamic_cast<Lift*>(spawn(SpriteType::DropLift, Vec2(312.f, 52.f)));
    ASSERT_NE(lift, nullptr);
    const float top = lift->boundingBox().maxY();
    ASSERT_EQ(top, 104.f);
    Player* hero = scene->player;
    hero->setPosition(lift->position().x + 80.f, 52.f);
    frame();
    ASSERT_TRUE(hero->onGround());
    hero->velocity.y = 12.f;
    float highest = 0.f;
    bool landed = false;
    bool pastThePeak = false;
    for (int i = 0; i < 60 && !landed; ++i) {
        frame();
        highest = std::max(highest, hero->position().y);
        landed = hero->onLiftFlag;
        if (!pastThePeak) {
            ASSERT_FALSE(landed) << "no contact on the way up, frame " << i;
        }
        pastThePeak = hero->velocity.y <= 0.f;
    }
    EXPECT_GT(highest, top + 20.f);
    EXPECT_TRUE(landed);
    EXPECT_EQ(hero->position().y, top);
}

// The solid tile the box overlaps, as text; empty when none.
std::string overlappedTile(const Rect& box) {
    std::string found;
    DataStub::getInstance()->tileMapLayer->forEachSolidTileIn(box, false, [&](const Rect&, const Vec2& coord, int) {
        found = "tile (" + std::to_string(int(coord.x)) + ", " + std::to_string(int(coord.y)) + ")";
    });
    return found;
}

TEST_F(RideTest, CarriedRiderStopsAtWallsAndCeilingsLikeAnyMotion) {
    const struct {
        const char* name;
        SpriteType lift;
        int column, topRow, bottomRow;  // a block of solid tiles in the lift's path
        bool across;                    // the rider goes right; else up
        float stop;                     // the face it stops at, points
    } cases[] = {
        // A wall two tiles high in column 11 (x 572..624), right of the lift.
        {"side lift towards a wall", SpriteType::SideLift, 11, 6, 7, true, 572.f},
        // A ceiling over the lift in columns 7 and 8 (x 364..468), its
        // underside at 312, 14 points above the hero's head.
        {"rising lift under a ceiling", SpriteType::Lift, 7, 5, 5, false, 312.f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        MapText map = flatLevel();
        for (int row = k.topRow; row <= k.bottomRow; ++row) {
            map.item(k.column, row, gid::kSolid);
            if (!k.across) map.item(k.column + 1, row, gid::kSolid);
        }
        ASSERT_NE(play(map), nullptr);
        Lift* lift = liftUnderThePlayer(k.lift, 1.4444444f);
        ASSERT_NE(lift, nullptr);
        lift->travelRange = 400.f;
        Player* hero = scene->player;
        float furthest = 0.f;
        for (int i = 0; i < 200; ++i) {
            frame();
            const Rect box = hero->boundingBox();
            furthest = std::max(furthest, k.across ? box.maxX() : box.maxY());
            ASSERT_EQ(overlappedTile(box), "") << "frame " << i;
        }
        EXPECT_EQ(furthest, k.stop);
    }
}

TEST_F(RideTest, FallingAtTopSpeedLandsOnAPlatformThinnerThanAStep) {
    // A lift 26 points thick standing still, top at 208; a walker, or the
    // hero, comes down onto it at 16 a frame from heights that meet every
    // part of a step.
    for (bool hero : {false, true}) {
        for (float above : {0.5f, 4.f, 8.f, 10.f, 12.f, 15.5f, 16.f, 100.f}) {
            SCOPED_TRACE(testing::Message() << (hero ? "hero" : "walker") << " from " << above << " above the top");
            ASSERT_NE(play(flatLevel()), nullptr);
            auto* lift = dynamic_cast<Lift*>(spawn(SpriteType::Lift, Vec2(520.f, 156.f)));
            ASSERT_NE(lift, nullptr);
            lift->travelSpeed = 0.f;
            const float top = lift->boundingBox().maxY();
            ASSERT_EQ(lift->boundingBox().size.height, 26.f);
            Character* faller = hero ? scene->player : spawn(SpriteType::Normal1, Vec2(598.f, 0.f));
            ASSERT_NE(faller, nullptr);
            faller->setPosition(624.f, top + above);
            faller->velocity = Vec2(hero ? 0.f : -1.f, -16.f);
            faller->pendingVelocity = faller->velocity;
            for (int i = 0; i < 30; ++i) frame();
            EXPECT_EQ(faller->position().y, top);
            EXPECT_TRUE(faller->onLiftFlag);
        }
    }
}

TEST_F(EnemyFrameLoopTest, OffScreenCannonIsSilentUntilTheCameraComes) {
    ASSERT_NE(play(flatLevel(90)), nullptr);
    auto* cannon = dynamic_cast<BatteryAttack*>(spawn(SpriteType::BatteryAttack, Vec2(52.f * 60.f, 52.f)));
    ASSERT_NE(cannon, nullptr);
    auto shots = [&] {
        int n = 0;
        for (Character* c : data->characters) n += c->tag() == toTag(SpriteType::BatteryAttackBullet) ? 1 : 0;
        return n + static_cast<int>(data->pendingSpawns.size());
    };
    frame(600);
    EXPECT_FALSE(cannon->isActive);
    EXPECT_EQ(shots(), 0);
    // The hero walks up to it: the camera follows and wakes it.
    scene->player->setPosition(52.f * 50.f, 52.f);
    int waited = 0;
    while (!cannon->isActive && waited < 300) {
        frame();
        ++waited;
    }
    ASSERT_TRUE(cannon->isActive);
    EXPECT_EQ(shots(), 1) << "it fires at its first step";
}

TEST_F(EnemyFrameLoopTest, GemPlacedInTheAirStaysWhereItIs) {
    MapText map = flatLevel();
    map.infoTile(12, 4, gid::kGem);  // five tiles above the ground
    ASSERT_NE(play(map), nullptr);
    Character* gem = nullptr;
    for (Character* c : data->characters) {
        if (c->tag() == toTag(SpriteType::Gem)) gem = c;
    }
    ASSERT_NE(gem, nullptr);
    const Vec2 placed = gem->position();
    EXPECT_EQ(placed, Vec2(12.f * 52.f + 26.f, 7.f * 52.f));
    frame(600);
    EXPECT_TRUE(gem->isActive);
    EXPECT_EQ(gem->position(), placed);
    EXPECT_FALSE(gem->toRemove);
}

}  // namespace
