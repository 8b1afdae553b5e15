/*
 * Turns touches and keys into the hero's controls and shows the time, coins, bullets, hearts and
 * gems of the running level. Setup first resets the clock and the held-button flags in DataStub,
 * then builds the panels, the warning and the buttons, and last listens for input. Touch and key
 * handlers meet in the same press and release methods, which write the DataStub flags and swap the
 * button pictures; fingerButtons_ remembers which buttons each finger holds. GameScene::update
 * calls step() before the hero moves, and there the clock ticks, the display is refreshed from
 * DataStub and a held jump is prolonged. For level 0 nothing is built or listened to, and step()
 * returns at once.
 */
#include "game/hud_layer.h"

#include <cstdint>
#include <string>

#include "app/data_stub.h"
#include "app/design_resolution.h"
#include "app/player_settings.h"
#include "app/visible_rect.h"
#include "characters/player.h"
#include "engine/actions.h"
#include "engine/events.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "game/overlay_factory.h"
#include "screens/menu_focus.h"
#include "screens/stage_type.h"

namespace {

using engine::KeyCode;
using engine::Vec2;

constexpr int kHudZ = 1;
constexpr std::uint8_t kOpaque = 255;
// The overlay is a child of the running scene, not of this layer, so this order has to beat the
// scene's other children rather than kHudZ.
constexpr int kPauseOverlayZ = 100000;

const char* const kTopLeftLayout = "node/TopLeftHudNode.csb";
const char* const kTopRightLayout = "node/TopRightHudNode.csb";

// The last-seconds warning: a faint clock face and a big number.
const char* const kWarningPicture = "css_pics/clock_bg.png";
const char* const kWarningFont = "res/fonts/Walibi0615.ttf";
constexpr float kWarningFontSize = 200.f;  // points
constexpr uint8_t kWarningOpacity = 122;
constexpr float kWarningBgScale = 2.5f;
constexpr int kWarningOutlineWidth = 4;  // points
constexpr int kWarningSeconds = 5;       // shown from this many seconds left
// Each tick the number pops from twice its size back to its own.
constexpr float kWarningPopScale = 2.f;
constexpr float kWarningShrinkSeconds = 0.1f;
// The three factors follow each other on a start scale of 2: 2 x 0.5 = 1, then x 1.02 = 1.02, then
// x 0.98 = 0.9996, so the number ends at practically its own size.
constexpr float kWarningShrinkBy = 0.5f;
constexpr float kWarningWobbleSeconds = 0.05f;
constexpr float kWarningWobbleUp = 1.02f;
constexpr float kWarningWobbleDown = 0.98f;

// The touch buttons' size and opacity settings are percentages of this.
constexpr int kFullPercent = 100;

// The mark that an assist is on, below the top-right panel.
constexpr float kAssistMarkFontSize = 20.f;  // points
constexpr int kAssistMarkOutline = 2;        // points
const engine::Color4 kAssistMarkColor{120, 230, 255, 255};
// The mark is anchored at its own top-right corner, so this is where that corner lands: 16 points
// in from the right edge and 118 below the top.
const Vec2 kAssistMarkOffset(-16.f, -118.f);  // from the top-right corner

// The clock counts calls of step(), not real time: a level second is 60 counted frames, however
// long they took.
constexpr int kFramesPerSecond = 60;
constexpr int kClockPickupSeconds = 50;

// Button places from the screen corners, points.
constexpr Vec2 kRightButtonOffset(310.f, 90.f);  // from the bottom-left corner
constexpr Vec2 kLeftButtonOffset(110.f, 90.f);   // from the bottom-left corner
const Vec2 kJumpButtonOffset(-140.f, 110.f);  // from the bottom-right corner
const Vec2 kFireButtonOffset(-80.f, 290.f);   // from the bottom-right corner
// Midway between the two move buttons' x.
constexpr float kSplitOffset = (kLeftButtonOffset.x + kRightButtonOffset.x) / 2.f;
// Neither move button owns a band this wide on each side of the split.
constexpr int kSplitDeadBand = 1;

// The index ties three lists together: name i belongs to the i-th sprite in showGem and to
// gemPicked[i] in DataStub. Changing the order here means changing it there too.
const char* const kGemNames[3] = {"gem1", "gem2", "gem3"};

const char* const kNextTutorialEvent = "MSG_NEXT_TUTORIAL";

// A null node fails both casts and is left alone, so a panel without one of its named children
// needs no check by the caller.
void setNodeText(engine::Node* node, const std::string& text) {
    if (auto* widget = dynamic_cast<engine::TextWidget*>(node)) {
        widget->setText(text);
    } else if (auto* label = dynamic_cast<engine::TextLabel*>(node)) {
        label->setText(text);
    }
}

// Takes null on purpose: the panel children and button sprites come from resources and may not
// have been found.
void showNode(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

// What a finger holds, as bits.
enum Button : unsigned { kLeftButton = 1u, kRightButton = 2u, kJumpButton = 4u, kFireButton = 8u };

}  // namespace

HudLayer* HudLayer::create(int level) { return engine::makeAutoreleased<HudLayer>(level); }

// data.levelTime has to hold this level's time before the layer is made, because the clock is
// filled from it here and nowhere else in this class.
bool HudLayer::init(int level) {
    if (!Layer::init()) return false;
    levelNum = level;
    DataStub& data = *DataStub::getInstance();
    data.timeLeft = data.levelTime;
    // These flags live in the shared DataStub and not in the layer, so a button still held when an
    // earlier level ended would otherwise steer the hero in this one.
    data.leftPressed = data.rightPressed = data.firePressed = data.jumpHeld = false;
    data.paused = false;
    data.tutorialHoldsPause = false;
    if (levelNum == 0) return true;
    buildLayout();
    data.initBloodNum();
    // Taken after initBloodNum so that the first showHearts finds no difference and does not blink
    // the hearts as if hit points had just been gained.
    shownBloodNum = data.bloodNum;
    listen();
    return true;
}

// The nodes are created first and placed afterwards: layOut moves what exists and creates nothing,
// which is why it alone can be run again when the view changes.
void HudLayer::buildLayout() {
    buildPanels();
    buildWarning();
    right_ = addButton("button/right.png", "button/right_pressed.png");
    left_ = addButton("button/left.png", "button/left_pressed.png");
    jump_ = addButton("button/jump.png", "button/jump_pressed.png");
    fire_ = addButton("button/fire.png", "button/fire_pressed.png");
    assistMark_ = engine::TextLabel::create("assist", kWarningFont, kAssistMarkFontSize);
    if (assistMark_ != nullptr) {
        assistMark_->setTextColor(kAssistMarkColor);
        assistMark_->enableOutline(engine::Color4{0, 0, 0, 255}, kAssistMarkOutline);
        assistMark_->setAnchor(Vec2(1.f, 1.f));
        addChild(assistMark_, kHudZ);
    }
    layOut();
    showTouchButtons();
    showAssistMark();
    onViewChanged(this, [this] { layOut(); });
}

// Small and out of the way, but always there while an assist is on.
void HudLayer::showAssistMark() { showNode(assistMark_, PlayerSettings::anyAssist()); }

// Everything is placed from the visible area's corners and middle, again
// whenever the window changes shape.
// Left-handed, the buttons stand mirrored about the screen's middle.
void HudLayer::layOut() {
    DataStub& data = *DataStub::getInstance();
    const Vec2 leftBottom = VisibleRect::leftBottom();
    const Vec2 rightBottom = VisibleRect::rightBottom();
    // Mirroring a point is this sum minus its x. With visible edges at 0 and 1000 the jump
    // button's 1000 - 140 = 860 becomes 140. The sum of the edges, not the width, is used because
    // the left edge need not be at 0: edges at -100 and 1100 give the same middle.
    mirrorSum_ = leftBottom.x + rightBottom.x;
    // Both settings are kept as they were when the layout was made; followButtonSettings compares
    // them with the current ones to see whether to lay out again.
    leftHanded_ = PlayerSettings::leftHanded();
    buttonSize_ = PlayerSettings::touchButtonSize();
    // The move buttons keep their order: mirrored, they swap places.
    const Vec2 leftButton = toScreen(leftBottom + (leftHanded_ ? kRightButtonOffset : kLeftButtonOffset));
    // The offsets are exchanged before mirroring, which would otherwise put the right button left
    // of the left one. With a mirror sum of 1000 the left button stands at 1000 - 310 = 690 and
    // the right one at 1000 - 110 = 890.
    data.moveButtonsPos = toScreen(leftBottom + (leftHanded_ ? kLeftButtonOffset : kRightButtonOffset));
    data.jumpButtonPos = toScreen(rightBottom + kJumpButtonOffset);
    data.fireButtonPos = toScreen(rightBottom + kFireButtonOffset);
    right_.place(data.moveButtonsPos);
    left_.place(leftButton);
    jump_.place(data.jumpButtonPos);
    fire_.place(data.fireButtonPos);
    // A size of 80 gives a scale of 0.8. The casts matter: divided as integers, any size below 100
    // would give 0.
    const float scale = static_cast<float>(buttonSize_) / static_cast<float>(kFullPercent);
    for (const ButtonPair* pair : {&left_, &right_, &jump_, &fire_}) {
        for (engine::Sprite* sprite : {pair->normal, pair->pressed}) {
            if (sprite != nullptr) sprite->setScale(scale);
        }
    }
    if (topLeftPanel_ != nullptr) topLeftPanel_->setPosition(VisibleRect::leftTop());
    if (topRightPanel_ != nullptr) topRightPanel_->setPosition(VisibleRect::rightTop());
    if (clockBg != nullptr) clockBg->setPosition(VisibleRect::center());
    if (clockTxt != nullptr) clockTxt->setPosition(VisibleRect::center());
    if (assistMark_ != nullptr) assistMark_->setPosition(VisibleRect::rightTop() + kAssistMarkOffset);
    // With the visible left edge at 0 this is (110 + 310) / 2 = 210. Left then means x below 209
    // and right means x above 211; between them a finger holds neither. The value is in
    // right-handed points, so it is not mirrored.
    split_ = static_cast<int>(leftBottom.x + kSplitOffset);
    // Half of this is the border between the move zones and the jump and fire side.
    rightEdge_ = VisibleRect::rightTop().x;
}

void HudLayer::buildPanels() {
    DataStub& data = *DataStub::getInstance();
    topLeftPanel_ = data.cssCreateNode(kTopLeftLayout);
    if (topLeftPanel_ != nullptr) {
        addChild(topLeftPanel_, kHudZ);
        coinTxt = topLeftPanel_->childByName("coinTxt");
        heart1Sp = topLeftPanel_->childByName("heart1Sp");
        heart2Sp = topLeftPanel_->childByName("heart2Sp");
        heart3Sp = topLeftPanel_->childByName("heart3Sp");
        pauseSp_ = topLeftPanel_->childByName("pauseSp");
    }
    topRightPanel_ = data.cssCreateNode(kTopRightLayout);
    if (engine::Node* topRight = topRightPanel_) {
        addChild(topRight, kHudZ);
        timeTxt = topRight->childByName("timeTxt");
        bulletTxt = topRight->childByName("bulletTxt");
        gem1Sp = topRight->childByName("gem1Sp");
        gem2Sp = topRight->childByName("gem2Sp");
        gem3Sp = topRight->childByName("gem3Sp");
    }
    // Read from DataStub, which init does not clear of gems, so a gem already marked there is
    // shown from the start.
    showNode(gem1Sp, data.gemPicked[0]);
    showNode(gem2Sp, data.gemPicked[1]);
    showNode(gem3Sp, data.gemPicked[2]);
}

// Both nodes are made hidden before the level starts; a tick near the end merely shows them.
// tickClock hides them again when time is gained.
void HudLayer::buildWarning() {
    clockBg = engine::Sprite::createWithFile(kWarningPicture);
    if (clockBg != nullptr) {
        clockBg->setOpacity(kWarningOpacity);
        clockBg->setScale(kWarningBgScale);
        clockBg->setVisible(false);
        addChild(clockBg, kHudZ);
    }
    clockTxt = engine::TextLabel::create(std::to_string(kWarningSeconds), kWarningFont, kWarningFontSize);
    if (clockTxt != nullptr) {
        clockTxt->setOpacity(kWarningOpacity);
        clockTxt->enableOutline(engine::Color4{0, 0, 0, 255}, kWarningOutlineWidth);
        clockTxt->setVisible(false);
        addChild(clockTxt);
    }
}

// Both pictures are added and the released one is left showing. They have no place yet: layOut
// must run before they are seen where they belong.
HudLayer::ButtonPair HudLayer::addButton(const char* normalFrame, const char* pressedFrame) {
    ButtonPair pair;
    pair.normal = engine::Sprite::createWithFrameName(normalFrame);
    pair.pressed = engine::Sprite::createWithFrameName(pressedFrame);
    for (engine::Sprite* sprite : {pair.normal, pair.pressed}) {
        if (sprite != nullptr) addChild(sprite, kHudZ);
    }
    pair.show(false);
    return pair;
}

// Both pictures get the same place, so swapping them on a press does not shift the button, and
// inFireZone can measure the released one even while it is hidden.
void HudLayer::ButtonPair::place(const Vec2& position) const {
    for (engine::Sprite* sprite : {normal, pressed}) {
        if (sprite != nullptr) sprite->setPosition(position);
    }
}

// Pressed or released is told by visibility alone. Whether the buttons are seen at all is told by
// opacity in showTouchButtons, so neither setting undoes the other.
void HudLayer::ButtonPair::show(bool down) const {
    showNode(normal, !down);
    showNode(pressed, down);
}

void HudLayer::listen() {
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();
    engine::TouchListener* touches = engine::TouchListener::create();
    // touchBegan returns true for any touch, so together with this the layer claims each touch
    // that reaches it and listeners behind it do not get it.
    touches->setSwallowTouches(true);
    touches->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    touches->onMoved = [this](const engine::Touch& t) { touchMoved(t); };
    touches->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    // A touch the system takes away must let go of its buttons like a lifted finger, or the hero
    // would keep running.
    touches->onCancelled = [this](const engine::Touch& t) { touchEnded(t); };
    input.addListenerWithSceneGraphPriority(touches, this);

    engine::KeyListener* keys = engine::KeyListener::create();
    keys->onPressed = [this](KeyCode k) { keyPressed(k); };
    keys->onReleased = [this](KeyCode k) { keyReleased(k); };
    input.addListenerWithSceneGraphPriority(keys, this);
}

// ---- Zones ----

bool HudLayer::inLeftZone(const Vec2& p) const { return p.x < static_cast<float>(split_ - kSplitDeadBand); }

bool HudLayer::inRightZone(const Vec2& p) const {
    // Strictly below the middle, while inRightHalf includes it, so a finger exactly on the middle
    // jumps and does not also move.
    return static_cast<float>(split_ + kSplitDeadBand) < p.x && p.x < rightEdge_ / 2.f;
}

bool HudLayer::inRightHalf(const Vec2& p) const { return p.x >= rightEdge_ / 2.f; }

// The zones are those of the right-handed layout; a left-handed touch is
// mirrored into it first (toRightHanded).
bool HudLayer::inFireZone(const Vec2& p) const {
    if (fire_.normal == nullptr) return false;
    engine::Rect box = fire_.normal->boundingBox();
    // The sprite's box is on the screen but p is in right-handed points, so the box is mirrored
    // back. The old right edge becomes the new left one: with a mirror sum of 1000, a box from 60
    // to 100 becomes 900 to 940.
    if (leftHanded_) box.origin.x = mirrorSum_ - box.maxX();
    // The zone starts half a width left of the picture, at its bottom edge, and has no limit to
    // the right or upward. For a box from 900 to 940 it starts at 920 - 40 = 880.
    return p.x >= box.midX() - box.size.width && p.y >= box.minY();
}

bool HudLayer::inPauseArea(const Vec2& p) const {
    if (topLeftPanel_ == nullptr || pauseSp_ == nullptr) return false;
    // The button's box is measured from its panel, so the panel's position is taken off the touch.
    // Callers pass the unmirrored screen point, since the panel stays top left for left-handed
    // players as well.
    return pauseSp_->boundingBox().containsPoint(p - topLeftPanel_->position());
}

// ---- Actions ----

void HudLayer::pressLeft() {
    DataStub& data = *DataStub::getInstance();
    data.leftPressed = true;
    left_.show(true);
    // The latest press wins: the opposite direction is dropped, so pressing never leaves both
    // flags set.
    data.rightPressed = false;
    right_.show(false);
}

void HudLayer::pressRight() {
    DataStub& data = *DataStub::getInstance();
    data.rightPressed = true;
    right_.show(true);
    data.leftPressed = false;
    left_.show(false);
}

void HudLayer::releaseLeft() {
    DataStub::getInstance()->leftPressed = false;
    left_.show(false);
}

void HudLayer::releaseRight() {
    DataStub::getInstance()->rightPressed = false;
    right_.show(false);
}

void HudLayer::pressJump() {
    DataStub::getInstance()->jumpBtnPressedCommon();
    jump_.show(true);
}

void HudLayer::releaseJump() {
    // Ends the prolonged jump: keepJump finds the flag down at the next step and sets its count
    // back to 0.
    DataStub::getInstance()->jumpHeld = false;
    jump_.show(false);
}

void HudLayer::pressFire() {
    DataStub& data = *DataStub::getInstance();
    // The press itself fires one shot, if there is a hero and shooting is allowed. The flag and
    // the picture below follow the button even when no shot was made.
    if (data.player != nullptr && shootingAllowed()) data.player->fire();
    data.firePressed = true;
    fire_.show(true);
}

void HudLayer::releaseFire() {
    DataStub::getInstance()->firePressed = false;
    fire_.show(false);
}

// ---- Touches ----

Vec2 HudLayer::toScreen(const Vec2& rightHanded) const {
    return leftHanded_ ? Vec2(mirrorSum_ - rightHanded.x, rightHanded.y) : rightHanded;
}

// Mirroring twice gives back the same point, so one formula serves both directions: with a sum of
// 1000, 860 becomes 140 and 140 becomes 860.
Vec2 HudLayer::toRightHanded(const Vec2& onScreen) const { return toScreen(onScreen); }

// In right-handed points; mirrored, the move buttons' zones swap with them.
bool HudLayer::pressesLeft(const Vec2& p) const { return leftHanded_ ? inRightZone(p) : inLeftZone(p); }
// Left-handed, a touch on the left button at 690 comes here as 310 with a mirror sum of 1000. That
// lies in the right zone, which is why the two zones trade meanings.
bool HudLayer::pressesRight(const Vec2& p) const { return leftHanded_ ? inLeftZone(p) : inRightZone(p); }

bool HudLayer::touchBegan(const engine::Touch& touch) {
    // Noted before showTouchButtons, which in automatic mode asks MenuFocus what the last input
    // was.
    MenuFocus::noteInput(false);
    showTouchButtons();
    unsigned& held = fingerButtons_[touch.id];
    // Cleared explicitly, in case the touch id still has an entry from before.
    held = 0;
    // The finger is tracked but holds nothing; pausing waits until it is lifted. Without this
    // return the same touch would also press the move button under the pause picture.
    if (inPauseArea(touch.location)) return true;
    const Vec2 p = toRightHanded(touch.location);
    if (pressesLeft(p)) {
        pressLeft();
        held |= kLeftButton;
    }
    if (pressesRight(p)) {
        pressRight();
        held |= kRightButton;
    }
    // Fire is tested before jump because the fire zone lies over part of the jump side; the order
    // makes one finger do one of them, not both.
    if (inFireZone(p)) {
        pressFire();
        held |= kFireButton;
    } else if (inRightHalf(p)) {
        pressJump();
        held |= kJumpButton;
    }
    return true;
}

void HudLayer::touchMoved(const engine::Touch& touch) {
    const Vec2 p = toRightHanded(touch.location);
    unsigned& held = fingerButtons_[touch.id];
    // The tests below use the state from before this move, so a button taken over during the move
    // is not examined again in it. letGo changes the same map entry that held refers to.
    const unsigned before = held;
    // A finger can slide from one move button to the other, but a finger that has left both, or
    // began on neither, gains none by moving; it has to be lifted and put down again.
    if ((before & kLeftButton) != 0u) {
        if (pressesRight(p)) {
            letGo(touch.id, kLeftButton);
            pressRight();
            held |= kRightButton;
        } else if (!pressesLeft(p)) {
            letGo(touch.id, kLeftButton);
        }
    }
    if ((before & kRightButton) != 0u) {
        if (pressesLeft(p)) {
            letGo(touch.id, kRightButton);
            pressLeft();
            held |= kLeftButton;
        } else if (!pressesRight(p)) {
            letGo(touch.id, kRightButton);
        }
    }
    // The whole right half keeps the jump, so a jumping finger that strays into the fire zone goes
    // on jumping and does not fire.
    if ((before & kJumpButton) != 0u && !inRightHalf(p)) letGo(touch.id, kJumpButton);
    if ((before & kFireButton) != 0u && !inFireZone(p)) letGo(touch.id, kFireButton);
}

void HudLayer::letGo(int touchId, unsigned button) {
    // This finger's bit goes first, then the others are searched: with two fingers on jump,
    // lifting one leaves the jump held, and lifting the second releases it.
    fingerButtons_[touchId] &= ~button;
    for (const auto& [id, held] : fingerButtons_) {
        if (id != touchId && (held & button) != 0u) return;
    }
    // Expects a single button bit; anything other than the first three is taken for fire.
    switch (button) {
        case kLeftButton:
            releaseLeft();
            break;
        case kRightButton:
            releaseRight();
            break;
        case kJumpButton:
            releaseJump();
            break;
        default:
            releaseFire();
            break;
    }
}

// Once the hero is dying or the level is finishing (the HUD is hidden then),
// a result or revive overlay is on its way: a pause overlay would cover it and
// resuming would start the level music over it.
bool HudLayer::pauseAllowed() const {
    const Player* player = DataStub::getInstance()->player;
    return isVisible() && (player == nullptr || !player->isDying);
}

// Being paused is tested separately, because the HUD can still be visible and the hero alive while
// the game stands still.
bool HudLayer::shootingAllowed() const { return pauseAllowed() && !DataStub::getInstance()->paused; }

void HudLayer::touchEnded(const engine::Touch& touch) {
    const unsigned held = fingerButtons_[touch.id];
    for (unsigned button : {kLeftButton, kRightButton, kJumpButton, kFireButton}) {
        if ((held & button) != 0u) letGo(touch.id, button);
    }
    // Erased after the loop, since letGo looks the finger up by id and would create the entry
    // anew.
    fingerButtons_.erase(touch.id);
    // Comes after the releases, so the finger that opens the overlay leaves no button held beneath
    // it.
    if (pausesAt(touch.location)) openPauseOverlay();
}

void HudLayer::openPauseOverlay() {
    DataStub::getInstance()->gamePause(true);
    engine::Scene* running = engine::SceneDirector::instance()->runningScene();
    engine::Node* overlay = createPauseOverlay();
    if (running != nullptr && overlay != nullptr) running->addChild(overlay, kPauseOverlayZ);
}

// Escape, the pad's Back and the keys bound to pause (P, Pause and the pad's
// Start at first) pause as the pause button does; the overlay then takes the
// keys. A key held through the fade into the level does not.
bool HudLayer::isPauseKey(KeyCode key) {
    PlayAction action = PlayAction::Left;
    // These two are tested before the player's own bindings, so they pause whatever they or other
    // keys are bound to.
    if (key == KeyCode::Escape || key == KeyCode::PadBack) return true;
    return PlayerSettings::actionOf(key, action) && action == PlayAction::Pause;
}

// ---- Keys ----

// Under an overlay no touch reaches the level, and neither does a key press;
// releases still pass so that nothing stays held.
void HudLayer::keyPressed(KeyCode key) {
    // The input is noted even under an overlay, before the return below, so the touch buttons and
    // the menu focus follow a change from touch to keys there too.
    MenuFocus::noteInput(true);
    MenuFocus::noteKeySource(key);
    showTouchButtons();
    if (overlayShown()) return;
    if (isPauseKey(key)) {
        if (pauseAllowed() && !engine::SceneDirector::instance()->isReplayingHeldInput()) openPauseOverlay();
        // Returns even when pausing was refused, so a pause key never goes on to act as a play
        // key.
        return;
    }
    PlayAction action = PlayAction::Left;
    if (!PlayerSettings::actionOf(key, action)) return;
    switch (action) {
        case PlayAction::Left:
            pressLeft();
            break;
        case PlayAction::Right:
            pressRight();
            break;
        case PlayAction::Fire:
            pressFire();
            break;
        case PlayAction::Jump:
            pressJump();
            break;
        case PlayAction::Pause:
            return;
    }
    // Sent for a key bound to moving, firing or jumping; unbound keys and pause keys have returned
    // before this.
    engine::SceneDirector::instance()->inputDispatcher().dispatchCustomEvent(kNextTutorialEvent);
}

void HudLayer::keyReleased(KeyCode key) {
    PlayAction action = PlayAction::Left;
    if (!PlayerSettings::actionOf(key, action)) return;
    switch (action) {
        case PlayAction::Left:
            releaseLeft();
            break;
        case PlayAction::Right:
            releaseRight();
            break;
        case PlayAction::Jump:
            releaseJump();
            break;
        case PlayAction::Fire:
            releaseFire();
            break;
        case PlayAction::Pause:
            break;
    }
}

// Automatic: the buttons show while the last input was a touch, so that a
// keyboard or pad player sees the hero and the ground ahead.
bool HudLayer::touchButtonsShown() {
    switch (PlayerSettings::touchButtons()) {
        case TouchButtons::Always: return true;
        case TouchButtons::Never: return false;
        case TouchButtons::Automatic: break;
    }
    return !MenuFocus::isShown();
}

void HudLayer::showTouchButtons() {
    // Hidden buttons become fully transparent rather than invisible. The touch zones do not look
    // at opacity, so the first touch already works while it brings the buttons back.
    const int percent = touchButtonsShown() ? PlayerSettings::touchButtonOpacity() : 0;
    // Multiplied before dividing to keep the fraction: 50 percent gives 255 * 50 / 100 = 127. The
    // percentage must stay within 0 to 100 to fit the byte.
    const auto opacity = static_cast<std::uint8_t>(kOpaque * percent / kFullPercent);
    for (const ButtonPair* pair : {&left_, &right_, &jump_, &fire_}) {
        for (engine::Sprite* sprite : {pair->normal, pair->pressed}) {
            if (sprite != nullptr) sprite->setOpacity(opacity);
        }
    }
}

// Changed in the settings over the pause overlay: the buttons follow.
void HudLayer::followButtonSettings() {
    // A new layout is made only when a remembered setting differs. The opacity is not remembered
    // and is simply set again each time.
    if (PlayerSettings::leftHanded() != leftHanded_ || PlayerSettings::touchButtonSize() != buttonSize_) layOut();
    showTouchButtons();
}

// ---- Per frame ----

void HudLayer::step() {
    if (levelNum == 0) return;
    // The clock goes first, so the time-up test and the counters below work with this frame's
    // time.
    tickClock();
    DataStub& data = *DataStub::getInstance();
    if (data.timeLeft <= 0 && data.player != nullptr) data.player->letDying(StageType::TimeUp);
    showCounters();
    showHearts();
    showAssistMark();
    followButtonSettings();
    keepJump();
}

void HudLayer::tickClock() {
    DataStub& data = *DataStub::getInstance();
    // The assist's stopped clock: the level is never lost to time.
    if (!PlayerSettings::clockStopped() && ++frameCount >= kFramesPerSecond) {
        // Reached on the 60th counted frame. While the clock is stopped the condition ends before
        // the increment, so the part of a second already counted is kept for later.
        frameCount = 0;
        data.timeLeft -= 1;
        // Equality makes the sound play on the one tick that reaches this time. If a pick-up lifts
        // the clock above it, the sound plays again on the way down.
        if (data.timeLeft == data.hurryTime) data.playSound("Hurry");
        if (data.timeLeft <= kWarningSeconds) showWarning();
    }
    // Checked every frame: a revive or a clock pick-up raises the clock
    // between two ticks, and the warning goes with it.
    if (data.timeLeft > kWarningSeconds) {
        showNode(clockBg, false);
        showNode(clockTxt, false);
    }
}

void HudLayer::showWarning() {
    showNode(clockBg, true);
    if (clockTxt == nullptr) return;
    clockTxt->setVisible(true);
    clockTxt->setText(std::to_string(DataStub::getInstance()->timeLeft));
    // Set outright at each tick, because the actions below multiply the current scale and leave it
    // slightly off 1. They last 0.2 seconds together, well within a normal second between ticks.
    clockTxt->setScale(kWarningPopScale);
    clockTxt->runAction(engine::ActionSequence::create({
        engine::ScaleAction::by(kWarningShrinkSeconds, kWarningShrinkBy),
        engine::ScaleAction::by(kWarningWobbleSeconds, kWarningWobbleUp),
        engine::ScaleAction::by(kWarningWobbleSeconds, kWarningWobbleDown),
    }));
}

void HudLayer::showCounters() {
    DataStub& data = *DataStub::getInstance();
    setNodeText(timeTxt, std::to_string(data.timeLeft));
    setNodeText(coinTxt, data.getDispStringCoinNum());
    setNodeText(bulletTxt, data.getDispStringBulletNum());
}

void HudLayer::showHearts() {
    DataStub& data = *DataStub::getInstance();
    const int blood = data.bloodNum;
    // Outside 1 to the maximum no heart is shown at all; with 2 hit points the first two are.
    const bool inRange = blood >= 1 && blood <= DataStub::bloodNumMax;
    showNode(heart1Sp, inRange);
    showNode(heart2Sp, inRange && blood >= 2);
    showNode(heart3Sp, inRange && blood >= 3);
    if (blood == shownBloodNum) return;
    if (blood > shownBloodNum) {
        for (engine::Node* heart : {heart1Sp, heart2Sp, heart3Sp}) data.blinkActionForNodeOnce(heart);
    }
    // Updated after gains and losses alike: a gain blinks once instead of at every step, and a
    // loss is the base for noticing the next gain.
    shownBloodNum = blood;
}

void HudLayer::keepJump() {
    DataStub& data = *DataStub::getInstance();
    if (data.jumpHeld) {
        if (data.player != nullptr) data.player->jumpKeep();
        // The count before this frame is compared, so the hero gets one call more than
        // jumpKeepFrames: with 10, the frames counted 0 to 10 make 11 calls, and the last one
        // drops the flag.
        const int keptBefore = jumpKeepCount++;
        if (keptBefore >= data.jumpKeepFrames) data.jumpHeld = false;
    }
    // Tested again after the block, so a jump that has just run out and one the player let go both
    // start the next count from 0.
    if (!data.jumpHeld) jumpKeepCount = 0;
}

// There is no upper limit. Picked up with 3 seconds left, it makes 53, and the next tickClock
// takes the warning off the screen.
void HudLayer::addClock() { DataStub::getInstance()->timeLeft += kClockPickupSeconds; }

void HudLayer::showGem(const std::string& name) {
    engine::Node* sprites[3] = {gem1Sp, gem2Sp, gem3Sp};
    for (int i = 0; i < 3; ++i) {
        if (name != kGemNames[i]) continue;
        showNode(sprites[i], true);
        // Recorded in DataStub even if the panel has no such sprite, so the pick does not depend
        // on the picture. A name that matches none of the three changes nothing.
        DataStub::getInstance()->gemPicked[i] = true;
        return;
    }
}
