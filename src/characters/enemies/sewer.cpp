/*
 * Builds an armature that slides down and up for ever behind a clip, while the node itself stays
 * where it was put. init() assembles the stencil, clip and armature, registers the node and then
 * starts the cycle through startRising(). The physics step and the tile reactions are empty, so
 * the cycle is driven by the armature's own action.
 */
#include "characters/enemies/sewer.h"

#include "app/data_stub.h"
#include "characters/enemies/stomp.h"
#include "engine/actions.h"
#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/resources/armature.h"

namespace {

// Reported like any armature enemy's, but never applied: see init().
const engine::Size kContentSize(80.f, 180.f);
const engine::Vec2 kArmatureOffset(52.f, 0.f);
const char* const kArmatureName = "sewer";
const char* const kInitAction = "run";
constexpr int kArmatureZ = 3;
const engine::Vec2 kFeetAnchor(0.5f, 0.f);

// The pipe's opening, points from the marker tile's corner.
constexpr float kOpeningWidth = 104.f;
constexpr float kOpeningHeight = 156.f;
const engine::Color4 kStencilColour{255, 255, 255, 255};

// The plant's cycle: down out of sight, wait, up, wait (seconds; 13 s).
constexpr float kSinkDepth = 104.f;  // points
constexpr float kSinkSeconds = 3.f;
constexpr float kHiddenSeconds = 5.f;
constexpr float kRiseSeconds = 3.f;
constexpr float kShownSeconds = 2.f;

}  // namespace

engine::Size Sewer::getContentSizeMy() { return kContentSize; }
int Sewer::getTagMy() { return toTag(SpriteType::Sewer); }
engine::Vec2 Sewer::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Sewer::getArmatureNameMy() { return kArmatureName; }
std::string Sewer::getInitActionMy() { return kInitAction; }

bool Sewer::init() {
    // Goes past ArmatureCharacter::init(), since the size is left unset and the armature is
    // attached under the clip here.
    if (!Character::init()) return false;
    setTag(getTagMy());
    setAnchor(kFeetAnchor);
    stencil = engine::ColorLayer::create(kStencilColour, kOpeningWidth, kOpeningHeight);
    engine::ClipNode* clip = engine::ClipNode::create(stencil);
    // Without a clip node the armature is attached directly below, so the plant still moves but is
    // not cut off while sunk.
    if (clip) addChild(clip);
    // An unknown armature is a content fault the armature library reports.
    armature = engine::Armature::create(getArmatureNameMy());
    if (armature) {
        armature->play(getInitActionMy(), engine::kOwnTransition, engine::AnimationLoop::Loop);
        armature->setPosition(getArmatureOffsetMy());
        armature->setLocalZOrder(kArmatureZ);
        if (clip)
            clip->addChild(armature);
        else
            addChild(armature);
    }
    DataStub::getInstance()->characters.pushBack(this);
    // startRising() dereferences the armature, so it may run only when one was created.
    if (armature) startRising();
    return true;
}

void Sewer::startRising() {
    // The two moves cancel out, from y 0 to -104 and back to 0, so the repeated cycle does not
    // drift.
    armature->runAction(engine::RepeatAction::forever(engine::ActionSequence::create({
        engine::MoveAction::by(kSinkSeconds, engine::Vec2(0.f, -kSinkDepth)),
        engine::DelayAction::create(kHiddenSeconds),
        engine::MoveAction::by(kRiseSeconds, engine::Vec2(0.f, kSinkDepth)),
        engine::DelayAction::create(kShownSeconds),
    })));
}

void Sewer::hit(const engine::Vec2& v) {
    // Puts the armature back at its raised place first, so a plant hit while sunk does not start
    // its knock-out from as low as -104.
    if (armature) armature->setPosition(getArmatureOffsetMy());
    Character::hit(v);
}

bool Sewer::canOnLift() { return false; }
void Sewer::meetTop(TileInfo* /*tile*/) {}
void Sewer::meetBottom(TileInfo* /*tile*/) {}
void Sewer::meetLeft(TileInfo* /*tile*/) {}
void Sewer::meetRight(TileInfo* /*tile*/) {}
void Sewer::step() {}

void Sewer::meet() { stomp::hurtPlayer(); }
