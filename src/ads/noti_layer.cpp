/*
 * Takes both ad kinds through one cycle: set up, load, show, replace. No completion callback
 * decides anything; the step scheduled in init reads each request's last result every frame and
 * picks the next move, so progress lives in those results, one load flag per kind and the globals
 * of ad_flags. The interstitial is renewed by building another object, the video by shutting down
 * and restarting the shared service.
 */
#include "ads/noti_layer.h"

#include <cassert>

#include "adsim/rewarded_video_service.h"
#include "ads/ad_card_layer.h"
#include "ads/ad_flags.h"
#include "ads/ads_application.h"
#include "ads/ads_settings.h"
#include "app/data_stub.h"
#include "engine/scene_director.h"

namespace {

const char* const kInterstitialRetryKey = "interstitial_retry";
const char* const kRewardedRetryKey = "rewarded_retry";
const char* const kFrameStepKey = "ads_frame_step";

// Every request gets one; outcomes are polled in the frame step instead.
void readErrorCode(const adsim::RequestResult& result) { static_cast<void>(result.errorCode()); }

}  // namespace

NotiLayer* NotiLayer::create() { return engine::makeAutoreleased<NotiLayer>(); }

// The cast gives null both when no node is set and when the node is of another type.
NotiLayer* NotiLayer::getInstance() {
    return dynamic_cast<NotiLayer*>(engine::SceneDirector::instance()->notificationNode());
}

NotiLayer::~NotiLayer() {
    // Members are destroyed in reverse order of declaration, so without this reset the
    // interstitial would outlast the layer's own hold on runtime_.
    interstitialAd.reset();
    // The SDK must not call a listener that is gone.
    if (runtime_ && videos().listener() == rewardedListener.get()) videos().setListener(nullptr);
}

bool NotiLayer::init() {
    if (!engine::Layer::init()) return false;
    runtime_ = adsApplication();
    if (!runtime_) return false;
    // The SDK's clock moves on before the step below polls it.
    cardLayer_ = AdCardLayer::create(runtime_);
    if (cardLayer_ == nullptr) return false;
    addChild(cardLayer_);

    runtime_->start(kAdsApplicationId).onCompletion(readErrorCode);
    // Has to exist before the first LoadRewardedAd, which hands the service a raw pointer to it.
    rewardedListener = std::make_unique<LoggingRewardedVideoListener>();
    InitializingRewardedAd();
    InitializingInterstitialAd();
    schedule(
        [this](float) {
            CheckForInterstitialad();
            CheckForRewarded();
        },
        kFrameStepKey);
    return true;
}

adsim::RewardedVideoService& NotiLayer::videos() const { return runtime_->rewardedVideos(); }

adsim::AdRequest NotiLayer::createAdRequest() {
    adsim::AdRequest request;
    for (const char* device : kTestDeviceIds) request.addTestDevice(device);
    return request;
}

// ---- Interstitial ----

void NotiLayer::InitializingInterstitialAd() {
    interstitialAd = std::make_unique<adsim::FullScreenAd>(runtime_);
    interstitialLoadRequested_ = false;
    interstitialAd->setUp(hostActivity(), kInterstitialAdUnit).onCompletion(readErrorCode);
}

void NotiLayer::ReinitializingInterstitialAd() {
    // Assigning alone would build the new ad before deleting the old one; resetting first keeps
    // the two from overlapping.
    interstitialAd.reset();
    InitializingInterstitialAd();
}

void NotiLayer::LoadInterstitialAd() {
    assert(interstitialAd);
    interstitialLoadRequested_ = true;
    interstitialAd->fetch(createAdRequest()).onCompletion(readErrorCode);
}

void NotiLayer::ShowInterstitialAd() {
    assert(interstitialAd);
    interstitialAd->present().onCompletion(readErrorCode);
}

void NotiLayer::CheckForInterstitialad() {
    assert(interstitialAd);
    if (!interstitialAd->lastSetUpResult().succeeded()) return;

    // The flag limits each object to one load request, though this runs every frame; an Invalid
    // result asks again.
    if (!interstitialLoadRequested_ || interstitialAd->lastFetchResult().status() == adsim::ResultStatus::Invalid) {
        LoadInterstitialAd();
    }
    // Shown and closed, or the show failed: the next one is a fresh object.
    if (interstitialAd->lastPresentResult().status() == adsim::ResultStatus::Complete &&
        interstitialAd->presentation() == adsim::Presentation::Hidden) {
        ReinitializingInterstitialAd();
    }
    // Read afresh, since the branch above may just have swapped in an object whose set-up has not
    // completed.
    const bool initialised = interstitialAd->lastSetUpResult().status() == adsim::ResultStatus::Complete;
    if (initialised && interstitialAd->lastFetchResult().failed() && !reinit_scheduled) {
        // The failed result stays until the object is replaced. Without this flag, a 6 s wait at
        // 60 frames a second would schedule the retry some 360 times.
        reinit_scheduled = true;
        scheduleOnce(
            [this](float) {
                ReinitializingInterstitialAd();
                reinit_scheduled = false;
            },
            kRetrySeconds, kInterstitialRetryKey);
    }
}

// ---- Rewarded video ----

void NotiLayer::InitializingRewardedAd() {
    // Cleared before the restart, so that no video of the service just shut down is still offered.
    rewardedVideoAdShowing = false;
    rewardedAdsReady = false;
    rewardedLoadRequested_ = false;
    videos().start().onCompletion(readErrorCode);
}

void NotiLayer::ReinitializingRewardedAd() {
    videos().shutDown();
    InitializingRewardedAd();
}

void NotiLayer::LoadRewardedAd() {
    // Set before every fetch, so a restarted service has the listener before its video can play.
    videos().setListener(rewardedListener.get());
    rewardedLoadRequested_ = true;
    videos().fetch(kRewardedVideoAdUnit, createAdRequest()).onCompletion(readErrorCode);
}

void NotiLayer::ShowRewardedAd() {
    videos().present(hostActivity()).onCompletion(readErrorCode);
    // Set whatever present() reports, and kept until InitializingRewardedAd clears it; meanwhile
    // the frame step does not mark a video ready.
    rewardedVideoAdShowing = true;
}

bool NotiLayer::IsRewardedAdsReady() { return rewardedAdsReady; }

void NotiLayer::CheckForRewarded() {
    if (!videos().lastStartResult().succeeded()) return;

    if (!rewardedLoadRequested_ || videos().lastFetchResult().status() == adsim::ResultStatus::Invalid) {
        LoadRewardedAd();
    }
    if (videos().lastFetchResult().succeeded() && !rewardedVideoAdShowing) rewardedAdsReady = true;

    // Closed, or the show failed: the outcome, then a fresh service.
    if (videos().lastPresentResult().status() == adsim::ResultStatus::Complete &&
        videos().presentation() == adsim::Presentation::Hidden) {
        if (reward_video_finished) {
            DataStub::getInstance()->revivePlayer();
        } else {
            // The true is skipInterstitial: no further ad follows the video.
            DataStub::getInstance()->showStage(StageType::Failed, true);
        }
        // Also makes the outcome count once: left in place, the completed, hidden result would
        // match again next frame and revive the player or open the panel again.
        ReinitializingRewardedAd();
    }
    const bool initialised = videos().lastStartResult().status() == adsim::ResultStatus::Complete;
    // Has its own flag and key, so a waiting interstitial retry does not hold this one back.
    if (initialised && videos().lastFetchResult().failed() && !reinit_scheduled_reward) {
        reinit_scheduled_reward = true;
        scheduleOnce(
            [this](float) {
                ReinitializingRewardedAd();
                reinit_scheduled_reward = false;
            },
            kRetrySeconds, kRewardedRetryKey);
    }
}
