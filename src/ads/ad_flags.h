#pragma once

// The ad service's process-wide state, all false at start. Written by
// NotiLayer's frame step and operations; reward_video_finished also by the
// listener, which an SDK may call from a thread of its own, hence atomic.

#include <atomic>

/// A rewarded video has loaded and may be offered.
extern bool rewardedAdsReady;
/// A rewarded video has been asked to show since the service last initialised.
extern bool rewardedVideoAdShowing;
/// The SDK granted a reward since the last video started playing.
extern std::atomic<bool> reward_video_finished;
/// A delayed re-initialisation of the interstitial is pending.
extern bool reinit_scheduled;
/// A delayed re-initialisation of the rewarded-video service is pending.
extern bool reinit_scheduled_reward;
