#pragma once

#include <string>

#include "engine/ref.h"
#include "screens/stage_type.h"
#include "screens/trans_layer.h"

namespace engine {
class Action;
class Armature;
class Node;
}  // namespace engine

// The result panel put over the frozen game when a level ends: a ribbon
// saying what happened, the gems taken after a win, the bouncing dead hero
// after a loss, and retry, level select and next level.
class StageScene : public TransLayer {
public:
    /// Only DataStub::showStage creates it. skipInterstitial: the panel
    /// follows a rewarded video and shows no interstitial.
    static StageScene* createLayer(StageType type, bool skipInterstitial);
    bool init() override;
    void onEnter() override;

    /// Sets the panel up for the outcome: button handlers, gems or hero.
    void setStageType(StageType type);
    /// Reports the outcome with the level number to the analytics hook.
    void logLevelEvent(const std::string& text);
    /// What the ribbon says: the level was won, or why it was lost.
    const std::string& ribbonText() const;

    StageType stageType = StageType::Failed;
    bool skipInterstitial = false;

    /// Whether the panel asked for the interstitial when it was put on screen.
    bool interstitialRequested() const { return interstitialRequested_; }

private:
    void setRibbonText(const std::string& text);

    engine::Armature* hero = nullptr;
    engine::Node* titleTxt = nullptr;
    engine::Node* gemNode = nullptr;
    engine::Node* gemSps[3] = {nullptr, nullptr, nullptr};
    engine::Node* retryBtn = nullptr;
    engine::Node* levelsBtn = nullptr;
    engine::Node* nextBtn = nullptr;
    engine::RefPtr<engine::Action> heroBounce;
    bool interstitialRequested_ = false;
};
