#pragma once

#include <string>

#include "characters/armature_character.h"

// A fixed blade: it never moves, nothing hurts it, touching it hurts.
class Sword : public ArmatureCharacter {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    /// The creation step, with the blade's slower animation.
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
};
