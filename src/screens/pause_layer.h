#pragma once

#include "screens/trans_layer.h"

namespace engine {
class Node;
}

// The pause overlay: resume, retry, level select and the two audio switches.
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

private:
    engine::Node* musicDisableSp = nullptr;
    engine::Node* soundDisableSp = nullptr;
};
