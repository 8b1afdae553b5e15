#pragma once

#include "adsim/presentation.h"

// The game's listener for rewarded-video events: it only keeps
// reward_video_finished, which the frame step reads when the video closes.
// A video counts as rewarded only if the reward came after it started.
class LoggingRewardedVideoListener : public adsim::VideoEventSink {
public:
    /// Sets reward_video_finished (the reward's type and amount do not matter).
    virtual void OnRewarded(const adsim::Reward& reward);
    /// Clears reward_video_finished when a video starts playing.
    virtual void OnPresentationStateChanged(adsim::Presentation state);
    ~LoggingRewardedVideoListener() override = default;

private:
    void rewardGranted(const adsim::Reward& reward) override { OnRewarded(reward); }
    void presentationChanged(adsim::Presentation state) override { OnPresentationStateChanged(state); }
};
