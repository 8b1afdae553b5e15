#pragma once

#include <string>

#include "characters/armature_character.h"

// A hovering mother that follows the player along x and drops a walker every
// dropPeriod steps, unless it is inside a wall pocket. A stomp knocks it out;
// any other touch hurts.
class Mather : public ArmatureCharacter {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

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

    /// Whether any solid tile lies above or beside its armature box (hidden
    /// blocks not counted).
    bool isInTile();

    int dropPeriod = 180;  // steps between dropped walkers
    int dropCounter = 0;   // steps since the last drop

private:
    void countToDrop();
    void steerTowardsPlayer();
};
