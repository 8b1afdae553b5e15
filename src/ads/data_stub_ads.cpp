#include "ads/noti_layer.h"
#include "app/data_stub.h"

// Without a notification node (its creation failed) these do nothing and no
// video is ever ready.

void DataStub::showFullscreenAds() {
    if (NotiLayer* ads = NotiLayer::getInstance()) ads->ShowInterstitialAd();
}

void DataStub::showRewardVideo() {
    if (NotiLayer* ads = NotiLayer::getInstance()) ads->ShowRewardedAd();
}

bool DataStub::ifRewardVideoReady() {
    NotiLayer* ads = NotiLayer::getInstance();
    return ads != nullptr && ads->IsRewardedAdsReady();
}
