#pragma once

#include "screens/trans_layer.h"

namespace engine {
class Node;
class TextWidget;
}  // namespace engine

// The pause overlay: resume, retry, level select, the two audio switches and
// the settings.
// The HUD adds it over the frozen game right after DataStub::gamePause.
class PauseLayer : public TransLayer {
public:
    static PauseLayer* create();
    bool init() override;

    /// Shows the "off" marker when effects are switched off.
    void initPlaySoundBtn();
    /// Shows the "off" marker when music is switched off, and then keeps the
    /// music stopped.
    void initPlayMusicBtn();

    /// The z-order the HUD adds it at, above everything of the game.
    static constexpr int kZOrder = 100000;

    engine::TextWidget* settingsText() const { return settingsTxt_; }

private:
    void addSettingsText(engine::Node* root);

    engine::TextWidget* settingsTxt_ = nullptr;
    engine::Node* musicDisableSp = nullptr;
    engine::Node* soundDisableSp = nullptr;
};
