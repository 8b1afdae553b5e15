/*
 * A pick-up that is never used up: meet() hides it and restarts a count, step() runs that count
 * and shows it again, and isTaken makes a second touch during the wait give nothing.
 */
#include "characters/unlimited_bullet_powerup.h"

#include <new>

#include "app/data_stub.h"

namespace {
constexpr const char* kPicture = "bullet.png";
}

UnlimitedBulletPowerup* UnlimitedBulletPowerup::create() {
    auto* powerup = new (std::nothrow) UnlimitedBulletPowerup();
    if (!powerup || !powerup->initPowerup()) {
        delete powerup;
        return nullptr;
    }
    powerup->autorelease();
    return powerup;
}

bool UnlimitedBulletPowerup::initPowerup() {
    if (!initWithFrameName(kPicture)) return false;
    setTag(toTag(SpriteType::UnlimitedBulletPowerup));
    DataStub::getInstance()->characters.pushBack(this);
    return true;
}

// Bullets and the star do not knock it out.
void UnlimitedBulletPowerup::hit(const engine::Vec2& /*v*/) {}

bool UnlimitedBulletPowerup::canOnLift() { return false; }

void UnlimitedBulletPowerup::step() {
    if (!isTaken) return;
    // The test comes before the increment: with respawnPeriod 180, the first 180 steps raise the
    // counter from 0 to 180 and the 181st shows the pick-up again.
    if (respawnCounter >= respawnPeriod) {
        isTaken = false;
        setVisible(true);
    } else {
        ++respawnCounter;
    }
}

void UnlimitedBulletPowerup::meet() {
    if (isTaken) return;
    isTaken = true;
    respawnCounter = 0;
    setVisible(false);
    DataStub::getInstance()->pickUpBullet();
}
