/*
 * Runs the rewarded videos of one runtime. Starting, loading and showing each return a pending
 * result and leave the outcome to a task queued on the runtime; a load needs a started service, a
 * show needs a loaded video. What these requests share lives in the current State, which tasks
 * hold weakly and a shut-down swaps for a fresh one. While a card is up the runtime calls that
 * State as the card's owner, and the State passes the reward and the changes of presentation on to
 * the listener.
 */
#include "adsim/rewarded_video_service.h"

#include <utility>

#include "adsim/errors.h"
#include "adsim/runtime.h"
#include "card_owner.h"
#include "present_outcome.h"
#include "request_text.h"
#include "result_access.h"

namespace adsim {
namespace {

// What every watched video earns.
const char* const kRewardType = "coin";
constexpr float kRewardAmount = 1.f;

}  // namespace

// One run of the service, from its start to its shut-down: a shut-down
// replaces it, so that requests still under way find it gone.
struct RewardedVideoService::State : detail::CardOwner {
    // Stays true when initialising fails, so another start is refused until shutDown has put a
    // fresh State in place.
    bool startAsked = false;
    bool started = false;  // succeeded
    bool loaded = false;
    std::string loadedUnit;
    VideoEventSink* listener = nullptr;
    Presentation presentation = Presentation::Hidden;
    RequestResult start;
    RequestResult fetch;
    RequestResult present;

    void tell(Presentation p) {
        // Stored before the listener is called, so a listener that asks the service for its
        // presentation gets the new value.
        presentation = p;
        if (listener != nullptr) listener->presentationChanged(p);
    }
    // The reward goes out before VideoCompleted. Without a listener nobody hears of the reward,
    // but the presentation still moves on.
    void videoPlayedToEnd() override {
        if (listener != nullptr) listener->rewardGranted(Reward{kRewardType, kRewardAmount});
        tell(Presentation::VideoCompleted);
    }
    void cardClosed() override { tell(Presentation::Hidden); }
};

RewardedVideoService::RewardedVideoService(Runtime& runtime)
    : runtime_(runtime), state_(std::make_shared<State>()) {}

RewardedVideoService::~RewardedVideoService() = default;

RequestResult RewardedVideoService::start() {
    runtime_.record(Call::VideoStart, 0);
    RequestResult result = ResultAccess::makePending();
    if (state_->startAsked) {
        // A repeated start fails on its own and leaves the first one standing.
        runtime_.after(0.0, [result] { ResultAccess::complete(result, error::kInvalidRequest); });
        return result;
    }
    state_->startAsked = true;
    state_->start = result;
    const AdBehaviour behaviour = runtime_.profile().rewarded;
    // The runtime owns this service and the queued task, so a plain pointer is enough and adds no
    // ownership.
    Runtime* runtime = &runtime_;
    std::weak_ptr<State> weak = state_;
    runtime->after(behaviour.setUpSeconds, [runtime, weak, result, behaviour] {
        // Reached after the service's own latency; if the SDK's start is still under way, the
        // result stays pending until that ends. A failed start gives kNotStarted whatever
        // setUpError holds.
        runtime->whenStarted([weak, result, behaviour](int startError) {
            std::shared_ptr<State> state = weak.lock();
            if (!state) return;
            const int code = startError != error::kNone ? error::kNotStarted : behaviour.setUpError;
            state->started = code == error::kNone;
            ResultAccess::complete(result, code);
        });
    });
    return result;
}

void RewardedVideoService::setListener(VideoEventSink* listener) { state_->listener = listener; }

VideoEventSink* RewardedVideoService::listener() const { return state_->listener; }

RequestResult RewardedVideoService::fetch(const std::string& adUnitId, const AdRequest& request) {
    runtime_.record(Call::VideoFetch, 0, adUnitId + " " + testDeviceList(request));
    RequestResult result = ResultAccess::makePending();
    state_->fetch = result;
    // Any new load, even one refused below, gives up the video loaded before.
    state_->loaded = false;
    if (!state_->started || adUnitId.empty()) {
        // The missing start takes precedence: an empty unit gives kNotStarted before the service
        // has started and kInvalidRequest afterwards.
        const int code = state_->started ? error::kInvalidRequest : error::kNotStarted;
        runtime_.after(0.0, [result, code] { ResultAccess::complete(result, code); });
        return result;
    }
    const AdBehaviour behaviour = runtime_.profile().rewarded;
    std::weak_ptr<State> weak = state_;
    runtime_.after(behaviour.fetchSeconds, [weak, result, behaviour, adUnitId] {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        if (behaviour.fetchError == error::kNone) {
            state->loaded = true;
            // Read only by a show that found loaded set, so it need not be cleared when the video
            // is used up.
            state->loadedUnit = adUnitId;
        }
        ResultAccess::complete(result, behaviour.fetchError);
    });
    return result;
}

RequestResult RewardedVideoService::present(HostHandle parent) {
    runtime_.record(Call::VideoPresent, 0);
    RequestResult result = ResultAccess::makePending();
    state_->present = result;
    // Checked at the call and answered without touching loaded, so a loaded video survives a show
    // without a parent.
    if (!parent.valid()) {
        runtime_.after(0.0, [result] { ResultAccess::complete(result, error::kInvalidRequest); });
        return result;
    }
    const Profile& profile = runtime_.profile();
    // Taken by value because the profile may be replaced while the show is waiting.
    const int presentError = profile.presentError;
    const double videoSeconds = profile.videoSeconds;
    Runtime* runtime = &runtime_;
    std::weak_ptr<State> weak = state_;
    runtime->after(profile.presentSeconds, [runtime, weak, result, presentError, videoSeconds] {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        const int code = detail::presentOutcome(presentError, state->loaded, runtime->cardUp());
        if (code == error::kNone) {
            // Cleared only when the card really opens; a show that ends with kScreenBusy or the
            // profile's error leaves the video available for another try.
            state->loaded = false;
            CardView view;
            view.kind = CardKind::RewardedVideo;
            view.adUnitId = state->loadedUnit;
            view.videoSeconds = videoSeconds;
            runtime->openCard(state, 0, view);
            // Both changes are told in the same task, before the result completes, so a completion
            // callback finds the presentation already at VideoStarted, not CoveringScreen.
            state->tell(Presentation::CoveringScreen);
            state->tell(Presentation::VideoStarted);
        }
        ResultAccess::complete(result, code);
    });
    return result;
}

Presentation RewardedVideoService::presentation() const { return state_->presentation; }
RequestResult RewardedVideoService::lastStartResult() const { return state_->start; }
RequestResult RewardedVideoService::lastFetchResult() const { return state_->fetch; }
RequestResult RewardedVideoService::lastPresentResult() const { return state_->present; }

void RewardedVideoService::shutDown() {
    runtime_.record(Call::VideoShutDown, 0);
    // The local pointer keeps the old run alive while its card and results are dealt with. The
    // fresh State goes in before any callback runs, so a callback that calls start again begins a
    // new run instead of being refused as a repeat. It also starts without a listener.
    std::shared_ptr<State> old = std::move(state_);
    state_ = std::make_shared<State>();
    // The owner is not told, so this removal sends the listener no Hidden.
    runtime_.dropCard(old.get());
    // Completing skips results that have already ended or were never asked for.
    for (const RequestResult* r : {&old->start, &old->fetch, &old->present}) {
        ResultAccess::complete(*r, error::kCancelled);
    }
}

}  // namespace adsim
