/*
 * Runs a stationary cannon on a frame counter. Each step() either counts or, once the period is
 * reached, calls fire(), which plays the firing animation and asks DataStub for a bullet. The
 * knock-out and tile hooks are empty and step() applies no velocity, so nothing here moves the
 * cannon.
 */
#include "characters/enemies/battery_attack.h"

#include <new>

#include "app/data_stub.h"
#include "engine/resources/armature.h"

namespace {

const engine::Size kContentSize(56.f, 40.f);
const engine::Vec2 kArmatureOffset(28.f, 0.f);
const char* const kArmatureName = "battery_attack";
const char* const kInitAction = "fire";

}  // namespace

BatteryAttack* BatteryAttack::create() {
    auto* cannon = new (std::nothrow) BatteryAttack();
    if (!cannon || !cannon->init()) {
        delete cannon;
        return nullptr;
    }
    cannon->autorelease();
    return cannon;
}

engine::Size BatteryAttack::getContentSizeMy() { return kContentSize; }
int BatteryAttack::getTagMy() { return toTag(SpriteType::BatteryAttack); }
engine::Vec2 BatteryAttack::getArmatureOffsetMy() { return kArmatureOffset; }
std::string BatteryAttack::getArmatureNameMy() { return kArmatureName; }
std::string BatteryAttack::getInitActionMy() { return kInitAction; }

bool BatteryAttack::init() {
    if (!ArmatureCharacter::init()) return false;
    // Like every character it waits for the camera: a cannon ahead of the
    // hero does not fill the level with shots nobody has seen.
    if (armature) armature->stop();
    return true;
}

void BatteryAttack::hit(const engine::Vec2& /*v*/) {}
bool BatteryAttack::canOnLift() { return false; }
void BatteryAttack::meetTop(TileInfo* /*tile*/) {}
void BatteryAttack::meetBottom(TileInfo* /*tile*/) {}
void BatteryAttack::meetLeft(TileInfo* /*tile*/) {}
void BatteryAttack::meetRight(TileInfo* /*tile*/) {}

void BatteryAttack::step() {
    // The counter is tested before it is raised: it fires at 300, drops to 0, then spends 300
    // steps counting back up, which puts shots 301 steps apart.
    if (fireCounter >= firePeriod) {
        fireCounter = 0;
        fire();
    } else {
        ++fireCounter;
    }
}

void BatteryAttack::fire() {
    playOnce(getInitActionMy());
    // With the default offset, a cannon at (500, 100) asks for its shot at (370, 178).
    DataStub::getInstance()->addSp(SpriteType::BatteryAttackBullet, position() + muzzleOffset, engine::Vec2());
}
