/*
 * Builds a character from the values its subclass getters return, starts its looping animation and
 * registers it for play.
 */
#include "characters/armature_character.h"

#include "app/data_stub.h"
#include "engine/resources/armature.h"

namespace {

constexpr float kArmatureSpeedScale = 0.4f;
constexpr int kArmatureZ = 3;
const engine::Vec2 kFeetAnchor(0.5f, 0.f);

}  // namespace

// The getters are virtual, so this must run after construction, when the subclass versions are
// reachable.
bool ArmatureCharacter::init() {
    if (!Character::init()) return false;
    setContentSize(getContentSizeMy());
    setTag(getTagMy());
    // An unknown armature name is a content fault the armature library
    // reports; the character then stays without a look.
    armature = engine::Armature::create(getArmatureNameMy());
    if (armature) {
        armature->play(getInitActionMy(), engine::kOwnTransition, engine::AnimationLoop::Loop);
        armature->setSpeedScale(kArmatureSpeedScale);
        armature->setPosition(getArmatureOffsetMy());
        armature->setLocalZOrder(kArmatureZ);
    }
    setAnchor(kFeetAnchor);
    if (armature) addChild(armature);
    // Registered last, so a failed base init leaves no entry behind.
    DataStub::getInstance()->characters.pushBack(this);
    return true;
}

// Character::playOnce looks among the frame animations; here the name goes to the armature.
void ArmatureCharacter::playOnce(const std::string& name) {
    if (armature) armature->play(name, engine::kOwnTransition, engine::AnimationLoop::Once);
}
