#pragma once

#include "characters/character.h"

// A bullet pick-up that comes back: taking it gives bullets and hides it for
// respawnPeriod steps, as often as the player likes. It keeps its own
// visibility (the frame loop leaves it alone).
class UnlimitedBulletPowerup : public Character {
public:
    /// The pick-up, registered in DataStub's `characters`; autoreleased,
    /// null when "bullet.png" is not cached.
    static UnlimitedBulletPowerup* create();

    void hit(const engine::Vec2& v) override;
    bool canOnLift() override;
    void step() override;
    void meet() override;

    bool isTaken = false;
    int respawnCounter = 0;    // steps since taken
    int respawnPeriod = 180;   // steps hidden

private:
    bool initPowerup();
};
