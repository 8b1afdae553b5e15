/*
 * Reduces the video callbacks to one atomic flag; states other than VideoStarted leave it as it
 * is.
 */
#include "ads/logging_rewarded_video_listener.h"

#include "ads/ad_flags.h"

void LoggingRewardedVideoListener::OnRewarded(const adsim::Reward&) { reward_video_finished = true; }

void LoggingRewardedVideoListener::OnPresentationStateChanged(adsim::Presentation state) {
    if (state == adsim::Presentation::VideoStarted) reward_video_finished = false;
}
