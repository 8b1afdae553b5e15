/*
 * Replaces the hop of Fly with a vertical hover that sets the position directly, bypassing gravity
 * and tiles. Once a stomp in the inherited meet() takes the wings, step() hands over to the
 * ordinary character motion and landing goes through landWingless().
 */
#include "characters/enemies/fly2.h"

#include <new>

namespace {

const engine::Size kContentSize(55.f, 50.f);
const engine::Vec2 kArmatureOffset(28.f, 0.f);
const char* const kArmatureName = "fly2";
const char* const kInitAction = "fly";

}  // namespace

Fly2* Fly2::create() {
    auto* fly = new (std::nothrow) Fly2();
    if (!fly || !fly->init()) {
        delete fly;
        return nullptr;
    }
    fly->autorelease();
    return fly;
}

engine::Size Fly2::getContentSizeMy() { return kContentSize; }
int Fly2::getTagMy() { return toTag(SpriteType::Fly2Tag); }
engine::Vec2 Fly2::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Fly2::getArmatureNameMy() { return kArmatureName; }
std::string Fly2::getInitActionMy() { return kInitAction; }

void Fly2::step() {
    if (isWinged())
        hover();
    else
        Character::step();
}

// No tiles and no gravity; it overshoots each bound by one step before turning.
void Fly2::hover() {
    hoverOffset += hoverSpeed;
    // With the defaults the offset climbs to 102, then the speed becomes -2. Testing the sign as
    // well stops it from flipping again while still outside the range.
    if ((hoverOffset < -hoverRange && hoverSpeed < 0.f) || (hoverOffset > hoverRange && hoverSpeed > 0.f))
        hoverSpeed = -hoverSpeed;
    setPosition(hoverBase.x, hoverBase.y + hoverOffset);
}

// While winged, contacts change nothing.
void Fly2::meetTop(TileInfo* tile) {
    if (!isWinged()) Character::meetTop(tile);
}

void Fly2::meetBottom(TileInfo* tile) {
    if (!isWinged()) landWingless(tile);
}
