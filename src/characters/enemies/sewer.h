#pragma once

#include <string>

#include "characters/armature_character.h"

namespace engine {
class ColorLayer;
}

// A plant in a pipe: it sinks out of sight and rises again for ever, seen
// only through the pipe's opening. It stands on the marker tile's corner.
// Bullets and the star knock it out; touching it hurts.
class Sewer : public ArmatureCharacter {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    /// Its own creation: no content size (its contact box comes from the
    /// armature), the armature inside a clip of the pipe's opening, moving.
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

    engine::ColorLayer* stencil = nullptr;  // the opening; retained by the clip node

private:
    void startRising();
};
