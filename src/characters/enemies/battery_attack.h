#pragma once

#include <string>

#include "characters/armature_character.h"

// A fixed cannon that fires a slow shot to the left every 301 steps, from
// its first step on. Nothing hurts it and touching it does nothing.
class BatteryAttack : public ArmatureCharacter {
public:
    /// A cannon, active at once (it fires even right of the activity window),
    /// registered in DataStub's `characters`; autoreleased, null when the
    /// sprite cannot be initialised.
    static BatteryAttack* create();

    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    /// The creation step; the armature holds still until the cannon fires.
    bool init() override;

    void hit(const engine::Vec2& v) override;
    bool canOnLift() override;
    using ArmatureCharacter::meetBottom;
    using ArmatureCharacter::meetLeft;
    using ArmatureCharacter::meetRight;
    using ArmatureCharacter::meetTop;
    void meetTop(TileInfo* tile) override;
    void meetBottom(TileInfo* tile) override;
    void meetLeft(TileInfo* tile) override;
    void meetRight(TileInfo* tile) override;
    void step() override;

    /// Plays "fire" once and asks for a shot at position + muzzleOffset.
    void fire();

    int firePeriod = 300;                       // counter value at which it fires
    int fireCounter = 300;                      // so it fires at its first step
    engine::Vec2 muzzleOffset{-130.f, 78.f};    // points from its position
};
