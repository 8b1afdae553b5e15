/*
 * Sets up platforms, moves them along their patrol and lands the player on them. step() works out
 * the height afresh from homePosition, so home must be set before the first step.
 */
#include "characters/platforms/lift.h"

#include <cassert>
#include <new>

#include "app/data_stub.h"
#include "characters/player.h"

namespace {
const char* const kPicture = "lift.png";
}

Lift* Lift::create() {
    auto* lift = new (std::nothrow) Lift();
    if (!lift || !lift->initPlatform(kPicture, SpriteType::Lift)) {
        delete lift;
        return nullptr;
    }
    lift->autorelease();
    return lift;
}

bool Lift::initPlatform(const std::string& picture, SpriteType tag) {
    if (!initWithFrameName(picture)) return false;
    setTag(toTag(tag));
    // Registers last, so a platform whose picture fails is not in the list when create() deletes
    // it.
    DataStub::getInstance()->characters.pushBack(this);
    return true;
}

void Lift::hit(const engine::Vec2& /*v*/) {}
bool Lift::isLift() { return true; }
bool Lift::canOnLift() { return false; }
void Lift::meetTop(TileInfo* /*tile*/) {}
void Lift::meetBottom(TileInfo* /*tile*/) {}
void Lift::meetLeft(TileInfo* /*tile*/) {}
void Lift::meetRight(TileInfo* /*tile*/) {}

void Lift::advancePatrol() {
    // Testing the sign too prevents a second flip while the offset is still past the range: at
    // about 131.4 the speed turns negative, and it stays so at the next offset, near 130.
    if ((travelOffset > travelRange && travelSpeed > 0.f) || (travelOffset < -travelRange && travelSpeed < 0.f))
        travelSpeed = -travelSpeed;
    travelOffset += travelSpeed;
}

void Lift::step() {
    advancePatrol();
    setPositionY(homePosition.y + travelOffset);
}

void Lift::meet() {
    Player* player = DataStub::getInstance()->player;
    assert(player && "platforms meet the player only while a level runs");
    // Standing on a tile has priority over the platform.
    if (!player || !stepOnTop(player) || player->onGroundFlag) return;
    player->landOn(boundingBox());
}
