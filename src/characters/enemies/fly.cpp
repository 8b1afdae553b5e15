/*
 * Drives a flyer through three states held in wingState. While winged, each landing in
 * meetBottom() starts a new hop; a stomp seen by meet() switches it to falling, and the next
 * landing switches it to walking. From then on the tile hooks use the plain Character reactions
 * and a stomp can kill it.
 */
#include "characters/enemies/fly.h"

#include "app/data_stub.h"
#include "characters/enemies/stomp.h"
#include "characters/player.h"
#include "engine/resources/armature.h"

namespace {

const engine::Size kContentSize(55.f, 50.f);
const engine::Vec2 kArmatureOffset(28.f, 0.f);
const char* const kArmatureName = "fly";
const char* const kInitAction = "fly";
const char* const kWinglessAction = "run";

constexpr float kFlyerGravity = -0.3f;  // points per frame per frame
constexpr float kHopSpeed = 10.f;       // points per frame, up, at every landing while winged

}  // namespace

engine::Size Fly::getContentSizeMy() { return kContentSize; }
int Fly::getTagMy() { return toTag(SpriteType::Fly); }
engine::Vec2 Fly::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Fly::getArmatureNameMy() { return kArmatureName; }
std::string Fly::getInitActionMy() { return kInitAction; }

bool Fly::init() {
    if (!ArmatureCharacter::init()) return false;
    acceleration.y = kFlyerGravity;
    return true;
}

void Fly::meetBottom(TileInfo* tile) {
    if (!isWinged()) {
        landWingless(tile);
        return;
    }
    // It hops again at once.
    velocity.y = kHopSpeed;
    // Puts the feet exactly on the tile's top, so the hop starts from the surface and not from
    // inside the tile.
    nextPosition.y = tile->rect.maxY();
}

void Fly::meetTop(TileInfo* tile) {
    if (!isWinged()) {
        Character::meetTop(tile);
        return;
    }
    // Bounces off the ceiling; this frame's vertical move is cancelled.
    velocity.y = -velocity.y;
    nextPosition.y = position().y;
}

void Fly::landWingless(TileInfo* tile) {
    // This ends the harmless fall; repeated floor contacts while walking just set the same state
    // again.
    wingState = kWalking;
    Character::meetBottom(tile);
}

void Fly::meet() {
    switch (wingState) {
        case kWinged: {
            if (!stepOnTopWithSound()) {
                stomp::hurtPlayer();
                return;
            }
            // Leaving the winged state here means a player still overlapping next frame reaches
            // the falling case, so one stomp cannot count twice.
            wingState = kFalling;
            if (Player* player = DataStub::getInstance()->player) player->bounce();
            if (armature) armature->play(kWinglessAction, engine::kOwnTransition, engine::AnimationLoop::Loop);
            // Drops any remaining hop speed, so it falls from rest even when stomped on the way
            // up.
            velocity.y = 0.f;
            return;
        }
        case kFalling:
            return;  // harmless until it lands
        default:
            stomp::killOrHurt(*this);
            return;
    }
}
