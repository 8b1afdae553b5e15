#include "characters/enemies/jump_fire.h"

#include "characters/enemies/stomp.h"

namespace {

const engine::Size kContentSize(80.f, 60.f);
const engine::Vec2 kArmatureOffset(40.f, 0.f);
const char* const kArmatureName = "jump_fire";
const char* const kInitAction = "run";

constexpr float kLeapGravity = -0.4f;  // points per frame per frame: peaks 312 above the start
// The counter value at which the next leap starts: one leap every 180 steps.
constexpr int kLastStepOfLeap = 179;

}  // namespace

engine::Size JumpFire::getContentSizeMy() { return kContentSize; }
int JumpFire::getTagMy() { return toTag(SpriteType::JumpFire); }
engine::Vec2 JumpFire::getArmatureOffsetMy() { return kArmatureOffset; }
std::string JumpFire::getArmatureNameMy() { return kArmatureName; }
std::string JumpFire::getInitActionMy() { return kInitAction; }

bool JumpFire::init() {
    if (!ArmatureCharacter::init()) return false;
    acceleration.y = kLeapGravity;
    velocity = leapVelocity;
    return true;
}

void JumpFire::hit(const engine::Vec2& /*v*/) {}
bool JumpFire::canOnLift() { return false; }
void JumpFire::meetTop(TileInfo* /*tile*/) {}
void JumpFire::meetBottom(TileInfo* /*tile*/) {}
void JumpFire::meetLeft(TileInfo* /*tile*/) {}
void JumpFire::meetRight(TileInfo* /*tile*/) {}

// No tile query at all.
void JumpFire::step() {
    accelerate();
    setPosition(position() + velocity);
    if (leapCounter >= kLastStepOfLeap) {
        leapCounter = 0;
        setPosition(spawnPoint);
        velocity = leapVelocity;
    } else {
        ++leapCounter;
    }
}

void JumpFire::meet() { stomp::hurtPlayer(); }
