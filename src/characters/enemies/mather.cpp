#include "characters/enemies/mather.h"

#include <cassert>
#include <cmath>

#include "app/data_stub.h"
#include "characters/enemies/stomp.h"
#include "engine/resources/armature.h"
#include "level/tile_map_layer.h"

namespace {

const engine::Size kContentSize(90.f, 70.f);
const engine::Vec2 kArmatureOffset(45.f, 0.f);
const char* const kArmatureName = "mather";
const char* const kInitAction = "fly";

// The dropped walker appears a tile above and is thrown right and up; it
// walks left once it lands.
const engine::Vec2 kDropOffset(0.f, 52.f);
const engine::Vec2 kDropVelocity(10.f, 10.f);  // points per frame

// Far from the player (more than this many points along x) it chases fast.
constexpr float kChaseDistance = 260.f;
constexpr float kChaseSpeedLimit = 10.f;    // points per frame
constexpr float kChaseAcceleration = 0.3f;  // points per frame per frame
// Near a slow player it brakes when it is fast itself.
constexpr float kCruiseSpeed = 5.f;
constexpr float kFastSpeed = 0.6f * kCruiseSpeed;
constexpr float kSlowPlayerSpeed = 0.5f * kCruiseSpeed;
constexpr float kBrakeAcceleration = 0.2f;

// Keys of the neighbour map that lie above or beside a box (1-3 above, 4-7
// beside), as opposed to the floor keys 8-10.
constexpr int kFirstPocketKey = 1;
constexpr int kLastPocketKey = 7;

}  // namespace

engine::Size Mather::getContentSizeMy() { return kContentSize; }
int Mather::getTagMy() { return toTag(SpriteType::Mather); }
engine::Vec2 Mather::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Mather::getArmatureNameMy() { return kArmatureName; }
std::string Mather::getInitActionMy() { return kInitAction; }

bool Mather::canOnLift() { return false; }
void Mather::meetTop(TileInfo* /*tile*/) {}
void Mather::meetBottom(TileInfo* /*tile*/) {}
void Mather::meetLeft(TileInfo* /*tile*/) {}
void Mather::meetRight(TileInfo* /*tile*/) {}

// Hovers: no gravity and no tile collision.
void Mather::step() {
    setDirection();
    const engine::Vec2 start = position();
    countToDrop();
    acceleration.y = 0.f;
    steerTowardsPlayer();
    accelerate();
    setPosition(start + velocity);
}

void Mather::countToDrop() {
    ++dropCounter;
    if (dropCounter < dropPeriod) return;
    // The counter restarts even when a wall pocket keeps it from dropping.
    dropCounter = 0;
    if (!isInTile()) DataStub::getInstance()->addSp(SpriteType::Normal1, position() + kDropOffset, kDropVelocity);
}

void Mather::steerTowardsPlayer() {
    const float x = position().x;
    if (std::fabs(playerPosition.x - x) > kChaseDistance) {
        speedLimit.x = kChaseSpeedLimit;
        if (playerPosition.x < x)
            acceleration.x = -kChaseAcceleration;
        else if (playerPosition.x > x)
            acceleration.x = kChaseAcceleration;
        return;
    }
    // The raised limit is not restored near the player: that is intended.
    if (std::fabs(velocity.x) > kFastSpeed && std::fabs(playerVelocity.x) < kSlowPlayerSpeed)
        acceleration.x = velocity.x > 0.f ? -kBrakeAcceleration : kBrakeAcceleration;
    else
        acceleration.x = 0.f;
}

bool Mather::isInTile() {
    const TileMapLayer* layer = DataStub::getInstance()->tileMapLayer;
    assert(layer && "a character steps only while a level is loaded");
    if (!layer || !armature) return false;
    const engine::Rect a = armature->boundingBox();
    const engine::Vec2 p = position();
    const engine::Rect box(p.x + a.origin.x - boundingBox().size.width / 2.f, p.y + a.origin.y, a.size.width,
                           a.size.height);
    const SurroundingTiles tiles = layer->getSurroundingTilesForRect(box, false);
    for (int key = kFirstPocketKey; key <= kLastPocketKey; ++key)
        if (tiles.contains(key)) return true;
    return false;
}

void Mather::meet() { stomp::knockOutOrHurt(*this); }
