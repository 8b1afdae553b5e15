#include "characters/enemies/jump_water.h"

#include "characters/enemies/stomp.h"

namespace {

const engine::Size kContentSize(100.f, 45.f);
const engine::Vec2 kArmatureOffset(48.f, 0.f);
const char* const kArmatureName = "jump_water";
const char* const kInitAction = "run";

constexpr float kLeapGravity = -0.5f;  // points per frame per frame

}  // namespace

engine::Size JumpWater::getContentSizeMy() { return kContentSize; }
int JumpWater::getTagMy() { return toTag(SpriteType::JumpWater); }
engine::Vec2 JumpWater::getArmatureOffsetMy() { return kArmatureOffset; }
std::string JumpWater::getArmatureNameMy() { return kArmatureName; }
std::string JumpWater::getInitActionMy() { return kInitAction; }

bool JumpWater::init() {
    if (!ArmatureCharacter::init()) return false;
    acceleration.y = kLeapGravity;
    velocity = leapVelocity;
    return true;
}

bool JumpWater::canOnLift() { return false; }
void JumpWater::meetTop(TileInfo* /*tile*/) {}
void JumpWater::meetBottom(TileInfo* /*tile*/) {}
void JumpWater::meetLeft(TileInfo* /*tile*/) {}
void JumpWater::meetRight(TileInfo* /*tile*/) {}

void JumpWater::step() {
    // Tiles do not stop it: it leaps out of the water and falls back in.
    if (!resting) {
        setDirection();
        accelerate();
        setPosition(position() + velocity);
        // Back down at the height it left from, it waits there for its next
        // leap instead of sinking away, so it leaps again and again from its
        // own place.
        if (velocity.y < 0.f && position().y <= spawnPoint.y) {
            setPosition(spawnPoint);
            resting = true;
        }
    }
    ++leapCounter;
    if (leapCounter >= leapPeriod) {
        leapCounter = 0;
        setPosition(spawnPoint);
        velocity = leapVelocity;
        resting = false;
    }
}

void JumpWater::meet() { stomp::knockOutOrHurt(*this); }
