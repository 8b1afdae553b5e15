#pragma once

#include <string>

#include "characters/armature_character.h"

// A fire spirit that shoots straight up out of the lava every 180 steps and
// falls back through everything. Nothing hurts it; touching it hurts.
class JumpFire : public ArmatureCharacter {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    /// The creation step, then the leaper's gravity and first leap.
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
    void meet() override;

    engine::Vec2 spawnPoint;               // where each leap starts; set by the spawner
    engine::Vec2 leapVelocity{0.f, 16.f};  // points per frame, given at each leap
    int leapCounter = 0;                   // steps since the last leap
};
