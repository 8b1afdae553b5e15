#pragma once

#include <string>

#include "characters/armature_character.h"

// A ghost circling its spawn point through walls, always facing the player.
// Nothing hurts it; touching it hurts the player.
class Ghost : public ArmatureCharacter {
public:
    /// A ghost registered in DataStub's `characters`; autoreleased, null when
    /// the sprite cannot be initialised. The spawner sets orbitCenter.
    static Ghost* create();

    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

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

    engine::Vec2 orbitCenter;              // points
    int orbitRadius = 156;                 // points
    float orbitAngle = 0.f;                // radians
    float orbitStep = 0.013962667f;        // radians per frame: 0.8 degrees, a turn in 450 frames
    float orbitLimit = 6.2831998f;         // radians, just under a full turn
};
