// Showing ads: the card, closing it, the video's events and reward, and what
// destroying an ad or shutting the service down leaves behind.

#include "sdk_fixture.h"

namespace ads_sdk_test {
namespace {

using adsim::Presentation;

// Adds one ready interstitial and one ready video to the fixture. Each test calls load() first
// with the profile it needs, then steps frames by hand, so the timings are exact.
class ShownAdTest : public SdkTest {
protected:
    // A started runtime with a loaded interstitial and a loaded video.
    void load(const adsim::Profile& profile) {
        // The order matters: the service gets 60 frames to finish starting before anything is
        // fetched, since a fetch during the start fails with kNotStarted, as the last test shows.
        startRuntime(profile);
        ad = std::make_unique<adsim::FullScreenAd>(runtime);
        ad->setUp(kHost, "interstitial-unit");
        videos().start();
        advanceFrames(60);
        ad->fetch(request());
        videos().setListener(&listener);
        videos().fetch("video-unit", request());
        // Only the interstitial is waited for; the video, fetched just after it, must have loaded
        // by the same frame. The fatal ASSERT_ macros are also why load() returns void.
        ASSERT_GT(advanceUntil([&] { return ad->lastFetchResult().succeeded(); }), 0);
        ASSERT_TRUE(videos().lastFetchResult().succeeded());
    }
    adsim::RewardedVideoService& videos() { return runtime->rewardedVideos(); }

    // Held by pointer so that a test can destroy the ad midway with reset().
    std::unique_ptr<adsim::FullScreenAd> ad;
};

TEST_F(ShownAdTest, AnInterstitialCoversTheScreenUntilClosedAfterTwoSeconds) {
    load(adsim::Profile());
    const adsim::RequestResult shown = ad->present();
    EXPECT_EQ(shown.status(), adsim::ResultStatus::Pending);
    // present() only queues the request; the next frame completes it and brings the card up.
    advanceFrames(1);
    EXPECT_TRUE(shown.succeeded());
    EXPECT_EQ(ad->presentation(), Presentation::CoveringScreen);
    ASSERT_EQ(presenter.events, std::vector<std::string>{"shown"});
    EXPECT_EQ(presenter.last.kind, adsim::CardKind::Interstitial);
    EXPECT_EQ(presenter.last.adUnitId, "interstitial-unit");

    // A tap before the two seconds are up is not taken.
    advanceFrames(60);
    EXPECT_FALSE(presenter.last.closeable());
    // Made at frame 60 of 120. The request is dropped, not remembered: the card is still up long
    // after it becomes closeable.
    runtime->requestCardClose();
    advanceFrames(1);
    EXPECT_EQ(ad->presentation(), Presentation::CoveringScreen);
    // Counted from the card's first frame: 60 + 1 + 58 = 119, one short of the two seconds.
    advanceFrames(58);
    EXPECT_FALSE(presenter.last.closeable());
    advanceFrames(1);
    EXPECT_TRUE(presenter.last.closeable()) << "closeable 120 frames after it came up";
    advanceFrames(100);
    EXPECT_EQ(ad->presentation(), Presentation::CoveringScreen) << "the card waits for the player";

    runtime->requestCardClose();
    advanceFrames(1);
    EXPECT_EQ(ad->presentation(), Presentation::Hidden);
    EXPECT_EQ(presenter.events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_FALSE(runtime->card().has_value());

    // The ad was used up.
    const adsim::RequestResult again = ad->present();
    advanceFrames(1);
    // One load serves one showing, so a second present() without a new fetch fails.
    EXPECT_EQ(again.errorCode(), adsim::error::kNotLoaded);
    EXPECT_EQ(ad->presentation(), Presentation::Hidden);
}

TEST_F(ShownAdTest, AVideoWatchedToItsEndIsRewardedBeforeItCompletes) {
    load(adsim::Profile());
    const adsim::RequestResult shown = videos().present(kHost);
    advanceFrames(1);
    EXPECT_TRUE(shown.succeeded());
    EXPECT_EQ(videos().presentation(), Presentation::VideoStarted);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"covering the screen", "video started"}));
    EXPECT_EQ(presenter.last.kind, adsim::CardKind::RewardedVideo);
    EXPECT_EQ(presenter.last.adUnitId, "video-unit");

    // The video lasts 300 frames, five seconds, so 150 of them are half.
    advanceFrames(150);
    EXPECT_NEAR(presenter.last.videoProgress(), 0.5, 1e-9);
    // 150 + 149 = 299 frames, the last one without a reward.
    advanceFrames(149);
    EXPECT_EQ(listener.events.size(), 2u) << "no reward before five seconds";
    advanceFrames(1);
    // The reward and the completion arrive in the same frame, and the reward must come first.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"covering the screen", "video started", "reward",
                                                         "video completed"}));
    EXPECT_EQ(listener.lastReward.type, "coin");
    EXPECT_EQ(videos().presentation(), Presentation::VideoCompleted);

    // The end of the video does not take the card down; it stays until a close is requested.
    advanceFrames(30);
    runtime->requestCardClose();
    advanceFrames(1);
    EXPECT_EQ(listener.events.back(), "hidden");
    EXPECT_EQ(videos().presentation(), Presentation::Hidden);
    EXPECT_EQ(presenter.events, (std::vector<std::string>{"shown", "hidden"}));
}

TEST_F(ShownAdTest, AVideoClosedBeforeItsEndEarnsNothing) {
    load(adsim::Profile());
    videos().present(kHost);
    // The first frame brings the card up, so the video has played 239 of its 300 frames when the
    // close is requested.
    advanceFrames(240);
    runtime->requestCardClose();
    advanceFrames(1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"covering the screen", "video started", "hidden"}));
    // Runs well past the point where the video would have ended, to show that no late reward
    // follows.
    advanceFrames(300);
    EXPECT_EQ(listener.events.size(), 3u);
}

struct ViewerCase {
    const char* profile;
    bool rewarded;
    int closedOnFrame;  // counted from the frame the card came up
};

// Combines the loaded ads of ShownAdTest with a parameter, so each viewer profile runs as a test
// of its own.
class ViewerTest : public ShownAdTest, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ViewerTest, TheSimulatedViewerClosesVideosByItself) {
    const ViewerCase& c = GetParam();
    load(*adsim::profileNamed(c.profile));
    videos().present(kHost);
    // Brings the card up; this frame is left out of the count below, which matches how
    // closedOnFrame is counted.
    advanceFrames(1);
    // No close is requested here: the profile's viewer must do it, after 120 frames without a
    // reward or at frame 300 with one.
    const int frames = advanceUntil([&] { return videos().presentation() == Presentation::Hidden; });
    EXPECT_EQ(frames, c.closedOnFrame);
    const bool rewarded = std::find(listener.events.begin(), listener.events.end(), "reward") != listener.events.end();
    EXPECT_EQ(rewarded, c.rewarded);
}

INSTANTIATE_TEST_SUITE_P(Viewers, ViewerTest,
                         ::testing::Values(ViewerCase{"video-closed-early", false, 120},
                                           ViewerCase{"watches-to-end", true, 300}));

TEST_F(ShownAdTest, OnlyOneCardIsUpAtATime) {
    load(adsim::Profile());
    ad->present();
    advanceFrames(1);
    const adsim::RequestResult video = videos().present(kHost);
    // The refusal also arrives a frame later, and the interstitial already up is not disturbed.
    advanceFrames(1);
    EXPECT_EQ(video.errorCode(), adsim::error::kScreenBusy);
    EXPECT_EQ(videos().presentation(), Presentation::Hidden);
    EXPECT_EQ(ad->presentation(), Presentation::CoveringScreen);
}

TEST_F(ShownAdTest, AShowFailureOfTheProfileLeavesTheAdHidden) {
    adsim::Profile profile;
    // Affects showing only: load() still has to succeed with this profile, so the failure below
    // comes from present().
    profile.presentError = adsim::error::kInternal;
    load(profile);
    const adsim::RequestResult a = ad->present();
    const adsim::RequestResult v = videos().present(kHost);
    advanceFrames(1);
    EXPECT_EQ(a.errorCode(), adsim::error::kInternal);
    EXPECT_EQ(v.errorCode(), adsim::error::kInternal);
    EXPECT_EQ(ad->presentation(), Presentation::Hidden);
    EXPECT_EQ(videos().presentation(), Presentation::Hidden);
    // A failed show never reaches the presenter, not even as a card shown and hidden at once.
    EXPECT_TRUE(presenter.events.empty());
}

TEST_F(ShownAdTest, DestroyingAnAdCancelsItsRequestsAndTakesItsCardDown) {
    load(adsim::Profile());
    ad->present();
    advanceFrames(1);
    ASSERT_TRUE(runtime->card().has_value());
    ad.reset();
    // No frame is advanced after reset(): the card must be gone as soon as the destructor has run.
    EXPECT_FALSE(runtime->card().has_value());
    EXPECT_EQ(presenter.events, (std::vector<std::string>{"shown", "hidden"}));

    // A load still under way when its ad goes completes as cancelled and
    // touches nothing afterwards.
    auto other = std::make_unique<adsim::FullScreenAd>(runtime);
    other->setUp(kHost, "unit");
    advanceFrames(60);
    const adsim::RequestResult fetched = other->fetch(request());
    // No frame passes after fetch(), so the request is still pending when its ad is destroyed. The
    // result object outlives the ad and can still be read.
    other.reset();
    EXPECT_EQ(fetched.errorCode(), adsim::error::kCancelled);
    advanceFrames(120);
    // Counts both ads of this test, the one from load() and the second one.
    EXPECT_EQ(runtime->count(adsim::Call::AdDestroyed), 2u);
}

TEST_F(ShownAdTest, ShuttingDownForgetsEverythingAndTheServiceStartsAfresh) {
    load(adsim::Profile());
    videos().present(kHost);
    advanceFrames(60);
    // Copied before the shutdown, which makes the service's own last results invalid; the copy
    // keeps its outcome.
    const adsim::RequestResult shown = videos().lastPresentResult();
    videos().shutDown();

    EXPECT_FALSE(runtime->card().has_value()) << "the card goes with the service";
    EXPECT_EQ(presenter.events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_EQ(videos().listener(), nullptr);
    EXPECT_EQ(videos().presentation(), Presentation::Hidden);
    for (const adsim::RequestResult& r :
         {videos().lastStartResult(), videos().lastFetchResult(), videos().lastPresentResult()}) {
        EXPECT_EQ(r.status(), adsim::ResultStatus::Invalid);
    }
    EXPECT_TRUE(shown.succeeded()) << "a result already complete keeps its outcome";

    // Taken after the shutdown, so anything the listener heard during it is already in the count.
    const std::size_t heard = listener.events.size();
    const adsim::RequestResult restarted = videos().start();
    // Requested in the same frame as start(), before the start has completed, so it is refused and
    // not held back until later.
    const adsim::RequestResult early = videos().fetch("video-unit", request());
    advanceFrames(60);
    EXPECT_TRUE(restarted.succeeded());
    EXPECT_EQ(early.errorCode(), adsim::error::kNotStarted) << "loads wait for the new start";
    EXPECT_EQ(listener.events.size(), heard) << "the old listener hears nothing more";

    const adsim::RequestResult fetched = videos().fetch("video-unit", request());
    // Again without a frame in between, so the fetch is still pending and ends as cancelled.
    videos().shutDown();
    EXPECT_EQ(fetched.errorCode(), adsim::error::kCancelled);
}

}  // namespace
}  // namespace ads_sdk_test
