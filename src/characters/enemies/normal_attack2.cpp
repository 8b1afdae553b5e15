/*
 * Walks like the other walkers but looks for ground under its edges after each move. A turn at a
 * ledge only arms the pause, which the following steps count down.
 */
#include "characters/enemies/normal_attack2.h"

#include <cassert>

#include "app/data_stub.h"
#include "level/tile_map_layer.h"

namespace {

const engine::Size kContentSize(56.f, 45.f);
const engine::Vec2 kArmatureOffset(28.f, 0.f);
const char* const kArmatureName = "normal_attack2";
const char* const kInitAction = "run";

constexpr int kLedgePauseFrames = 20;
// The ground is probed half a tile (tiles are 52 points) below the feet.
constexpr float kLedgeProbeDepth = 26.f;

}  // namespace

engine::Size NormalAttack2::getContentSizeMy() { return kContentSize; }
int NormalAttack2::getTagMy() { return toTag(SpriteType::NormalAttack2Tag); }
engine::Vec2 NormalAttack2::getArmatureOffsetMy() { return kArmatureOffset; }
std::string NormalAttack2::getArmatureNameMy() { return kArmatureName; }
std::string NormalAttack2::getInitActionMy() { return kInitAction; }

void NormalAttack2::step() {
    // While pausing it does not even fall: no motion at all.
    if (turnPause - 1 >= 0) {
        // Set to 20 at a ledge, the counter skips exactly the next 20 steps; walking resumes on
        // the 21st.
        --turnPause;
        return;
    }
    resumeWalking();
    Character::step();
    // In the air there is no ground close below either edge, so probing then would take a fall for
    // a ledge.
    if (onGroundFlag) turnAtLedge();
}

void NormalAttack2::turnAtLedge() {
    const TileMapLayer* layer = DataStub::getInstance()->tileMapLayer;
    assert(layer && "a character steps only while a level is loaded");
    if (!layer) return;
    const float probeY = nextRect.minY() - kLedgeProbeDepth;
    // Testing the direction too prevents a second turn after the pause, when the left edge may
    // still hang over the gap but velocity.x is already positive.
    if (!layer->haveSolid(engine::Vec2(nextRect.minX(), probeY), false) && velocity.x < 0.f) {
        turnPause = kLedgePauseFrames;
        velocity.x = -velocity.x;
    }
    if (!layer->haveSolid(engine::Vec2(nextRect.maxX(), probeY), false) && velocity.x > 0.f) {
        turnPause = kLedgePauseFrames;
        velocity.x = -velocity.x;
    }
}
