// What each enemy does when the player lands on it, walks into it, shoots it
// or touches it with the star: one table over the thirteen classes.
#include <gtest/gtest.h>

#include <string>

#include "characters/enemies/fly.h"
#include "enemy_world.h"
#include "level/sp_info.h"

namespace {

using characters_test::cornerOf;
using characters_test::EnemyWorld;
using characters_test::MapText;
using engine::Vec2;

// Puts every enemy kind through four contacts with the player and compares the outcome with its
// table row. The fixture stands one enemy on a small map with the player some way off and records
// the hit points that wasHurt() later compares against. Each test arranges a contact, lets the
// enemy react through beforeMeet() or hit(), and reads the result from the enemy, the player, the
// spawn queue and the sound requests. Arranging comes first, because placeOnTop() and
// placeBeside() also copy the player's data into the enemy.
enum class Stomp { Kills, KnocksOut, TakesWings, Hurts, Nothing };

struct EnemyCase {
    const char* name;
    SpriteType kind;
    Stomp stomp;
    bool touchHurts;
    bool shotDown;  // bullets and the star knock it out
};

// The columns are independent: Prick hurts whoever lands on it and still falls to a bullet, while
// Ghost hurts the same way and ignores one.
const EnemyCase kEnemies[] = {
    {"Normal1", SpriteType::Normal1, Stomp::Kills, true, true},
    {"NormalAttack", SpriteType::NormalAttack, Stomp::Kills, true, true},
    {"NormalAttack2", SpriteType::NormalAttack2, Stomp::Kills, true, true},
    {"Prick", SpriteType::Prick, Stomp::Hurts, true, true},
    {"Ghost", SpriteType::Ghost, Stomp::Hurts, true, false},
    {"Fly", SpriteType::Fly, Stomp::TakesWings, true, true},
    {"Fly2", SpriteType::Fly2, Stomp::TakesWings, true, true},
    {"JumpWater", SpriteType::JumpWater, Stomp::KnocksOut, true, true},
    {"JumpFire", SpriteType::JumpFire, Stomp::Hurts, true, false},
    {"Mather", SpriteType::Mather, Stomp::KnocksOut, true, true},
    {"Sewer", SpriteType::Sewer, Stomp::Hurts, true, true},
    {"BatteryAttack", SpriteType::BatteryAttack, Stomp::Nothing, false, false},
    {"Sword", SpriteType::Sword, Stomp::Hurts, true, false},
};

class EnemyMeetTest : public EnemyWorld, public ::testing::WithParamInterface<EnemyCase> {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        MapText map(12, 8);
        map.ground(0, 11);
        ASSERT_NE(load(map), nullptr);
        ASSERT_NE(addPlayer(Vec2(500.f, 52.f)), nullptr);
        enemy = spawn<ArmatureCharacter>(GetParam().kind, cornerOf(4, 6, 8));
        ASSERT_NE(enemy, nullptr);
        hitPoints0 = hitPoints();
        // Cleared last, so that sounds requested during set-up stay out of the exact counts the
        // tests expect.
        audio->clearRequests();
    }

    bool wasHurt() { return hitPoints() < hitPoints0; }

    ArmatureCharacter* enemy = nullptr;
    int hitPoints0 = 0;
};

TEST_P(EnemyMeetTest, Stomp) {
    placeOnTop(enemy);
    ASSERT_TRUE(enemy->stepOnTop(data->player)) << "the arrangement is a landing on top";
    enemy->beforeMeet();
    const Player* player = data->player;
    // Read before any frame runs, so it shows what the meeting itself queued. The size test comes
    // first because [0] may be read only when the queue holds an element.
    const bool coin = data->pendingSpawns.size() == 1 &&
                      data->pendingSpawns[0]->spriteType == toTag(SpriteType::RisingCoin) &&
                      data->pendingSpawns[0]->position == enemy->position();
    switch (GetParam().stomp) {
        case Stomp::Kills:
            EXPECT_TRUE(enemy->isDying);
            EXPECT_FALSE(enemy->isHit) << "a killed enemy freezes where it is";
            EXPECT_TRUE(player->bounceRequested);
            EXPECT_TRUE(coin);
            EXPECT_EQ(enemy->armature->currentAnimationName(), "death1");
            EXPECT_EQ(enemy->armature->speedScale(), 5.f);
            EXPECT_EQ(soundCount("Step On"), 1);
            EXPECT_FALSE(wasHurt());
            frame(61);
            EXPECT_TRUE(enemy->toRemove) << "removed 1 s later";
            break;
        // The bounce, the coin and the removal match Kills; isHit and the expected sound tell the
        // two apart.
        case Stomp::KnocksOut:
            EXPECT_TRUE(enemy->isDying);
            EXPECT_TRUE(enemy->isHit) << "it spins away";
            EXPECT_TRUE(player->bounceRequested);
            EXPECT_TRUE(coin);
            EXPECT_EQ(soundCount("Hit"), 1);
            EXPECT_FALSE(wasHurt());
            frame(61);
            EXPECT_TRUE(enemy->toRemove) << "removed 1 s later";
            break;
        case Stomp::TakesWings:
            // The cast is unchecked, so a row may use TakesWings only if its kind makes a Fly or a
            // class derived from it.
            EXPECT_EQ(static_cast<Fly*>(enemy)->wingState, Fly::kFalling);
            EXPECT_TRUE(player->bounceRequested);
            EXPECT_FALSE(enemy->isDying);
            EXPECT_FALSE(wasHurt());
            break;
        case Stomp::Hurts:
            EXPECT_TRUE(wasHurt());
            EXPECT_FALSE(player->bounceRequested);
            EXPECT_FALSE(enemy->isDying);
            EXPECT_TRUE(data->pendingSpawns.empty());
            break;
        case Stomp::Nothing:
            EXPECT_FALSE(wasHurt());
            EXPECT_FALSE(player->bounceRequested);
            EXPECT_FALSE(enemy->isDying);
            EXPECT_TRUE(data->pendingSpawns.empty());
            break;
    }
}

TEST_P(EnemyMeetTest, WalkingIntoIt) {
    placeBeside(enemy);
    ASSERT_FALSE(enemy->stepOnTop(data->player));
    enemy->beforeMeet();
    EXPECT_EQ(wasHurt(), GetParam().touchHurts);
    EXPECT_EQ(soundCount("Hurt") == 1, GetParam().touchHurts);
    EXPECT_FALSE(enemy->isDying);
    EXPECT_FALSE(data->player->bounceRequested);
}

TEST_P(EnemyMeetTest, Bullet) {
    const Vec2 before = enemy->position();
    enemy->hit(Vec2(13.f, 0.f));
    EXPECT_EQ(enemy->isHit, GetParam().shotDown);
    EXPECT_EQ(soundCount("Hit"), GetParam().shotDown ? 1 : 0);
    // Position and rotation are compared exactly, so an enemy that ignores bullets may not even be
    // nudged or tilted by one.
    if (!GetParam().shotDown) {
        frame(10);
        EXPECT_EQ(enemy->position(), before);
        EXPECT_EQ(enemy->rotation(), 0.f);
    }
}

TEST_P(EnemyMeetTest, StarTouch) {
    data->player->isInvincible = true;
    data->player->isProtected = true;
    placeBeside(enemy);
    enemy->beforeMeet();
    // The star shares the bullet's column: Ghost is not knocked out here, and does not hurt
    // either, although its touchHurts is true.
    EXPECT_EQ(enemy->isHit, GetParam().shotDown);
    EXPECT_FALSE(wasHurt());
}

// Thirteen rows times four tests give 52 cases. A row's name becomes part of the test name, so it
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryEnemy, EnemyMeetTest, ::testing::ValuesIn(kEnemies),
                         [](const ::testing::TestParamInfo<EnemyCase>& info) { return std::string(info.param.name); });

}  // namespace
