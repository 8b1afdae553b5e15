// The player's bullets, the cannon's shots, the respawning bullet pick-up and
// brick debris.
#include <gtest/gtest.h>

#include "character_world.h"
#include "characters/battery_attack_bullet.h"
#include "characters/bullet.h"
#include "characters/unlimited_bullet_powerup.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/tile_map.h"

namespace {

using characters_test::CharacterWorld;
using characters_test::MapText;
using engine::Vec2;
namespace gid = characters_test::gid;

// Projectiles are created here directly and stepped by hand, apart from the last test, which goes
// through the layer's spawner. Spins and timed removal need frame() instead.
class ProjectileTest : public CharacterWorld {};

TEST_F(ProjectileTest, BulletFliesLevelTheWayThePlayerFaces) {
    const struct {
        int direction;
        float speed;
        float scaleX;
    } cases[] = {{1, 13.f, 1.f}, {0, -13.f, -1.f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << k.direction);
        resetLevelState();
        ASSERT_NE(load(MapText(20, 6).ground(0, 19)), nullptr);
        // The direction is set before the bullet is created, because the bullet's mirroring is
        // checked straight after create(), before its first step.
        addPlayer(Vec2(500.f, 52.f))->direction = k.direction;
        Bullet* bullet = Bullet::create();
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->tag(), toTag(SpriteType::Bullet));
        EXPECT_TRUE(data->characters.contains(bullet));
        EXPECT_EQ(bullet->scaleX(), k.scaleX);
        bullet->setPosition(500.f, 100.f);
        data->tileMapLayer->addChild(bullet);
        for (int i = 0; i < 5; ++i) bullet->step();
        EXPECT_EQ(bullet->velocity, Vec2(k.speed, 0.f));
        // Five steps of 13 cover 65 points, to 565 or 435. The height stays at 100, so gravity
        // does not act on a bullet.
        EXPECT_EQ(bullet->position(), Vec2(500.f + 5.f * k.speed, 100.f));
    }
}

TEST_F(ProjectileTest, BulletStrikingAWallSpinsBackOnlyOnce) {
    // Wall: column 4, row 4 of 6 (x 208..260, y 52..104).
    ASSERT_NE(load(MapText(8, 6).ground(0, 7).item(4, 4, gid::kSolid)), nullptr);
    addPlayer(Vec2(26.f, 52.f));
    Bullet* bullet = Bullet::create();
    ASSERT_NE(bullet, nullptr);
    bullet->setPosition(100.f, 80.f);
    data->tileMapLayer->addChild(bullet);
    // At 13 points a step the wall at 208 is reached in well under 20 steps; the bound just keeps
    // a missed wall from looping forever.
    for (int i = 0; i < 20 && !bullet->isHit; ++i) bullet->step();
    ASSERT_TRUE(bullet->isHit);
    EXPECT_TRUE(bullet->hitOnce);
    EXPECT_EQ(bullet->velocity, Vec2(-8.f, 12.f));
    // The hit is repeated by hand. hitOnce must keep the rebound speed, the single sound and the
    // single running action as they were.
    bullet->hit(Vec2(13.f, 0.f));  // a second contact during the spin
    EXPECT_EQ(bullet->velocity, Vec2(-8.f, 12.f));
    EXPECT_EQ(soundCount("Hit"), 1);
    EXPECT_EQ(bullet->numberOfRunningActions(), 1u);
    // The struck bullet is marked for removal once its timed action has run, within these four
    // seconds.
    frame(240);
    EXPECT_TRUE(bullet->toRemove);
}

TEST_F(ProjectileTest, CannonShotSlidesLeftThroughWallsAndIsActiveAtOnce) {
    ASSERT_NE(load(MapText(10, 6).ground(0, 9).item(5, 4, gid::kSolid)), nullptr);
    BatteryAttackBullet* shot = BatteryAttackBullet::create();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->isActive);
    EXPECT_FALSE(shot->canOnLift());
    EXPECT_EQ(shot->tag(), toTag(SpriteType::BatteryAttackBullet));
    EXPECT_TRUE(data->characters.contains(shot));
    shot->spawnPoint = Vec2(400.f, 60.f);
    shot->setPosition(shot->spawnPoint);
    data->tileMapLayer->addChild(shot);
    for (int i = 0; i < 60; ++i) shot->step();
    // 60 steps of 2 points take the shot from 400 to 280, inside the wall's span, with its height
    // unchanged.
    EXPECT_EQ(shot->position(), Vec2(280.f, 60.f));  // through the wall at 260..312
}

TEST_F(ProjectileTest, CannonShotStompedGivesABounceAndACoinButTouchedHurts) {
    const struct {
        const char* name;
        // Measured from the shot's top at y 100: -3 puts the feet at 97, just inside the box while
        // falling, and -40 puts them at 60, level with its bottom.
        float feetAboveShotTop;  // negative: feet inside the shot's box
        float playerVy;
        bool stomped;
    } cases[] = {
        {"falling onto it", -3.f, -5.f, true},
        {"walking into it", -40.f, 0.f, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        resetLevelState();
        ASSERT_NE(load(MapText(10, 6).ground(0, 9)), nullptr);
        data->setBloodNum(3);
        BatteryAttackBullet* shot = BatteryAttackBullet::create();
        ASSERT_NE(shot, nullptr);
        shot->setPosition(300.f, 80.f);  // anchored at its middle: 280..320 x 60..100
        data->tileMapLayer->addChild(shot);
        // No step runs before beforeMeet(), so the rectangle used for the contact is filled in by
        // hand.
        shot->bodyRect = shot->boundingBox();
        Player* player = addPlayer(Vec2(300.f, 100.f + k.feetAboveShotTop));
        player->velocity = Vec2(0.f, k.playerVy);
        audio->clearRequests();

        shot->beforeMeet();

        EXPECT_EQ(player->bounceRequested, k.stomped);
        EXPECT_EQ(shot->isHit, k.stomped);
        EXPECT_EQ(soundCount("Step On"), k.stomped ? 1 : 0);
        // A stomp costs no hit point, so 3 remain; touching the shot from the side leaves 2.
        EXPECT_EQ(data->bloodNum, k.stomped ? 3 : 2);
        if (k.stomped) {
            ASSERT_EQ(data->pendingSpawns.size(), 1u);
            // The stomp only queues the coin; nothing here runs the queue, so the request can
            // still be inspected.
            EXPECT_EQ(data->pendingSpawns[0]->spriteType, toTag(SpriteType::RisingCoin));
            EXPECT_EQ(data->pendingSpawns[0]->position, shot->position());
        } else {
            EXPECT_TRUE(data->pendingSpawns.empty());
        }
    }
}

// Taking the pick-up hides it and starts a count of steps. It is still hidden after 180 and comes
// back on the 181st.
TEST_F(ProjectileTest, BulletPowerupComesBack181StepsAfterBeingTaken) {
    ASSERT_NE(load(MapText(6, 6)), nullptr);
    UnlimitedBulletPowerup* powerup = UnlimitedBulletPowerup::create();
    ASSERT_NE(powerup, nullptr);
    EXPECT_EQ(powerup->tag(), toTag(SpriteType::UnlimitedBulletPowerup));
    EXPECT_FALSE(powerup->canOnLift());
    data->tileMapLayer->addChild(powerup);
    data->initBulletNum();
    const int bullets = data->bulletNum;

    powerup->meet();
    EXPECT_EQ(data->bulletNum, bullets + 1);
    EXPECT_FALSE(powerup->isVisible());
    powerup->meet();  // touched again while hidden
    EXPECT_EQ(data->bulletNum, bullets + 1);
    // A bullet's contact must not mark the hidden pick-up as hit.
    powerup->hit(Vec2(13.f, 0.f));
    EXPECT_FALSE(powerup->isHit);

    for (int i = 0; i < 180; ++i) powerup->step();
    EXPECT_FALSE(powerup->isVisible());
    EXPECT_TRUE(powerup->isTaken);
    powerup->step();
    EXPECT_TRUE(powerup->isVisible());
    EXPECT_FALSE(powerup->isTaken);
    // Taking it a second time shows that it works again, not just that it is visible: the count is
    // now two above the start.
    powerup->meet();
    EXPECT_EQ(data->bulletNum, bullets + 2);
}

// The speed falls by 0.8 a frame, so from 12 to -16 takes 28 / 0.8 = 35 frames, and the last of
// the 40 check the limit.
TEST_F(ProjectileTest, DebrisFliesAtFiveAcrossAndFallsNoFasterThanSixteen) {
    engine::SpriteFrame* tile = engine::SpriteSheetCache::instance().frame("empty_tile.png");
    ASSERT_NE(tile, nullptr);
    // A piece shows a 26 by 26 part of the tile picture, a quarter of it, and its content size
    // follows that part.
    BrokenBrick* piece = BrokenBrick::create(tile->texture(), engine::Rect(tile->rect().origin, engine::Size(26, 26)));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->contentSize(), engine::Size(26, 26));
    piece->setPosition(100.f, 100.f);
    piece->velocity = Vec2(5.f, 12.f);
    float vy = 12.f;
    for (int i = 0; i < 40; ++i) {
        const Vec2 before = piece->position();
        // The frame loop's motion of a piece.
        piece->accelerate();
        piece->setPosition(piece->position() + piece->velocity);
        // The same float operations are repeated in the same order as the expected motion, so
        // rounding of 0.8 has to match and the exact comparison holds.
        vy = vy - 0.8f < -16.f ? -16.f : vy - 0.8f;
        ASSERT_EQ(piece->velocity, Vec2(5.f, vy)) << "frame " << i + 1;
        ASSERT_EQ(piece->position().x, before.x + 5.f);
    }
    EXPECT_EQ(piece->velocity.y, -16.f);
    // The piece ends near y -64, below the map, yet stays unmarked: neither accelerate() nor
    // setPosition() sets this flag.
    EXPECT_FALSE(piece->fallenOut);
}

TEST_F(ProjectileTest, SpawnerPlacesBulletsShotsAndTheBulletPickup) {
    // The pick-up comes from its map marker (GID 60) at column 3, row 2 of 6.
    constexpr std::uint32_t kBulletPowerupMarker = 60;
    ASSERT_NE(load(MapText(10, 6).item(3, 2, kBulletPowerupMarker)), nullptr);
    TileMapLayer* layer = data->tileMapLayer;
    ASSERT_EQ(data->characters.size(), 1u);
    auto* powerup = dynamic_cast<UnlimitedBulletPowerup*>(data->characters[0]);
    ASSERT_NE(powerup, nullptr);
    // The cell's corner is (156, 156), so the pick-up sits at (182, 186), centred across the tile
    // and slightly above its middle.
    EXPECT_EQ(powerup->position(), characters_test::cornerOf(3, 2, 6) + Vec2(26.f, 30.f));
    // The marker is taken out of "Items" once the pick-up stands in its place.
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(3, 2)), 0u);

    // The player must exist and face left before the bullet is spawned, which gives the speed of
    // -13 checked below.
    addPlayer(Vec2(130.f, 52.f))->direction = 0;
    const Vec2 at(104.f, 101.f);  // the player's request point
    ASSERT_TRUE(layer->createSpAtPos(SpriteType::Bullet, at, Vec2(), Vec2()));
    ASSERT_TRUE(layer->createSpAtPos(SpriteType::BatteryAttackBullet, at, Vec2(), Vec2()));
    // New characters are appended in order of creation: the pick-up at 0, the bullet at 1 and the
    // shot at 2.
    ASSERT_EQ(data->characters.size(), 3u);

    auto* bullet = dynamic_cast<Bullet*>(data->characters[1]);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->parent(), layer);
    EXPECT_EQ(bullet->position(), Vec2(130.f, 101.f));
    EXPECT_EQ(bullet->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(bullet->localZOrder(), 1);
    EXPECT_EQ(bullet->velocity.x, -13.f);

    auto* shot = dynamic_cast<BatteryAttackBullet*>(data->characters[2]);
    ASSERT_NE(shot, nullptr);
    // The spawner moves the request point 26 to the right, from 104 to 130, and records the result
    // as the shot's starting point. One step of 2 then leads to 128.
    EXPECT_EQ(shot->spawnPoint, Vec2(130.f, 101.f));
    shot->step();
    EXPECT_EQ(shot->position(), Vec2(128.f, 101.f));

    frame(240);  // one turn every four seconds
    EXPECT_EQ(powerup->rotation(), 360.f);
}

}  // namespace
