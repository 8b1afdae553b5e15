/*
 * Supplies the spiny walker's size, armature and tag; its movement is inherited.
 */
#include "characters/enemies/prick.h"

#include "characters/enemies/stomp.h"

namespace {

const engine::Size kContentSize(120.f, 56.f);
const engine::Vec2 kArmatureOffset(58.f, 0.f);
const char* const kArmatureName = "prick";
const char* const kInitAction = "run";

}  // namespace

engine::Size Prick::getContentSizeMy() { return kContentSize; }
int Prick::getTagMy() { return toTag(SpriteType::Prick); }
engine::Vec2 Prick::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Prick::getArmatureNameMy() { return kArmatureName; }
std::string Prick::getInitActionMy() { return kInitAction; }

// Skips the stomp check altogether, so landing on top hurts the player just as touching a side
// does.
void Prick::meet() { stomp::hurtPlayer(); }
