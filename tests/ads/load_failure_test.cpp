// Failed loads are retried by a fresh initialise 6 s later, each kind on its
// own timer; a failed initialise leaves its kind idle for good.

#include "ad_service_fixture.h"

namespace ads_test {
namespace {

using adsim::Call;

// Makes one kind of ad or both fail and checks, from the runtime's journal and clock, what the
// service does next. The helpers turn a Kind into its journal calls, its part of the profile and
// its name, so one test body serves both kinds and can also watch the kind that works. Stepping
// engine frames advances the SDK and lets the service poll it, so results are read after frames
// have run. The last test fails both kinds at once to see that their timers do not disturb each
// other.
enum class Kind { Interstitial, RewardedVideo };

struct KindCalls {
    Call initialise;
    Call load;
    Call reinitialise;  // what a retry starts with
};

// A retry tears down before it initialises: the interstitial object is destroyed and replaced, the
// video service is shut down and started again. That is why the teardown call marks a retry in the
// journal.
KindCalls callsOf(Kind kind) {
    return kind == Kind::Interstitial ? KindCalls{Call::AdSetUp, Call::AdFetch, Call::AdDestroyed}
                                      : KindCalls{Call::VideoStart, Call::VideoFetch, Call::VideoShutDown};
}

// Returns a reference into the caller's profile, so an error assigned through it takes effect
// there. A copy would lose it.
adsim::AdBehaviour& behaviourOf(adsim::Profile& profile, Kind kind) {
    return kind == Kind::Interstitial ? profile.interstitial : profile.rewarded;
}

Kind otherKind(Kind kind) { return kind == Kind::Interstitial ? Kind::RewardedVideo : Kind::Interstitial; }

const char* kindName(Kind kind) { return kind == Kind::Interstitial ? "Interstitial" : "RewardedVideo"; }

class FailingKindTest : public AdServiceTest, public ::testing::WithParamInterface<Kind> {
protected:
    // Reads the interstitial through ads on each call, because a retry replaces the object and a
    // kept pointer would go stale.
    bool loadFailed(Kind kind) {
        if (kind == Kind::Interstitial) return ads->interstitialAd->lastFetchResult().failed();
        return runtime->rewardedVideos().lastFetchResult().failed();
    }
};

TEST_P(FailingKindTest, AFailedLoadIsRetriedSixSecondsLaterByThatKindAlone) {
    const Kind failing = GetParam();
    const KindCalls f = callsOf(failing);
    const KindCalls other = callsOf(otherKind(failing));
    adsim::Profile profile;
    behaviourOf(profile, failing).fetchError = adsim::error::kNoFill;
    ASSERT_TRUE(startAds(profile));

    bool offered = false;
    // Notes whether the offer was ever ready and returns false, so it can stand before || in a
    // predicate without ending the wait.
    const auto watchOffer = [&] {
        offered = offered || data->ifRewardVideoReady();
        return false;
    };
    // The second round shows that a load made by a retry is itself retried when it fails.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_GT(framesUntil([&] { return watchOffer() || loadFailed(failing); }), 0) << "attempt " << attempt;
        const double failedAt = runtime->clockSeconds();
        EXPECT_EQ(calls(f.reinitialise), static_cast<std::size_t>(attempt - 1));
        // Runs 359 frames, one short of the 6 s, so the single frame after the check must be the
        // one that retries.
        for (int i = 1; i < kRetryFrames; ++i) {
            frames(1);
            watchOffer();
        }
        EXPECT_EQ(calls(f.reinitialise), static_cast<std::size_t>(attempt - 1))
            << "one retry at a time, none before 6 s";
        frames(1);
        // Must hold before going on, since timesOf(...).back() needs an entry.
        ASSERT_EQ(calls(f.reinitialise), static_cast<std::size_t>(attempt));
        EXPECT_NEAR(timesOf(f.reinitialise).back() - failedAt, 6.0, 1e-6);
        EXPECT_NEAR(timesOf(f.initialise).back() - failedAt, 6.0, 1e-6) << "initialised afresh at once";
        // The fresh object or service loads again once initialised.
        EXPECT_GT(framesUntil([&] { return watchOffer() || calls(f.load) == static_cast<std::size_t>(attempt + 1); },
                              120),
                  0);
    }
    // The other kind loaded once and was left alone.
    EXPECT_EQ(calls(other.initialise), 1u);
    EXPECT_EQ(calls(other.load), 1u);
    EXPECT_EQ(calls(other.reinitialise), 0u);
    // While videos cannot load, the revive offer is never made.
    EXPECT_EQ(offered, failing == Kind::Interstitial);
}

TEST_P(FailingKindTest, AFailedInitialiseLeavesThatKindIdle) {
    const Kind failing = GetParam();
    const KindCalls f = callsOf(failing);
    const KindCalls other = callsOf(otherKind(failing));
    adsim::Profile profile;
    behaviourOf(profile, failing).setUpError = adsim::error::kInternal;
    ASSERT_TRUE(startAds(profile));

    frames(120);
    // Asked for anyway; without an initialised kind nothing comes of it.
    data->showFullscreenAds();
    if (failing == Kind::Interstitial) {
        EXPECT_TRUE(data->ifRewardVideoReady());
    }
    // Twenty seconds would hold three retry waits of 6 s, so a retry wrongly scheduled after the
    // failed initialise would show up in the counts.
    frames(20 * 60);
    EXPECT_EQ(calls(f.initialise), 1u);
    EXPECT_EQ(calls(f.load), 0u);
    EXPECT_EQ(calls(f.reinitialise), 0u);
    EXPECT_EQ(calls(other.load), 1u);
    if (failing == Kind::RewardedVideo) {
        EXPECT_FALSE(data->ifRewardVideoReady());
        EXPECT_EQ(calls(Call::CardShown), 1u) << "the interstitial still shows";
    } else {
        EXPECT_EQ(calls(Call::CardShown), 0u) << "no interstitial is ever shown";
        EXPECT_TRUE(data->ifRewardVideoReady());
    }
}

// The kind's name becomes the test's suffix, so it must consist of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Kinds, FailingKindTest, ::testing::Values(Kind::Interstitial, Kind::RewardedVideo),
                         [](const ::testing::TestParamInfo<Kind>& info) { return kindName(info.param); });

TEST_F(AdServiceTest, TheTwoRetryTimersRunIndependently) {
    // Both kinds fail, a second and a half apart: neither retry waits for,
    // replaces or blocks the other.
    adsim::Profile profile;
    profile.interstitial.fetchError = profile.rewarded.fetchError = adsim::error::kNetwork;
    profile.interstitial.fetchSeconds = 0.5;
    profile.rewarded.fetchSeconds = 2.0;
    ASSERT_TRUE(startAds(profile));

    double interstitialFailed = -1.0;
    double videoFailed = -1.0;
    // The predicate also records the clock at each kind's first failure. The check for a negative
    // time keeps later frames, where the result still reads failed, from overwriting it.
    framesUntil([&] {
        if (interstitialFailed < 0.0 && ads->interstitialAd->lastFetchResult().failed())
            interstitialFailed = runtime->clockSeconds();
        if (videoFailed < 0.0 && runtime->rewardedVideos().lastFetchResult().failed())
            videoFailed = runtime->clockSeconds();
        return calls(Call::VideoShutDown) == 1;
    });
    ASSERT_GT(interstitialFailed, 0.0);
    // Both kinds initialise alike, so the gap is the difference of their load times, 2.0 - 0.5 s.
    ASSERT_NEAR(videoFailed - interstitialFailed, 1.5, 1e-6);
    // The wait ends at the video's retry, 7.5 s after the interstitial failed. The interstitial's
    // retry came at 6 s, and a second would need another failed load and 6 s more, so one is
    // exact.
    ASSERT_EQ(calls(Call::AdDestroyed), 1u);
    EXPECT_NEAR(timesOf(Call::AdDestroyed)[0] - interstitialFailed, 6.0, 1e-6);
    EXPECT_NEAR(timesOf(Call::VideoShutDown)[0] - videoFailed, 6.0, 1e-6);
    // The video's retry has run, so its pending flag is down again.
    EXPECT_FALSE(reinit_scheduled_reward);
}

}  // namespace
}  // namespace ads_test
