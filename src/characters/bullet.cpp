/*
 * Sets up a shot that Character's ordinary step() then carries: no acceleration, and a starting
 * velocity taken from the player's direction. Tile contacts end the flight, by removal or by a
 * knock-out through hit().
 */
#include "characters/bullet.h"

#include <new>

#include "app/data_stub.h"
#include "characters/player.h"

namespace {
constexpr const char* kPicture = "bullet.png";
}

Bullet* Bullet::create() {
    auto* bullet = new (std::nothrow) Bullet();
    if (!bullet || !bullet->initBullet()) {
        delete bullet;
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

bool Bullet::initBullet() {
    if (!initWithFrameName(kPicture)) return false;
    setTag(toTag(SpriteType::Bullet));
    // No gravity, and a lowest vertical speed of 0: it flies level.
    acceleration = engine::Vec2(0.f, 0.f);
    // With acceleration 0, accelerate() computes a vertical speed of 0, which meets the limit of 0
    // and stays.
    speedLimit = engine::Vec2(static_cast<float>(shotSpeed), 0.f);
    const Player* player = DataStub::getInstance()->player;
    const float speed = static_cast<float>(shotSpeed);
    // Without a player the bullet flies right, unmirrored.
    if (!player || player->getDirection() == 1) {
        velocity = engine::Vec2(speed, 0.f);
    } else {
        velocity = engine::Vec2(-speed, 0.f);
        setScaleX(-1.f);
    }
    DataStub::getInstance()->characters.pushBack(this);
    return true;
}

void Bullet::hit(const engine::Vec2& v) {
    if (hitOnce) return;
    Character::hit(v);
    hitOnce = true;
}

void Bullet::meetTop(TileInfo* /*tile*/) { toRemove = true; }
void Bullet::meetBottom(TileInfo* /*tile*/) { toRemove = true; }

// A wall knocks it back the way it came.
void Bullet::meetLeft(TileInfo* /*tile*/) { hit(engine::Vec2(-velocity.x, -velocity.y)); }
// Flying right at 13, it passes -13, and Character::hit() flings it left at 8 and up at 12.
void Bullet::meetRight(TileInfo* /*tile*/) { hit(engine::Vec2(-velocity.x, -velocity.y)); }
