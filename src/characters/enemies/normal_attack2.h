#pragma once

#include <string>

#include "characters/enemies/normal_attack.h"

// A walker that keeps to its platform: at a ledge it stands still for a
// moment, then walks back. Walls turn it at once, as any walker.
class NormalAttack2 : public NormalAttack {
public:
    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    void step() override;

    int turnPause = 0;  // frames left of the pause after turning at a ledge

private:
    // Turns back when the ground ends under the leading edge of nextRect.
    void turnAtLedge();
};
