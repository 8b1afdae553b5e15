#pragma once

// The ad service. NotiLayer is the scene director's notification node: made
// once at start-up, it lives across every scene change, draws nothing of its
// own and polls the ads SDK every frame. It initialises, loads, shows and
// replaces the interstitial and the rewarded video, retries failed loads 6 s
// later (one pending retry per kind, the two independent), and hands a
// closed video's outcome to the game: a revive when it was rewarded, the
// lost result panel (without an interstitial) when not.

#include <memory>

#include "adsim/ad_request.h"
#include "adsim/full_screen_ad.h"
#include "adsim/runtime.h"
#include "ads/logging_rewarded_video_listener.h"
#include "engine/layer.h"

class AdCardLayer;

class NotiLayer : public engine::Layer {
public:
    /// Null when there is no ads application object (start-up makes it first).
    static NotiLayer* create();
    /// The scene director's notification node as a NotiLayer, or null.
    static NotiLayer* getInstance();

    ~NotiLayer() override;
    bool init() override;

    void InitializingInterstitialAd();
    void ReinitializingInterstitialAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void InitializingRewardedAd();
    void ReinitializingRewardedAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    bool IsRewardedAdsReady();
    adsim::AdRequest createAdRequest();
    /// The per-frame steps of the two kinds, in this order.
    void CheckForInterstitialad();
    void CheckForRewarded();

    /// The current interstitial; replaced after every shown one and after a
    /// failed load.
    std::unique_ptr<adsim::FullScreenAd> interstitialAd;
    /// Given to the rewarded-video service; made once with the layer.
    std::unique_ptr<LoggingRewardedVideoListener> rewardedListener;

    adsim::Runtime& runtime() const { return *runtime_; }
    /// Where the SDK draws its cards.
    AdCardLayer* cardLayer() const { return cardLayer_; }

    /// Seconds a failed load waits before its kind is initialised afresh.
    static constexpr float kRetrySeconds = 6.0f;

private:
    adsim::RewardedVideoService& videos() const;

    std::shared_ptr<adsim::Runtime> runtime_;
    AdCardLayer* cardLayer_ = nullptr;  // a child
    bool interstitialLoadRequested_ = false;  // for the current object
    bool rewardedLoadRequested_ = false;      // since the service was initialised
};
