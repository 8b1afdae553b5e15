#pragma once

#include <string>

#include "characters/armature_character.h"

// A fish that leaps out of the water in a leftward arc every leapPeriod
// steps, passing through tiles, and waits at its spawn point between leaps.
// A stomp knocks it out; any other touch hurts.
class JumpWater : public ArmatureCharacter {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    /// The creation step, then the leaper's gravity and first leap.
    bool init() override;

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
    void meet() override;

    engine::Vec2 spawnPoint;                  // where each leap starts; set by the spawner
    engine::Vec2 leapVelocity{-10.f, 12.f};   // points per frame, given at each leap
    int leapPeriod = 180;                     // steps between leaps
    int leapCounter = 0;                      // steps since the last leap
    bool resting = false;                     // back at spawnPoint, waiting to leap
};
