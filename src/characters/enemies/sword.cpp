/*
 * Places a blade that takes part in contacts but not in motion: its step, tile reactions and hit()
 * are empty, and meeting the player goes straight to hurting.
 */
#include "characters/enemies/sword.h"

#include "characters/enemies/stomp.h"
#include "engine/resources/armature.h"

namespace {

const engine::Size kContentSize(56.f, 40.f);
const engine::Vec2 kArmatureOffset(28.f, 0.f);
const char* const kArmatureName = "sword";
const char* const kInitAction = "run";
constexpr float kAnimationSpeedScale = 0.5f;

}  // namespace

engine::Size Sword::getContentSizeMy() { return kContentSize; }
int Sword::getTagMy() { return toTag(SpriteType::Sword); }
engine::Vec2 Sword::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Sword::getArmatureNameMy() { return kArmatureName; }
std::string Sword::getInitActionMy() { return kInitAction; }

bool Sword::init() {
    if (!ArmatureCharacter::init()) return false;
    // Follows the base init() because the armature has to exist first; at 0.5 the animation takes
    // twice as long.
    if (armature) armature->setSpeedScale(kAnimationSpeedScale);
    return true;
}

// Left empty so that a knock-out has no effect here.
void Sword::hit(const engine::Vec2& /*v*/) {}
bool Sword::canOnLift() { return false; }
void Sword::meetTop(TileInfo* /*tile*/) {}
void Sword::meetBottom(TileInfo* /*tile*/) {}
void Sword::meetLeft(TileInfo* /*tile*/) {}
void Sword::meetRight(TileInfo* /*tile*/) {}
void Sword::step() {}

void Sword::meet() { stomp::hurtPlayer(); }
