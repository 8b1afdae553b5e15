// Without an ad service the game goes on without ads.

#include "ad_service_fixture.h"

namespace ads_test {
namespace {

TEST_F(AdServiceTest, WithoutAnAdsApplicationObjectNoLayerIsMade) {
    setAdsApplication(nullptr);
    EXPECT_EQ(NotiLayer::create(), nullptr);
}

TEST_F(AdServiceTest, WithoutANotificationNodeTheThreeOperationsDoNothing) {
    engine::SceneDirector::instance()->setNotificationNode(nullptr);
    EXPECT_EQ(NotiLayer::getInstance(), nullptr);
    data->showFullscreenAds();
    data->showRewardVideo();
    EXPECT_FALSE(data->ifRewardVideoReady());
    frames(10);
    EXPECT_EQ(data->lastOutcome, -1);

    // Nor does a video that was ready when the service went away count.
    ASSERT_TRUE(startAds(adsim::Profile()));
    ASSERT_GT(framesUntil([&] { return data->ifRewardVideoReady(); }), 0);
    engine::SceneDirector::instance()->setNotificationNode(nullptr);
    EXPECT_FALSE(data->ifRewardVideoReady());
    data->showRewardVideo();
    frames(10);
    EXPECT_EQ(data->lastOutcome, -1);
}

}  // namespace
}  // namespace ads_test
