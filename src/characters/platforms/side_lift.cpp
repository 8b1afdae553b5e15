#include "characters/platforms/side_lift.h"

#include <new>

namespace {
const char* const kPicture = "lift.png";
}

SideLift* SideLift::create() {
    auto* lift = new (std::nothrow) SideLift();
    // Built as a vertical lift, then told apart by its tag.
    if (!lift || !lift->initPlatform(kPicture, SpriteType::Lift)) {
        delete lift;
        return nullptr;
    }
    lift->setTag(toTag(SpriteType::SideLift));
    lift->autorelease();
    return lift;
}

void SideLift::step() {
    advancePatrol();
    setPositionX(homePosition.x + travelOffset);
}
