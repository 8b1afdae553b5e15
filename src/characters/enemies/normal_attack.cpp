/*
 * Supplies the values that set this walker apart, namely its size, armature offset, armature name,
 * first animation and tag; stepping and contact handling are inherited unchanged from Normal1.
 */
#include "characters/enemies/normal_attack.h"

namespace {

const engine::Size kContentSize(56.f, 45.f);
const engine::Vec2 kArmatureOffset(28.f, 0.f);
const char* const kArmatureName = "normal_attack";
const char* const kInitAction = "run";

}  // namespace

engine::Size NormalAttack::getContentSizeMy() { return kContentSize; }
int NormalAttack::getTagMy() { return toTag(SpriteType::NormalAttackTag); }
engine::Vec2 NormalAttack::getArmatureOffsetMy() { return kArmatureOffset; }
std::string NormalAttack::getArmatureNameMy() { return kArmatureName; }
std::string NormalAttack::getInitActionMy() { return kInitAction; }
