/*
 * Storage for the ad state shared by NotiLayer and its listener.
 */
#include "ads/ad_flags.h"

bool rewardedAdsReady = false;
bool rewardedVideoAdShowing = false;
std::atomic<bool> reward_video_finished{false};
bool reinit_scheduled = false;
bool reinit_scheduled_reward = false;
