#include "characters/platforms/drop_lift.h"

#include <cmath>
#include <new>

#include "app/data_stub.h"
#include "characters/player.h"

namespace {

const char* const kPicture = "lift2.png";
// Feet within this many points of the top count as standing on it.
constexpr float kStandTolerance = 1.f;

}  // namespace

DropLift* DropLift::create() {
    auto* lift = new (std::nothrow) DropLift();
    if (!lift || !lift->initPlatform(kPicture, SpriteType::DropLift)) {
        delete lift;
        return nullptr;
    }
    lift->autorelease();
    return lift;
}

void DropLift::step() {
    if (standCount >= dropDelay) {
        travelOffset -= static_cast<float>(dropSpeed);
        setPositionY(homePosition.y + travelOffset);
        return;
    }
    // Stepping off, even for one step, starts the count again.
    standCount = playerStandsOnIt() ? standCount + 1 : 0;
}

bool DropLift::playerStandsOnIt() {
    Player* player = DataStub::getInstance()->player;
    if (!player || !player->canOnLift()) return false;
    const engine::Rect feet = player->boundingBox();
    const engine::Rect top = boundingBox();
    return feet.intersects(top) && std::fabs(feet.minY() - top.maxY()) < kStandTolerance;
}
