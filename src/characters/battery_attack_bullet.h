#pragma once

#include "characters/character.h"
#include "engine/geometry.h"

// The cannon's shot: slides left in a straight line through everything until
// it is knocked out. Stomping it bounces the player; touching it hurts.
class BatteryAttackBullet : public Character {
public:
    /// A shot, active at once (it moves even right of the activity window),
    /// registered in DataStub's `characters`; autoreleased, null when
    /// "battery_attack_bullet.png" is not cached.
    static BatteryAttackBullet* create();

    bool canOnLift() override;
    void step() override;
    void meet() override;

    engine::Vec2 spawnPoint;  // set by the spawner
    int shotStep = -2;        // points per step along x
    int shotTravel = 0;       // points travelled so far, signed

private:
    bool initShot();
};
