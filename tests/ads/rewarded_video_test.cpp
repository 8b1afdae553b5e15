// Rewarded videos: readiness, the listener's reward flag and the outcome of a
// closed video.

#include "ad_service_fixture.h"
#include "ads/logging_rewarded_video_listener.h"

namespace ads_test {
namespace {

using adsim::Call;
using adsim::Presentation;

// The listener is called by hand with no service running. reward_video_finished is shared by the
// whole process and another test may have left it set, so it is cleared before the first check.
TEST(LoggingRewardedVideoListener, OnlyARewardAfterTheVideoStartedCounts) {
    LoggingRewardedVideoListener listener;
    reward_video_finished = false;
    listener.OnRewarded(adsim::Reward{"coin", 1.f});
    EXPECT_TRUE(reward_video_finished);
    for (Presentation p : {Presentation::CoveringScreen, Presentation::VideoCompleted, Presentation::Hidden}) {
        listener.OnPresentationStateChanged(p);
        EXPECT_TRUE(reward_video_finished) << adsim::describe(p);
    }
    // A reward left over from the last video is forgotten when the next starts.
    listener.OnPresentationStateChanged(Presentation::VideoStarted);
    EXPECT_FALSE(reward_video_finished);
}

class VideoOutcomeTest : public AdServiceTest {
protected:
    // Brings the service up and waits until a video is loaded, so that showRewardVideo() has
    // something to show. A failed ASSERT in here leaves only this helper: the calling test goes
    // on, and its later checks may fail as well.
    void startWith(const adsim::Profile& profile) {
        ASSERT_TRUE(startAds(profile));
        ASSERT_GT(framesUntil([&] { return data->ifRewardVideoReady(); }), 0);
    }
    adsim::RewardedVideoService& videos() { return runtime->rewardedVideos(); }
};

TEST_F(VideoOutcomeTest, AVideoClosedBeforeItsRewardEndsTheLevelWithoutAnInterstitial) {
    startWith(*adsim::profileNamed("video-closed-early"));
    data->showRewardVideo();
    EXPECT_TRUE(rewardedVideoAdShowing);
    frames(1);
    EXPECT_EQ(ads->cardLayer()->headline(), "Rewarded video");
    EXPECT_TRUE(ads->cardLayer()->isCloseButtonShown()) << "a video may be closed at once";
    EXPECT_TRUE(data->ifRewardVideoReady()) << "ready stays until the service starts again";

    // The card came up in the frame already run, so the count starts after it: 2 s at 60 frames a
    // second make 120.
    const int closedAfter = framesUntil([&] { return !ads->cardLayer()->isCardShown(); });
    EXPECT_EQ(closedAfter, 120) << "the profile's viewer closes at 2 s";
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::Failed));
    EXPECT_FALSE(reward_video_finished);
    // The service starts afresh in the same frame.
    EXPECT_EQ(calls(Call::VideoShutDown), 1u);
    EXPECT_FALSE(data->ifRewardVideoReady());
    EXPECT_FALSE(rewardedVideoAdShowing);

    // An interstitial could still follow a few frames after the close, so ten more pass before its
    // absence is checked.
    frames(10);
    EXPECT_EQ(calls(Call::AdPresent), 0u) << "no interstitial after a video";
    EXPECT_GT(framesUntil([&] { return data->ifRewardVideoReady(); }, 180), 0) << "the next video loads";
    EXPECT_EQ(calls(Call::VideoFetch), 2u);
}

// Loading works, since startWith() waits for readiness; only the showing fails. No card ever
// appears to be closed, yet the outcome and the restart of the service must be those of a video
// closed without reward.
TEST_F(VideoOutcomeTest, AVideoThatFailsToShowIsAVideoWithoutReward) {
    adsim::Profile profile;
    profile.presentError = adsim::error::kInternal;
    startWith(profile);
    data->showRewardVideo();
    frames(1);
    EXPECT_FALSE(ads->cardLayer()->isCardShown());
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::Failed));
    EXPECT_EQ(calls(Call::VideoShutDown), 1u);
}

TEST_F(VideoOutcomeTest, TheFrameStepReadsTheListenersFlagWhenTheVideoCloses) {
    startWith(adsim::Profile());
    data->showRewardVideo();
    frames(1);
    EXPECT_EQ(videos().listener(), ads->rewardedListener.get());
    EXPECT_FALSE(reward_video_finished);
    ASSERT_GT(framesUntil([&] { return reward_video_finished.load(); }), 0);
    EXPECT_EQ(ads->cardLayer()->statusLine(), "Reward earned: close to go on");
    // Two more seconds pass to show that earning the reward ends nothing by itself: lastOutcome
    // stays at -1, its value while no result panel has been shown, until the player closes the
    // card.
    frames(120);
    EXPECT_TRUE(ads->cardLayer()->isCardShown()) << "a watched video waits for its close";
    EXPECT_EQ(data->lastOutcome, -1);

    tapClose();
    frames(1);
    EXPECT_FALSE(ads->cardLayer()->isCardShown());
    // Rewarded: the revive, not the lost result panel.
    EXPECT_EQ(data->lastOutcome, -1);
    EXPECT_EQ(calls(Call::VideoShutDown), 1u);
    // The first fetch belongs to the video just watched, so a count of two means that the next one
    // has started to load.
    EXPECT_GT(framesUntil([&] { return calls(Call::VideoFetch) == 2u; }, 120), 0);
}

}  // namespace
}  // namespace ads_test
