/*
 * Builds the pause overlay from its layout and wires each button to its effect. The audio switches
 * flip a flag kept in DataStub, then call the same refresh methods that init uses, so the markers
 * are drawn from the stored state rather than from the tap. Keys go through the focus, and those
 * it leaves over press the resume button, so touch and keys share one handler.
 */
#include "screens/pause_layer.h"

#include "app/data_stub.h"
#include "engine/ref.h"
#include "screens/menu_focus.h"
#include "screens/level_select_scene.h"
#include "screens/pre_scene.h"
#include "screens/scene_fade.h"
#include "screens/settings_layer.h"
#include "screens/text_button.h"
#include "engine/resources/widgets.h"

namespace {

constexpr float kSettingsFontSize = 30.f;  // points
// Below the panel's buttons, from the layout's middle, points.
const engine::Vec2 kSettingsPosition(0.f, -240.f);

}  // namespace

PauseLayer* PauseLayer::create() { return engine::makeAutoreleased<PauseLayer>(); }

bool PauseLayer::init() {
    if (!TransLayer::init()) return false;
    DataStub& data = *DataStub::getInstance();

    engine::Node* root = data.cssCreateNode("node/PauseNode.csb");
    if (root == nullptr) return false;
    placeInMiddle(root);
    addChild(root);
    engine::Node* audioNode = root->childByName("audioNode");
    // Without the audio node both markers stay null, which the refresh methods check before
    // showing or hiding them.
    if (audioNode != nullptr) {
        soundDisableSp = audioNode->childByName("soundDisableSp");
        musicDisableSp = audioNode->childByName("musicDisableSp");
    }

    data.addBtnEvent(root, "resumeBtn", [this] {
        // Removal can destroy this layer, so the resume call goes through the singleton and uses
        // no member.
        removeFromParent();
        DataStub::getInstance()->resumeFromPauseOverlay();
    });
    data.addBtnEvent(root, "retryBtn", [] { PreScene::retryScene(); });
    data.addBtnEvent(root, "levelsBtn", [] {
        DataStub::getInstance()->removeAllBgCache();
        fadeToScene(LevelSelectScene::createScene());
    });
    data.addBtnEvent(audioNode, "soundBtn", [this] {
        DataStub& d = *DataStub::getInstance();
        // The stored setting is loaded before it is flipped, since the new value is the opposite
        // of the one read.
        d.initPlaySound();
        d.setPlaySoundOn(!d.playSoundOn);
        initPlaySoundBtn();
    });
    data.addBtnEvent(audioNode, "musicBtn", [this] {
        DataStub& d = *DataStub::getInstance();
        d.initPlayMusic();
        d.setPlayMusicOn(!d.playMusicOn);
        // Turning music on starts nothing here: the level track comes back
        // when the game resumes.
        initPlayMusicBtn();
    });

    initPlaySoundBtn();
    initPlayMusicBtn();
    // Must come before the focus is filled below, because it creates the text that is added there
    // last.
    addSettingsText(root);
    // The key that paused resumes: Escape, P or the pad's Start.
    engine::Node* resume = root->childByName("resumeBtn");
    MenuFocus* focus = MenuFocus::addTo(this, [resume](MenuAction action) {
        if (action == MenuAction::Back || action == MenuAction::Pause) pressButton(resume);
    });
    // The first name added is where the focus starts, so Return resumes unless the player has
    // moved.
    focus->addNamed(root, {"resumeBtn", "retryBtn", "levelsBtn"});
    focus->addNamed(audioNode, {"soundBtn", "musicBtn"});
    focus->add(settingsTxt_);
    return true;
}

void PauseLayer::addSettingsText(engine::Node* root) {
    settingsTxt_ = createTextButton("Settings", kSettingsFontSize);
    settingsTxt_->setPosition(kSettingsPosition);
    // 1000 + 1 = 1001 puts the settings above a focus ring placed at MenuFocus::kZOrder.
    DataStub::getInstance()->addBtnEvent(settingsTxt_, [this] { addChild(SettingsLayer::create(), MenuFocus::kZOrder + 1); });
    root->addChild(settingsTxt_);
}

void PauseLayer::initPlaySoundBtn() {
    DataStub& data = *DataStub::getInstance();
    data.initPlaySound();
    if (soundDisableSp != nullptr) soundDisableSp->setVisible(!data.playSoundOn);
}

void PauseLayer::initPlayMusicBtn() {
    DataStub& data = *DataStub::getInstance();
    data.initPlayMusic();
    if (musicDisableSp != nullptr) musicDisableSp->setVisible(!data.playMusicOn);
    // Runs from init as well, so opening the overlay with music off also stops a track still
    // playing.
    if (!data.playMusicOn) data.stopMusic();
}
