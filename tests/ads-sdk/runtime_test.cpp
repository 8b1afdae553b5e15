// The runtime's clock, start, results and profile choice.

#include <cstdlib>

#include "sdk_fixture.h"

namespace ads_sdk_test {
namespace {

using adsim::Call;
using adsim::ResultStatus;

// Drives a runtime by hand, one 1/60 s frame at a time, and checks when requests complete, with
// which error code, what the journal keeps and which profile is chosen. A test issues a call,
// holds the returned result, advances frames and reads the same result again, since completion
// comes from advancing the clock. makeRuntime leaves the runtime unstarted for tests that time or
// break the start, while startRuntime also advances until the start is complete. The parameterised
// test repeats one load sequence per named profile, and the last test works on the process
// environment without the fixture.
TEST_F(SdkTest, RequestsStayPendingUntilTheirLatencyHasPassedInFrames) {
    adsim::Profile profile;
    profile.startSeconds = 0.2;
    profile.interstitial.setUpSeconds = 0.5;
    profile.interstitial.fetchSeconds = 1.0;
    makeRuntime(profile);

    const adsim::RequestResult started = runtime->start("app-id");
    EXPECT_EQ(started.status(), ResultStatus::Pending) << "nothing completes inside the call";
    // advanceUntil tests the predicate after each frame and returns a count from 1, so 0.2 s at 60
    // frames a second gives exactly 12.
    EXPECT_EQ(advanceUntil([&] { return complete(started); }), 12);
    EXPECT_TRUE(started.succeeded());

    adsim::FullScreenAd ad(runtime);
    EXPECT_EQ(ad.lastFetchResult().status(), ResultStatus::Invalid) << "never asked";
    const adsim::RequestResult setUp = ad.setUp(kHost, "unit");
    // The start is already complete, so the set-up's own 0.5 s is all that is waited for: 30
    // frames.
    EXPECT_EQ(advanceUntil([&] { return complete(setUp); }), 30);
    const adsim::RequestResult fetched = ad.fetch(request());
    EXPECT_EQ(advanceUntil([&] { return complete(fetched); }), 60);
    EXPECT_TRUE(fetched.succeeded());
}

// A game left running for hours asks for ads again and again: the journal
// kept every call for good, so memory grew with the time played.
TEST_F(SdkTest, HoursOfCallsKeepABoundedJournalAndExactCounts) {
    // An unstarted runtime is used because startRuntime would add a start of its own and put the
    // exact count below off by one.
    makeRuntime(adsim::Profile());
    // Three times the journal's capacity forces old entries out, which separates the bounded
    // journal from the running count.
    const std::size_t calls = 3 * adsim::Runtime::kJournalLength;
    for (std::size_t i = 0; i < calls; ++i) runtime->start("app-id");
    advanceFrames(120);
    EXPECT_EQ(runtime->journal().size(), adsim::Runtime::kJournalLength);
    EXPECT_EQ(runtime->journal().back().call, Call::Start);
    EXPECT_EQ(runtime->count(Call::Start), calls);
    EXPECT_TRUE(runtime->lastStartResult().succeeded());
}

TEST_F(SdkTest, InitialisingWaitsForTheStartAndFailsWithoutOne) {
    adsim::Profile profile;
    profile.startSeconds = 1.0;
    profile.rewarded.setUpSeconds = 0.1;
    makeRuntime(profile);

    // Without a start the video service cannot initialise.
    const adsim::RequestResult early = runtime->rewardedVideos().start();
    // Ten frames outlast the service's own 0.1 s, which is 6 frames.
    advanceFrames(10);
    EXPECT_EQ(early.errorCode(), adsim::error::kNotStarted);
    // The failed attempt is ended first, so the start() below is a new one.
    runtime->rewardedVideos().shutDown();

    runtime->start("app-id");
    const adsim::RequestResult waiting = runtime->rewardedVideos().start();
    // The start needs 60 frames and the video service 6. Both were asked for in the same frame, so
    // after 59 just the start is outstanding, and the 60th frame completes both.
    advanceFrames(59);
    EXPECT_EQ(waiting.status(), ResultStatus::Pending) << "its own latency is over, the start's is not";
    advanceFrames(1);
    EXPECT_TRUE(waiting.succeeded());
}

TEST_F(SdkTest, AFailedStartFailsEveryInitialisation) {
    adsim::Profile profile;
    profile.startError = adsim::error::kNetwork;
    // startRuntime waits for the status Complete, not for success, so a failed start ends its wait
    // too.
    startRuntime(profile);
    EXPECT_EQ(runtime->lastStartResult().errorCode(), adsim::error::kNetwork);

    adsim::FullScreenAd ad(runtime);
    const adsim::RequestResult setUp = ad.setUp(kHost, "unit");
    const adsim::RequestResult video = runtime->rewardedVideos().start();
    advanceFrames(120);
    EXPECT_EQ(setUp.errorCode(), adsim::error::kNotStarted);
    EXPECT_EQ(video.errorCode(), adsim::error::kNotStarted);
    // Nothing can load either.
    const adsim::RequestResult fetched = ad.fetch(request());
    // One frame is enough for this refusal to be reported.
    advanceFrames(1);
    EXPECT_EQ(fetched.errorCode(), adsim::error::kNotStarted);
}

TEST_F(SdkTest, CompletionCallbacksRunOnceWithTheResult) {
    startRuntime(adsim::Profile());
    adsim::FullScreenAd ad(runtime);
    const adsim::RequestResult setUp = ad.setUp(kHost, "unit");
    int calls = 0;
    // Starts at a value that is not the success code, so the 0 expected below must have come from
    // the callback.
    int seenError = -1;
    setUp.onCompletion([&](const adsim::RequestResult& r) {
        ++calls;
        seenError = r.errorCode();
    });
    // Ten seconds of frames run well past the completion, so that a callback repeated on later
    // frames would be counted.
    advanceFrames(600);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenError, 0);

    bool atOnce = false;
    setUp.onCompletion([&](const adsim::RequestResult&) { atOnce = true; });
    EXPECT_TRUE(atOnce) << "a complete result calls back at once";
    // A default-constructed result belongs to no request and never completes, so its callback must
    // not run, neither at once nor later.
    adsim::RequestResult().onCompletion([&](const adsim::RequestResult&) { ADD_FAILURE() << "invalid result"; });
}

TEST_F(SdkTest, EmptyIdsAndParentsAreInvalidRequests) {
    makeRuntime(adsim::Profile());
    const adsim::RequestResult noApp = runtime->start("");
    advanceFrames(60);
    EXPECT_EQ(noApp.errorCode(), adsim::error::kInvalidRequest);
    // A valid start follows the refused one, so the errors below come from the empty arguments and
    // not from a missing start.
    runtime->start("app-id");
    advanceFrames(60);

    // Two ad objects are used so that each set-up has a single fault: an empty host in one, an
    // empty unit in the other.
    adsim::FullScreenAd noParent(runtime);
    adsim::FullScreenAd noUnit(runtime);
    const adsim::RequestResult a = noParent.setUp(adsim::HostHandle{}, "unit");
    const adsim::RequestResult b = noUnit.setUp(kHost, "");
    // The video service was not started in this test, yet the empty host is the error reported.
    const adsim::RequestResult c = runtime->rewardedVideos().present(adsim::HostHandle{});
    advanceFrames(60);
    for (const adsim::RequestResult& r : {a, b, c}) EXPECT_EQ(r.errorCode(), adsim::error::kInvalidRequest);
}

TEST_F(SdkTest, TheJournalRecordsCallsWithTheirTimeAndRequest) {
    startRuntime(adsim::Profile());
    adsim::FullScreenAd ad(runtime);
    ad.setUp(kHost, "interstitial-unit");
    advanceFrames(60);
    ad.fetch(request());
    runtime->rewardedVideos().start();
    advanceFrames(60);
    runtime->rewardedVideos().fetch("video-unit", request());

    const auto& journal = runtime->journal();
    // The five calls made above are the minimum. Checking the size first keeps the indexing below
    // within bounds.
    ASSERT_GE(journal.size(), 5u);
    EXPECT_EQ(journal[0].call, Call::Start);
    EXPECT_EQ(journal[1].call, Call::AdSetUp);
    EXPECT_EQ(journal[1].adId, ad.id());
    EXPECT_EQ(journal[1].detail, "interstitial-unit");
    EXPECT_EQ(journal[2].call, Call::AdFetch);
    EXPECT_EQ(journal[2].detail, "device-a,device-b");
    // The fetch was recorded just before the last 60 frames, so it lies 1.0 s behind the clock.
    // The tolerance absorbs the rounding of adding 1/60 sixty times.
    EXPECT_NEAR(journal[2].seconds, runtime->clockSeconds() - 1.0, 1e-9);
    EXPECT_EQ(journal.back().call, Call::VideoFetch);
    EXPECT_EQ(journal.back().detail, "video-unit device-a,device-b");
    EXPECT_EQ(runtime->count(Call::AdFetch), 1u);
}

// ---- Profiles ----

struct ProfileCase {
    const char* name;
    // This and the next three fields are expected error codes, with 0 for success.
    int interstitialSetUp;
    int interstitialFetch;
    int videoSetUp;
    int videoFetch;
    double fetchSeconds;  // from the load request to its completion
};

class NamedProfileTest : public SdkTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(NamedProfileTest, LoadsOfBothKindsEndAsTheProfileSays) {
    const ProfileCase& c = GetParam();
    const std::optional<adsim::Profile> profile = adsim::profileNamed(c.name);
    // Stops here on an unknown name, because the optional is dereferenced next.
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->name, c.name);
    startRuntime(*profile);

    adsim::FullScreenAd ad(runtime);
    adsim::RewardedVideoService& videos = runtime->rewardedVideos();
    const adsim::RequestResult adSetUp = ad.setUp(kHost, "unit");
    const adsim::RequestResult videoSetUp = videos.start();
    advanceFrames(60);
    EXPECT_EQ(adSetUp.errorCode(), c.interstitialSetUp);
    EXPECT_EQ(videoSetUp.errorCode(), c.videoSetUp);
    // A failed set-up ends the case, so the load columns of init-fails are never compared.
    if (!adSetUp.succeeded()) return;

    const adsim::RequestResult adFetch = ad.fetch(request());
    const adsim::RequestResult videoFetch = videos.fetch("video-unit", request());
    // Adding 0.5 rounds to the nearest frame before the cast cuts the fraction: 0.5 s gives 30.5
    // and so 30, and 8.0 s gives 480.
    const int expectedFrames = static_cast<int>(c.fetchSeconds * 60 + 0.5);
    EXPECT_EQ(advanceUntil([&] { return complete(adFetch); }), expectedFrames);
    // Both loads were asked for in the same frame with the same latency, so the video must be done
    // without another frame.
    EXPECT_TRUE(complete(videoFetch));
    EXPECT_EQ(adFetch.errorCode(), c.interstitialFetch);
    EXPECT_EQ(videoFetch.errorCode(), c.videoFetch);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, NamedProfileTest,
    ::testing::Values(ProfileCase{"always-fill", 0, 0, 0, 0, 1.0},
                      ProfileCase{"no-fill", 0, adsim::error::kNoFill, 0, adsim::error::kNoFill, 1.0},
                      ProfileCase{"failing-loads", 0, adsim::error::kNetwork, 0, adsim::error::kNetwork, 0.5},
                      ProfileCase{"slow-loads", 0, 0, 0, 0, 8.0},
                      ProfileCase{"video-closed-early", 0, 0, 0, 0, 1.0},
                      ProfileCase{"init-fails", adsim::error::kInternal, 0, adsim::error::kInternal, 0, 0},
                      ProfileCase{"watches-to-end", 0, 0, 0, 0, 1.0}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) {
        // GoogleTest allows letters, digits and underscores in a parameter name, so "no-fill"
        // becomes "no_fill".
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '-') ch = '_';
        }
        return name;
    });

TEST(ProfileChoice, TheEnvironmentNamesTheDefaultAndAnUnknownNameIsReportedOnce) {
    const char* previous = std::getenv(adsim::kProfileVariable);
    // The value is copied because changing the environment may invalidate the pointer getenv
    // returned. Afterwards the pointer serves just to tell unset from set.
    const std::string saved = previous ? previous : "";
    std::vector<std::string> warnings;
    adsim::RuntimeSettings settings;
    settings.warn = [&](const std::string& m) { warnings.push_back(m); };

    ::unsetenv(adsim::kProfileVariable);
    EXPECT_EQ(adsim::Runtime::create(settings, {}, kHost)->profile().name, "always-fill");
    ::setenv(adsim::kProfileVariable, "no-fill", 1);
    EXPECT_EQ(adsim::Runtime::create(settings, {}, kHost)->profile().name, "no-fill");
    // The variable still says no-fill here, so getting slow-loads shows that the setting takes
    // precedence.
    settings.profileName = "slow-loads";
    EXPECT_EQ(adsim::Runtime::create(settings, {}, kHost)->profile().name, "slow-loads") << "a setting wins";
    EXPECT_TRUE(warnings.empty());

    // With the setting empty again, the variable decides once more.
    settings.profileName.clear();
    ::setenv(adsim::kProfileVariable, "sometimes-fill", 1);
    EXPECT_EQ(adsim::Runtime::create(settings, {}, kHost)->profile().name, "always-fill");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("QUARN_ADS_PROFILE"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("\"sometimes-fill\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("video-closed-early"), std::string::npos) << "names the known ones";

    // A variable that was unset is removed again rather than left empty, so later tests in this
    // process see the environment as it was.
    if (previous) {
        ::setenv(adsim::kProfileVariable, saved.c_str(), 1);
    } else {
        ::unsetenv(adsim::kProfileVariable);
    }
}

}  // namespace
}  // namespace ads_sdk_test
