#pragma once

// The SDK's application object and the simulation behind every ad.
//
// Time: the runtime has no clock of its own. The host advances it, once per
// frame, with the seconds that passed (Runtime::advance); every latency of
// the profile is counted in that time, so the same calls and advances always
// give the same results. Requests, listener calls and card changes all
// happen inside advance, on the caller's thread; nothing else runs threads.
//
// Within one advance: the clock moves on; requests that are due complete in
// the order of their due times (ties: the order they were made); then the
// card steps (a video's reward at its end, the viewer's or the player's
// close, then the presenter's update).

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adsim/card.h"
#include "adsim/handles.h"
#include "adsim/profile.h"
#include "adsim/request_result.h"

namespace adsim {

class FullScreenAd;
class RewardedVideoService;

namespace detail {
class CardOwner;
}

struct RuntimeSettings {
    /// A named profile (adsim/profile.h); empty: the one QUARN_ADS_PROFILE
    /// names, else "always-fill".
    std::string profileName;
    /// When set, this profile instead of a named one.
    std::optional<Profile> profile;
    /// Where bad settings are reported (an unknown profile name); standard
    /// error when empty.
    std::function<void(const std::string&)> warn;
};

/// What the runtime was asked and did, for tests and logs.
enum class Call {
    Start,          // the SDK initialised with the application id (detail)
    AdSetUp,        // an interstitial initialised (detail: ad-unit id)
    AdFetch,        // an interstitial asked to load (detail: test devices, comma-separated)
    AdPresent,      // an interstitial asked to show
    AdDestroyed,    // an interstitial destroyed
    VideoStart,     // the rewarded-video service initialised
    VideoFetch,     // a video asked to load (detail: ad-unit id, then the test devices)
    VideoPresent,   // a video asked to show
    VideoShutDown,  // the rewarded-video service shut down
    CardShown,      // a card came up (adId: the interstitial's, 0 for a video)
    RewardGranted,  // a video reached its end
    CardClosed,     // a card went away
};

struct JournalEntry {
    double seconds = 0.0;  // the runtime's clock
    Call call = Call::Start;
    int adId = 0;  // the interstitial's id; 0 for the rewarded-video service
    std::string detail;
};

class Runtime {
public:
    /// A runtime whose clock stands at 0 and whose profile comes from the
    /// settings (an unknown name is reported once and gives always-fill).
    static std::shared_ptr<Runtime> create(const RuntimeSettings& settings, EnvironmentHandle environment,
                                           HostHandle host);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Initialises the SDK with the application id. Ads and the video service
    /// finish their own initialisation only once this has succeeded; an
    /// empty id completes with kInvalidRequest.
    RequestResult start(const std::string& applicationId);
    RequestResult lastStartResult() const { return start_; }

    /// Moves the simulated time on by `seconds` (>= 0; a frame is 1/60).
    void advance(double seconds);
    /// Seconds advanced since creation.
    double clockSeconds() const { return clock_; }

    const Profile& profile() const { return profile_; }
    /// Requests made from now on follow `profile`; the viewer follows it at
    /// once.
    void setProfile(const Profile& profile) { profile_ = profile; }

    /// Who draws the cards (not owned; null: nobody, the card still runs).
    void setPresenter(CardPresenter* presenter) { presenter_ = presenter; }
    CardPresenter* presenter() const { return presenter_; }
    /// The player's close tap; taken at the next advance if the card may be
    /// closed then, dropped otherwise.
    void requestCardClose();
    /// The card on screen, if any.
    std::optional<CardView> card() const;

    /// The one rewarded-video service.
    RewardedVideoService& rewardedVideos() { return *videos_; }

    EnvironmentHandle environment() const { return environment_; }
    HostHandle host() const { return host_; }

    /// The newest kJournalLength entries, oldest first: a game left running
    /// for hours keeps a bounded record.
    const std::deque<JournalEntry>& journal() const { return journal_; }
    static constexpr std::size_t kJournalLength = 4096;
    /// Entries of that call so far, forgotten ones included.
    std::size_t count(Call call) const;

private:
    friend class FullScreenAd;
    friend class RewardedVideoService;

    struct Task {
        double due;
        unsigned long long order;
        std::function<void()> run;
    };
    struct OpenCard {
        std::weak_ptr<detail::CardOwner> owner;
        int adId = 0;
        CardView view;
        double openedAt = 0.0;
        bool closeRequested = false;
    };

    Runtime(const Profile& profile, EnvironmentHandle environment, HostHandle host);

    int newAdId() { return ++lastAdId_; }
    /// Runs `task` inside the advance that reaches now + seconds.
    void after(double seconds, std::function<void()> task);
    /// Calls `then` with the start's error code once the start has completed
    /// (kNotStarted when it was never asked for).
    void whenStarted(std::function<void(int startError)> then);
    void record(Call call, int adId, std::string detail = std::string());
    bool cardUp() const { return card_.has_value(); }
    void openCard(std::weak_ptr<detail::CardOwner> owner, int adId, CardView view);
    /// Takes the owner's card down without telling the owner (it is going).
    void dropCard(const detail::CardOwner* owner);
    void runDueTasks();
    void stepCard();

    Profile profile_;
    EnvironmentHandle environment_;
    HostHandle host_;
    double clock_ = 0.0;
    unsigned long long taskOrder_ = 0;
    std::vector<Task> tasks_;
    RequestResult start_;
    std::vector<std::function<void(int)>> startWaiters_;
    std::optional<OpenCard> card_;
    CardPresenter* presenter_ = nullptr;
    int lastAdId_ = 0;
    std::deque<JournalEntry> journal_;
    std::array<std::size_t, static_cast<std::size_t>(Call::CardClosed) + 1> callCounts_{};
    std::unique_ptr<RewardedVideoService> videos_;
};

}  // namespace adsim
