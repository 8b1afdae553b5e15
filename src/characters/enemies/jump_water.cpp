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
    // The tile handlers do nothing, so it passes through tiles; standing in
    // one still sets onGroundFlag, which holds its fall speed meanwhile.
    Character::step();
    ++leapCounter;
    if (leapCounter >= leapPeriod) {
        leapCounter = 0;
        setPosition(spawnPoint);
        velocity = leapVelocity;
    }
}

void JumpWater::meet() { stomp::knockOutOrHurt(*this); }
