#pragma once

// What an ad shows, and how a rewarded video reports to the game.

#include <string>

namespace adsim {

enum class Presentation {
    Hidden,
    /// The ad's card covers the screen.
    CoveringScreen,
    /// Rewarded videos only: the video is playing.
    VideoStarted,
    /// Rewarded videos only: the video played to its end; the card stays
    /// until it is closed.
    VideoCompleted,
};

const char* describe(Presentation presentation);

/// What a watched video earns. The simulation always grants one "coin".
struct Reward {
    std::string type;
    float amount = 0.f;
};

/// Receives a rewarded video's events. Calls come from Runtime::advance on
/// the thread that advances the runtime; for one video they arrive in the
/// order CoveringScreen, VideoStarted, reward, VideoCompleted, Hidden (a video
/// closed early skips the reward and VideoCompleted).
class VideoEventSink {
public:
    virtual ~VideoEventSink() = default;
    /// The video played to its end.
    virtual void rewardGranted(const Reward& reward) = 0;
    virtual void presentationChanged(Presentation presentation) = 0;
};

}  // namespace adsim
