#pragma once

#include <string>

#include "characters/armature_character.h"

// The spiny walker: walks left, turns at walls, falls off ledges. Stomping
// does not work on it, any touch hurts; bullets and the star knock it out.
class Prick : public ArmatureCharacter {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    void meet() override;
};
