#include "game/tutorial_layer.h"

#include <cassert>
#include <cstdint>
#include <string>

#include "app/data_stub.h"
#include "app/game_constants.h"
#include "app/player_settings.h"
#include "app/visible_rect.h"
#include "engine/actions.h"
#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/events.h"
#include "engine/scene_director.h"
#include "engine/shape_node.h"
#include "engine/text_label.h"
#include "game/game_scene.h"
#include "game/hud_layer.h"
#include "screens/menu_focus.h"

namespace {

using engine::Vec2;

const char* const kShowTutorialEvent = "MSG_SHOW_TUTORIAL";
const char* const kNextTutorialEvent = "MSG_NEXT_TUTORIAL";

// The dark overlay around the hole.
constexpr std::uint8_t kOverlayOpacity = 220;
// Only the hole's shape matters; the colour is never seen.
const engine::Color4f kHoleColour{0.f, 1.f, 0.f, 1.f};
constexpr float kHoleSlideSeconds = 0.3f;
// Step 3's hole keeps this much more room left of the fire button, points.
constexpr int kFireExtraMargin = 40;
// Step 3's hole starts off the design area's right edge, whatever the view.
constexpr float kDesignWidth = 1136.f;

// The instruction in the middle of the design area.
const char* const kLabelFont = "res/fonts/Walibi0615.ttf";
constexpr float kLabelFontSize = 36.f;   // points
constexpr float kLabelWidthLimit = 600.f;  // points; longer texts wrap
const Vec2 kLabelPosition(568.f, 320.f);

// The label's pop when a text arrives, and its shrink and fade between texts
// (seconds).
constexpr float kPopScale = 1.1f;
constexpr float kPopSeconds = 0.1f;
constexpr float kSettleSeconds = 0.05f;
constexpr float kShrinkScale = 0.8f;
constexpr float kShrinkSeconds = 0.1f;
constexpr float kFadeSeconds = 0.2f;

int truncated(float v) { return static_cast<int>(v); }

std::string labelOf(PlayAction action, int slot) {
    return PlayerSettings::keyLabel(PlayerSettings::binding(action, slot));
}

engine::Action* popThen(bool& ready) {
    return engine::ActionSequence::create({
        engine::ScaleAction::to(kPopSeconds, kPopScale),
        engine::ScaleAction::to(kSettleSeconds, 1.f),
        engine::CallbackAction::create([&ready] { ready = true; }),
    });
}

}  // namespace

TutorialLayer* TutorialLayer::create() { return engine::makeAutoreleased<TutorialLayer>(); }

bool TutorialLayer::init() {
    if (!Layer::init()) return false;
    step1Started = step1Ready = false;
    step2Started = step2Ready = false;
    step3Started = step3Ready = false;
    highlightMargin = 80;
    listen();
    return true;
}

void TutorialLayer::listen() {
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();

    // Claims without swallowing: the HUD below gets the same touch.
    engine::TouchListener* touches = engine::TouchListener::create();
    touches->setSwallowTouches(false);
    touches->onBegan = [](const engine::Touch&) { return true; };
    touches->onEnded = [this](const engine::Touch& t) {
        if (!pauseTapped(t.location)) showNextTutorial();
    };
    input.addListenerWithSceneGraphPriority(touches, this);

    // Bound to the layer too, so that a scene left halfway takes them along.
    showListener = engine::CustomEventListener::create(kShowTutorialEvent, [this](const engine::CustomEvent&) {
        DataStub& data = *DataStub::getInstance();
        // Played by keys or a pad, the steps name what to press.
        byKeys_ = MenuFocus::isShown();
        byPad_ = byKeys_ && MenuFocus::padInUse();
        data.gamePause(true);
        showTutorial1();
        data.tutorialHoldsPause = step1Started;
    });
    input.addListenerWithSceneGraphPriority(showListener, this);
    nextListener = engine::CustomEventListener::create(
        kNextTutorialEvent, [this](const engine::CustomEvent&) { showNextTutorial(); });
    input.addListenerWithSceneGraphPriority(nextListener, this);
}

// The tap that opens the pause overlay is meant for the pause button alone.
bool TutorialLayer::pauseTapped(const Vec2& p) const {
    const auto* scene = dynamic_cast<const GameScene*>(parent());
    return scene != nullptr && scene->hud != nullptr && scene->hud->pausesAt(p);
}

std::string TutorialLayer::stepText(int step) const {
    const char* const touchTexts[3] = {tutorialText1, tutorialText2, tutorialText3};
    if (!byKeys_) return touchTexts[step - 1];
    const int slot = byPad_ ? PlayerSettings::kPadSlot : 0;
    switch (step) {
        case 1: return "Move hero left and right with " + labelOf(PlayAction::Left, slot) + " and " +
                       labelOf(PlayAction::Right, slot) + "!";
        case 2: return "Hold " + labelOf(PlayAction::Jump, slot) + " down for higher jumps!";
        default: return "Shoot at enemies with " + labelOf(PlayAction::Fire, slot) + "!";
    }
}

// The hole shows a touch button of the right-handed layout; none while the
// buttons are hidden or stand mirrored.
int TutorialLayer::holeWidth(int width) const {
    return HudLayer::touchButtonsShown() && !PlayerSettings::leftHanded() ? width : 0;
}

void TutorialLayer::showNextTutorial() {
    if (step1Ready && !step2Started && !step2Ready) {
        showTutorial2();
    } else if (step2Ready && !step3Started && !step3Ready) {
        showTutorial3();
    } else if (step1Ready && step2Ready && step3Ready) {
        showTutorialOver();
    }
}

void TutorialLayer::showTutorial1() {
    DataStub& data = *DataStub::getInstance();
    data.initTutorialShowed();
    if (data.tutorialShowed || step1Started) return;
    step1Started = true;
    stencil = engine::ShapeNode::create();

    const int w = holeWidth(truncated(data.moveButtonsPos.x + static_cast<float>(highlightMargin)));
    drawStencil(w, 2 * highlightMargin,
                Vec2(static_cast<float>(-w), static_cast<float>(truncated(data.moveButtonsPos.y) - highlightMargin)),
                Vec2(static_cast<float>(w), 0.f));

    clipper = engine::ClipNode::create(stencil);
    clipper->setInverted(true);
    clipper->addChild(engine::ColorLayer::create(engine::Color4{0, 0, 0, kOverlayOpacity}));
    addChild(clipper);

    label = engine::TextLabel::create(stepText(1), kLabelFont, kLabelFontSize);
    if (label == nullptr) {
        step1Ready = true;  // no instruction to wait for
        return;
    }
    label->setAlignment(engine::HAlign::Left, engine::VAlign::Top);
    label->setAnchor(Vec2(0.5f, 0.5f));
    label->setWidthLimit(kLabelWidthLimit);
    label->setPosition(kLabelPosition);
    addChild(label);
    label->runAction(popThen(step1Ready));
}

void TutorialLayer::showTutorial2() {
    DataStub& data = *DataStub::getInstance();
    data.initTutorialShowed();
    if (data.tutorialShowed || step2Started) return;
    step2Started = true;

    const float right = VisibleRect::right().x;
    const int w = holeWidth(truncated(right - data.jumpButtonPos.x + static_cast<float>(highlightMargin)));
    drawStencil(w, 2 * highlightMargin,
                Vec2(right, static_cast<float>(truncated(data.jumpButtonPos.y) - highlightMargin)),
                Vec2(static_cast<float>(-w), 0.f));
    swapLabelText(stepText(2), step2Ready);
}

void TutorialLayer::showTutorial3() {
    DataStub& data = *DataStub::getInstance();
    data.initTutorialShowed();
    if (data.tutorialShowed || step3Started) return;
    step3Started = true;

    // The hole starts at the design width even when the view ends further
    // left, so there it stops short of the margin it keeps elsewhere.
    const float right = VisibleRect::right().x;
    const int w = holeWidth(
        truncated(right - data.fireButtonPos.x + static_cast<float>(highlightMargin) + kFireExtraMargin));
    drawStencil(w, 2 * highlightMargin,
                Vec2(kDesignWidth, static_cast<float>(truncated(data.fireButtonPos.y) - highlightMargin)),
                Vec2(static_cast<float>(-w), 0.f));
    swapLabelText(stepText(3), step3Ready);
}

void TutorialLayer::swapLabelText(const std::string& text, bool& ready) {
    if (label == nullptr) {
        ready = true;
        return;
    }
    engine::TextLabel* target = label;
    label->runAction(engine::ActionSequence::create({
        engine::ActionGroup::create({
            engine::ScaleAction::to(kShrinkSeconds, kShrinkScale),
            engine::FadeAction::out(kFadeSeconds),
        }),
        engine::CallbackAction::create([target, text] { target->setText(text); }),
        engine::ActionGroup::create({
            engine::ScaleAction::to(kShrinkSeconds, 1.f),
            engine::FadeAction::in(kFadeSeconds),
        }),
        popThen(ready),
    }));
}

void TutorialLayer::drawStencil(int w, int h, const Vec2& start, const Vec2& move) {
    assert(stencil != nullptr);
    if (stencil == nullptr) return;
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    stencil->clear();
    stencil->drawFilledPolygon({Vec2(0.f, 0.f), Vec2(fw, 0.f), Vec2(fw, fh), Vec2(0.f, fh)}, kHoleColour, 0.f);
    stencil->setPosition(start);
    stencil->runAction(engine::MoveAction::by(kHoleSlideSeconds, move));
}

void TutorialLayer::showTutorialOver() {
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();
    input.removeListener(showListener);
    input.removeListener(nextListener);
    showListener = nextListener = nullptr;

    DataStub& data = *DataStub::getInstance();
    data.setTutorialShowed(true);

    if (clipper != nullptr) clipper->removeFromParent();
    if (label != nullptr) label->removeFromParent();
    clipper = nullptr;
    stencil = nullptr;
    label = nullptr;
    // Usually called from one of this layer's own listeners: it lives on
    // until the end of the frame.
    retain();
    autorelease();
    removeFromParent();

    data.tutorialHoldsPause = false;
    data.gameResume();
}
