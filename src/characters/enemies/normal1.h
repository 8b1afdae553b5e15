#pragma once

#include <string>

#include "characters/armature_character.h"

// The plain walker and the base of every walker: walks left at 1 point per
// frame, turns back at walls and falls off ledges. A stomp kills it; any
// other touch hurts the player.
class Normal1 : public ArmatureCharacter {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    void step() override;
    void meet() override;

protected:
    /// A walker standing on something at any speed but 1 (thrown by a
    /// Mather, carried, or just landed) walks left at 1 again; one already
    /// walking right at 1 keeps doing so.
    void resumeWalking();
};
