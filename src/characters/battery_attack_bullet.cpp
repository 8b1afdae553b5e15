/*
 * Moves a shot by its own travel counter instead of by velocity: step() replaces Character's
 * sweep, so gravity and tiles do not act on it.
 */
#include "characters/battery_attack_bullet.h"

#include <new>

#include "app/data_stub.h"
#include "characters/player.h"

namespace {
constexpr const char* kPicture = "battery_attack_bullet.png";
}

BatteryAttackBullet* BatteryAttackBullet::create() {
    auto* shot = new (std::nothrow) BatteryAttackBullet();
    if (!shot || !shot->initShot()) {
        delete shot;
        return nullptr;
    }
    shot->autorelease();
    return shot;
}

bool BatteryAttackBullet::initShot() {
    if (!initWithFrameName(kPicture)) return false;
    setTag(toTag(SpriteType::BatteryAttackBullet));
    active();
    DataStub::getInstance()->characters.pushBack(this);
    return true;
}

bool BatteryAttackBullet::canOnLift() { return false; }

// Rebuilds x from spawnPoint and leaves y alone: spawned at x 500, the third step gives 500 - 6 =
// 494.
void BatteryAttackBullet::step() {
    shotTravel += shotStep;
    setPositionX(spawnPoint.x + static_cast<float>(shotTravel));
}

void BatteryAttackBullet::meet() {
    Player* player = DataStub::getInstance()->player;
    if (!player) return;
    if (stepOnTopWithSound()) {
        player->bounce();
        // Only the sign of x matters to Character::hit(): 0 or less flings the shot left.
        hit(player->velocity);
        riseCoin(1);
    } else {
        player->hurt();
    }
}
