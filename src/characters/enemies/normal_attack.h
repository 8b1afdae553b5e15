#pragma once

#include <string>

#include "characters/enemies/normal1.h"

// A walker with its own look; it walks, turns and dies like Normal1. Its
// node tag differs from its marker's kind.
class NormalAttack : public Normal1 {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;
};
