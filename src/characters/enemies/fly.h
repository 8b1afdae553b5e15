#pragma once

#include <string>

#include "characters/armature_character.h"

// The hopping flyer and the base of every flyer. Winged, it hops along under
// weak gravity and hurts on touch; a stomp takes its wings and it drops,
// harmless until it lands; then it walks and a second stomp kills it.
class Fly : public ArmatureCharacter {
public:
    // The three states of wingState.
    static constexpr int kWinged = 0;
    static constexpr int kWalking = 1;      // landed after losing its wings
    static constexpr int kFalling = 2;      // stomped, dropping, harmless

    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    /// The creation step, then the flyer's weak gravity.
    bool init() override;

    using ArmatureCharacter::meetBottom;
    using ArmatureCharacter::meetLeft;
    using ArmatureCharacter::meetRight;
    using ArmatureCharacter::meetTop;
    void meetTop(TileInfo* tile) override;
    void meetBottom(TileInfo* tile) override;
    void meet() override;

    bool isWinged() const { return wingState == kWinged; }

    int wingState = kWinged;

protected:
    /// Lands without wings: from then on it walks.
    void landWingless(TileInfo* tile);
};
