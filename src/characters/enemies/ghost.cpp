/*
 * Moves a ghost around a circle by advancing an angle and computing the position from it, so
 * velocity, gravity and tiles play no part. Its knock-out and tile hooks are empty, leaving the
 * orbit undisturbed, and any contact handled by meet() hurts the player.
 */
#include "characters/enemies/ghost.h"

#include <cmath>
#include <new>

#include "characters/enemies/stomp.h"
#include "engine/resources/armature.h"

namespace {

const engine::Size kContentSize(56.f, 75.f);
const engine::Vec2 kArmatureOffset(28.f, 0.f);
const char* const kArmatureName = "ghost";
const char* const kInitAction = "run";

// Armature art faces left; mirrored it faces right.
constexpr float kFaceLeft = 1.f;
constexpr float kFaceRight = -1.f;

}  // namespace

Ghost* Ghost::create() {
    auto* ghost = new (std::nothrow) Ghost();
    if (!ghost || !ghost->init()) {
        delete ghost;
        return nullptr;
    }
    ghost->autorelease();
    return ghost;
}

engine::Size Ghost::getContentSizeMy() { return kContentSize; }
int Ghost::getTagMy() { return toTag(SpriteType::Ghost); }
engine::Vec2 Ghost::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Ghost::getArmatureNameMy() { return kArmatureName; }
std::string Ghost::getInitActionMy() { return kInitAction; }

void Ghost::hit(const engine::Vec2& /*v*/) {}
bool Ghost::canOnLift() { return false; }
void Ghost::meetTop(TileInfo* /*tile*/) {}
void Ghost::meetBottom(TileInfo* /*tile*/) {}
void Ghost::meetLeft(TileInfo* /*tile*/) {}
void Ghost::meetRight(TileInfo* /*tile*/) {}

void Ghost::step() {
    orbitAngle += orbitStep;
    // Restarting at 0 near a full turn keeps the angle small, and the jump is hardly visible
    // because both angles lie at the rightmost point of the circle.
    if (orbitAngle > orbitLimit) orbitAngle = 0.f;
    const float radius = static_cast<float>(orbitRadius);
    setPosition(orbitCenter + engine::Vec2(radius * std::cos(orbitAngle), radius * std::sin(orbitAngle)));
    // Compared after the move, so the facing matches the new position; at equal x it faces left.
    if (armature) armature->setScaleX(playerPosition.x > position().x ? kFaceRight : kFaceLeft);
}

// There is no stomp test, so landing on top hurts too.
void Ghost::meet() { stomp::hurtPlayer(); }
