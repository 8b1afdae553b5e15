#pragma once

#include <string>

#include "engine/layer.h"
#include "screens/menu_keys.h"

namespace engine {
class Node;
class Scene;
class TextWidget;
}  // namespace engine
class MenuFocus;

// The title over the live demo level: start, the sound and music switches,
// the privacy policy, the settings; the back key asks before the game ends.
class BeginScene : public engine::Layer {
public:
    /// Autoreleased.
    static engine::Scene* createScene();
    static BeginScene* create();
    bool init() override;

    /// Shows the music "off" marker for the switch, and starts the title
    /// track or stops the music to match it.
    void initPlayMusicBtn();
    /// Shows the sound "off" marker for the switch.
    void initPlaySoundBtn();

    /// The web page the "Privacy Policy" text opens (set when building).
    static const std::string& privacyPolicyAddress();

    engine::TextWidget* privacyText() const { return privacyTxt; }
    engine::TextWidget* settingsText() const { return settingsTxt; }

private:
    void addPrivacyPolicyText();
    void addSettingsText();
    void keyAction(MenuAction action);

    engine::Node* startBtn = nullptr;
    engine::Node* soundBtn = nullptr;
    engine::Node* musicBtn = nullptr;
    engine::Node* soundDisableSp = nullptr;
    engine::Node* musicDisableSp = nullptr;
    engine::TextWidget* privacyTxt = nullptr;
    engine::TextWidget* settingsTxt = nullptr;
    MenuFocus* focus_ = nullptr;
};
