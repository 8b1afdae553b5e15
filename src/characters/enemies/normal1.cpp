/*
 * Gives the plain walker its size, armature and tag, restores its walking speed before each
 * physics step, and leaves contact with the player to the stomp helpers.
 */
#include "characters/enemies/normal1.h"

#include <cmath>

#include "characters/enemies/stomp.h"

namespace {

const engine::Size kContentSize(58.f, 40.f);
const engine::Vec2 kArmatureOffset(28.f, 0.f);
const char* const kArmatureName = "normal1";
const char* const kInitAction = "run";

constexpr float kWalkSpeed = 1.f;  // points per frame

}  // namespace

engine::Size Normal1::getContentSizeMy() { return kContentSize; }
int Normal1::getTagMy() { return toTag(SpriteType::Normal1); }
engine::Vec2 Normal1::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Normal1::getArmatureNameMy() { return kArmatureName; }
std::string Normal1::getInitActionMy() { return kInitAction; }

void Normal1::resumeWalking() {
    // Compares the magnitude, so 1 and -1 both pass untouched, while a speed of 0 or 3 becomes -1.
    if (onSolid() && std::fabs(velocity.x) != kWalkSpeed) velocity.x = -kWalkSpeed;
}

void Normal1::step() {
    resumeWalking();
    Character::step();
}

void Normal1::meet() { stomp::killOrHurt(*this); }
