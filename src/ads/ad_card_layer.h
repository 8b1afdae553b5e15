#pragma once

// The ads SDK's screen on this platform. Each frame it moves the SDK's clock
// on by the frame's time (so every ad request completes in the frame loop),
// and while an ad is shown it draws the ad's card over everything and takes
// every touch: an interstitial's close button appears after its first
// seconds; a rewarded video shows its progress and a close button at once
// (closing before the end forfeits the reward).

#include <memory>

#include "adsim/card.h"
#include "adsim/runtime.h"
#include "engine/layer.h"

namespace engine {
class ColorLayer;
class TextLabel;
}  // namespace engine

class AdCardLayer : public engine::Layer, public adsim::CardPresenter {
public:
    /// Drives and presents for `runtime`.
    static AdCardLayer* create(std::shared_ptr<adsim::Runtime> runtime);
    bool init(std::shared_ptr<adsim::Runtime> runtime);
    ~AdCardLayer() override;

    /// Advances the SDK by dt seconds (1/60).
    void update(float dt) override;

    void cardShown(const adsim::CardView& card) override;
    void cardUpdated(const adsim::CardView& card) override;
    void cardHidden() override;

    bool isCardShown() const { return cardShown_; }
    /// Whether the close button is on screen now.
    bool isCloseButtonShown() const;
    /// The middle of the close button, design points (for scripted taps).
    engine::Vec2 closeButtonCentre() const;
    /// The headline and the status line of the card shown ("" when none).
    std::string headline() const;
    std::string statusLine() const;

private:
    void buildCard();
    void placeCard();
    void showState(const adsim::CardView& card);
    bool closeButtonHit(const engine::Vec2& location) const;

    std::shared_ptr<adsim::Runtime> runtime_;
    bool cardShown_ = false;
    engine::ColorLayer* backdrop_ = nullptr;
    engine::ColorLayer* panel_ = nullptr;
    engine::TextLabel* headline_ = nullptr;
    engine::TextLabel* body_ = nullptr;
    engine::TextLabel* unit_ = nullptr;
    engine::TextLabel* status_ = nullptr;
    engine::ColorLayer* progressTrack_ = nullptr;
    engine::ColorLayer* progressFill_ = nullptr;
    engine::ColorLayer* closeButton_ = nullptr;
};
