#pragma once

#include <string>

#include "characters/enemies/fly.h"

// A flyer that hovers up and down around its spawn point, through walls,
// while it has its wings; stomped it drops and walks like a wingless Fly.
class Fly2 : public Fly {
public:
    /// A hovering flyer registered in DataStub's `characters`; autoreleased,
    /// null when the sprite cannot be initialised. The spawner sets hoverBase.
    static Fly2* create();

    engine::Size getContentSizeMy() override;
    int getTagMy() override;
    engine::Vec2 getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    using Fly::meetBottom;
    using Fly::meetTop;
    void meetTop(TileInfo* tile) override;
    void meetBottom(TileInfo* tile) override;
    void step() override;

    float hoverRange = 100.f;  // points either side of hoverBase
    float hoverOffset = 0.f;   // points above hoverBase
    float hoverSpeed = 2.f;    // points per frame; the sign is the direction
    engine::Vec2 hoverBase;

private:
    void hover();
};
