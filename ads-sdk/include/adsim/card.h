#pragma once

// The screen side of the simulation. The SDK has no window of its own: the
// host application implements CardPresenter and draws the card that stands
// for a shown ad; the player's close tap goes back through
// Runtime::requestCardClose. At most one card is up at a time.

#include <string>

namespace adsim {

enum class CardKind { Interstitial, RewardedVideo };

struct CardView {
    CardKind kind = CardKind::Interstitial;
    std::string adUnitId;
    /// Seconds of simulated time since the card came up.
    double shownSeconds = 0.0;
    /// Interstitials: seconds before the card may be closed. Videos: 0.
    double closeAfterSeconds = 0.0;
    /// Videos: the length of the video in seconds. Interstitials: 0.
    double videoSeconds = 0.0;
    bool rewardGranted = false;

    /// Whether a close tap is taken now (a video may be closed at any time,
    /// without its reward before the end).
    bool closeable() const { return shownSeconds >= closeAfterSeconds; }
    /// Videos: the part played, 0 to 1.
    double videoProgress() const {
        if (videoSeconds <= 0.0) return 0.0;
        const double part = shownSeconds / videoSeconds;
        return part < 0.0 ? 0.0 : (part > 1.0 ? 1.0 : part);
    }
};

class CardPresenter {
public:
    virtual ~CardPresenter() = default;
    /// A card came up; draw it over everything and take every touch.
    virtual void cardShown(const CardView& card) = 0;
    /// Once per Runtime::advance while the card is up, with the new time.
    virtual void cardUpdated(const CardView& card) = 0;
    /// The card is gone; stop drawing it and let touches through.
    virtual void cardHidden() = 0;
};

}  // namespace adsim
