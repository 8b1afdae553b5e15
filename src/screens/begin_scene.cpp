/*
 * Builds the title layer from a layout file, wires its buttons and two text buttons to their
 * actions, and lays it over the demo level. Touches reach the widgets directly, while menu keys go
 * through keyAction, which offers them to an open quit question, then to the focus ring, and last
 * handles Back itself. The sound and music switches live in DataStub; the layer only mirrors them,
 * so after a change the matching init...Btn method must run again to bring the markers into line.
 */
#include "screens/begin_scene.h"

#include "app/data_stub.h"
#include "app/design_resolution.h"
#include "app/visible_rect.h"
#include "engine/events.h"
#include "engine/resources/web_address.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "screens/level_select_scene.h"
#include "screens/menu_backdrop.h"
#include "screens/menu_focus.h"
#include "screens/quit_confirm_layer.h"
#include "screens/scene_fade.h"
#include "screens/settings_layer.h"
#include "screens/text_button.h"

#ifndef QUARN_PRIVACY_POLICY_URL
#error "QUARN_PRIVACY_POLICY_URL is set by the build"
#endif

namespace {

constexpr float kStartPulseSeconds = 1.0f;
constexpr float kPrivacyFontSize = 18.f;
const engine::Vec2 kPrivacyAboveBottom(0.f, 20.f);
constexpr float kSettingsFontSize = 30.f;
const engine::Vec2 kSettingsFromLeftBottom(100.f, 40.f);
// Above the title's widgets, the privacy text and the title's focus ring.
constexpr int kQuestionZOrder = MenuFocus::kZOrder + 1;

// Passes null through, so lookups can be chained: if the layout or its audioNode is missing, the
// pointers below it simply become null.
engine::Node* childOf(engine::Node* parent, const char* name) {
    return parent == nullptr ? nullptr : parent->childByName(name);
}

}  // namespace

// The backdrop already holds the demo level and its veil, so adding this layer afterwards draws
// the title over both.
engine::Scene* BeginScene::createScene() {
    engine::Scene* scene = createMenuBackdrop();
    scene->addChild(BeginScene::create());
    return scene;
}

BeginScene* BeginScene::create() { return engine::makeAutoreleased<BeginScene>(); }

// The string is built on the first call and lives until the program ends, so the returned
// reference stays valid after the scene is gone.
const std::string& BeginScene::privacyPolicyAddress() {
    static const std::string address = QUARN_PRIVACY_POLICY_URL;
    return address;
}

bool BeginScene::init() {
    if (!engine::Layer::init()) return false;
    DataStub& data = *DataStub::getInstance();
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();

    engine::Node* root = data.cssCreateNode("node/BeginNode.csb");
    if (root != nullptr) {
        root->setPosition(VisibleRect::center());
        addChild(root);
    }
    startBtn = childOf(root, "startBtn");
    data.expandActionForNode(startBtn, kStartPulseSeconds);

    // The demo level behind the title gets no touches; the title's own
    // widgets lie above this layer and still do.
    auto* swallower = engine::TouchListener::create();
    swallower->setSwallowTouches(true);
    swallower->onBegan = [](const engine::Touch&) { return true; };
    input.addListenerWithSceneGraphPriority(swallower, this);

    engine::Node* audioNode = childOf(root, "audioNode");
    soundBtn = childOf(audioNode, "soundBtn");
    musicBtn = childOf(audioNode, "musicBtn");
    soundDisableSp = childOf(audioNode, "soundDisableSp");
    musicDisableSp = childOf(audioNode, "musicDisableSp");
    initPlaySoundBtn();
    // Entering the title therefore also starts or stops the music, not just the marker.
    initPlayMusicBtn();

    data.addBtnEvent(startBtn, [] {
        DataStub::getInstance()->removeAllBgCache();
        // The level select is fully built before the fade begins, since the argument is evaluated
        // first.
        fadeToScene(LevelSelectScene::createScene());
    });
    data.addBtnEvent(soundBtn, [this] {
        DataStub& d = *DataStub::getInstance();
        d.initPlaySound();
        // Flips the stored switch first; the call after it reads the new value back to set the
        // marker.
        d.setPlaySoundOn(!d.playSoundOn);
        initPlaySoundBtn();
    });
    data.addBtnEvent(musicBtn, [this] {
        DataStub& d = *DataStub::getInstance();
        d.initPlayMusic();
        d.setPlayMusicOn(!d.playMusicOn);
        initPlayMusicBtn();
    });

    // Both texts must exist before the focus list below is filled, because the list copies the
    // pointers as they are at that moment.
    addPrivacyPolicyText();
    addSettingsText();
    focus_ = MenuFocus::create();
    addChild(focus_, MenuFocus::kZOrder);
    // The order matters: without a usable focus, MenuFocus falls back to the first pressable
    // button added, which puts start ahead of the rest. Null entries are dropped by add().
    for (engine::Node* button : {startBtn, soundBtn, musicBtn, static_cast<engine::Node*>(privacyTxt),
                                 static_cast<engine::Node*>(settingsTxt)}) {
        focus_->add(button);
    }
    listenToMenuKeys(this, [this](MenuAction action) { keyAction(action); });

    // A new window shape: the title is built again for it.
    onViewChanged(this, [] {
        // Not while a fade runs: the screen it leads to would be replaced.
        engine::SceneDirector* director = engine::SceneDirector::instance();
        // The new title starts afresh, so an open settings layer or quit question is not carried
        // over.
        if (!director->isFading()) director->replaceScene(BeginScene::createScene());
    });
    return true;
}

void BeginScene::addSettingsText() {
    settingsTxt = createTextButton("Settings", kSettingsFontSize);
    settingsTxt->setPosition(VisibleRect::leftBottom() + kSettingsFromLeftBottom);
    // Shares the quit question's z-order, which puts the settings above the title's widgets and
    // focus ring too.
    DataStub::getInstance()->addBtnEvent(settingsTxt, [this] { addChild(SettingsLayer::create(), kQuestionZOrder); });
    addChild(settingsTxt);
}

// An open quit question takes every action and nothing behind it reacts. Otherwise Back gets past
// the focus ring, which handles only directions and Activate, and opens the question.
void BeginScene::keyAction(MenuAction action) {
    if (auto* question = dynamic_cast<QuitConfirmLayer*>(childByName(QuitConfirmLayer::kName))) {
        question->answer(action);
        return;
    }
    if (focus_->handle(action)) return;
    if (action == MenuAction::Back) addChild(QuitConfirmLayer::create(), kQuestionZOrder);
}

void BeginScene::addPrivacyPolicyText() {
    privacyTxt = createTextButton("Privacy Policy", kPrivacyFontSize);
    privacyTxt->setPosition(VisibleRect::bottom() + kPrivacyAboveBottom);
    // The callback hears each stage of a touch, so it waits for the lift; otherwise a single tap
    // could open the page more than once.
    privacyTxt->addTouchCallback([](engine::Widget*, engine::WidgetTouchEvent event) {
        // The engine refuses anything but an http or https address.
        if (event == engine::WidgetTouchEvent::Ended) engine::openWebAddress(privacyPolicyAddress());
    });
    addChild(privacyTxt);
}

// Runs once from init and again after each press of the switch, so the marker and the music follow
// the same stored value. The marker may be missing from the layout; the music is still set.
void BeginScene::initPlayMusicBtn() {
    DataStub& data = *DataStub::getInstance();
    data.initPlayMusic();
    if (musicDisableSp != nullptr) musicDisableSp->setVisible(!data.playMusicOn);
    if (data.playMusicOn) {
        data.playBgMusic();
    } else {
        data.stopMusic();
    }
}

void BeginScene::initPlaySoundBtn() {
    DataStub& data = *DataStub::getInstance();
    data.initPlaySound();
    if (soundDisableSp != nullptr) soundDisableSp->setVisible(!data.playSoundOn);
}
