/*
 * Drives one interstitial through set-up, load and show. Each of the three requests is journalled,
 * returns a pending result and leaves its outcome to a task queued on the runtime. Set-up must
 * have succeeded before a load is accepted, and a load must have succeeded by the time a show
 * comes due. The tasks that change the ad hold its State weakly, so one that outlives the ad ends
 * without effect. The State also serves as the card's owner, through which the runtime reports
 * that the card has closed.
 */
#include "adsim/full_screen_ad.h"

#include <cassert>
#include <utility>

#include "adsim/errors.h"
#include "card_owner.h"
#include "present_outcome.h"
#include "request_text.h"
#include "result_access.h"

namespace adsim {

struct FullScreenAd::State : detail::CardOwner {
    int id = 0;
    std::string adUnitId;
    // Stays true after a set-up that failed later on, so such an ad cannot be set up again.
    bool setUpAsked = false;
    bool setUpDone = false;  // succeeded
    bool loaded = false;
    Presentation presentation = Presentation::Hidden;
    RequestResult setUp;
    RequestResult fetch;
    RequestResult present;

    void videoPlayedToEnd() override {}
    void cardClosed() override { presentation = Presentation::Hidden; }
};


FullScreenAd::FullScreenAd(std::shared_ptr<Runtime> runtime)
    : runtime_(std::move(runtime)), state_(std::make_shared<State>()) {
    assert(runtime_);
    state_->id = runtime_->newAdId();
}

FullScreenAd::~FullScreenAd() {
    runtime_->record(Call::AdDestroyed, state_->id);
    runtime_->dropCard(state_.get());
    // Results that are already complete, or were never asked for, pass through untouched; a
    // request still waiting ends with kCancelled here, because its task will no longer find the
    // State.
    for (const RequestResult* r : {&state_->setUp, &state_->fetch, &state_->present}) {
        ResultAccess::complete(*r, error::kCancelled);
    }
}

RequestResult FullScreenAd::setUp(HostHandle parent, const std::string& adUnitId) {
    runtime_->record(Call::AdSetUp, state_->id, adUnitId);
    RequestResult result = ResultAccess::makePending();
    if (state_->setUpAsked || !parent.valid() || adUnitId.empty()) {
        // A repeated set-up fails on its own and leaves the first one standing.
        if (!state_->setUpAsked) state_->setUp = result;
        runtime_->after(0.0, [result] { ResultAccess::complete(result, error::kInvalidRequest); });
        return result;
    }
    // Set only after the arguments pass, so a call refused for an empty parent or unit can be
    // followed by a valid one.
    state_->setUpAsked = true;
    state_->adUnitId = adUnitId;
    state_->setUp = result;
    const AdBehaviour behaviour = runtime_->profile().interstitial;
    // A plain pointer, because the runtime holds the task: a shared_ptr captured in it would let
    // the runtime keep itself alive.
    Runtime* runtime = runtime_.get();
    std::weak_ptr<State> weak = state_;
    runtime->after(behaviour.setUpSeconds, [runtime, weak, result, behaviour] {
        // Two waits in a row: the set-up's own latency, then the SDK's start. With the default 0.3
        // s and 0.2 s, both asked for together, the start is already complete when this runs; a
        // start asked for at 0.25 s holds the set-up back until 0.45 s.
        runtime->whenStarted([weak, result, behaviour](int startError) {
            std::shared_ptr<State> state = weak.lock();
            if (!state) return;
            const int code = startError != error::kNone ? error::kNotStarted : behaviour.setUpError;
            state->setUpDone = code == error::kNone;
            ResultAccess::complete(result, code);
        });
    });
    return result;
}

RequestResult FullScreenAd::fetch(const AdRequest& request) {
    runtime_->record(Call::AdFetch, state_->id, testDeviceList(request));
    RequestResult result = ResultAccess::makePending();
    state_->fetch = result;
    // Cleared before the set-up check, so asking for a new load gives up the ad already held even
    // if the new load fails.
    state_->loaded = false;
    if (!state_->setUpDone) {
        runtime_->after(0.0, [result] { ResultAccess::complete(result, error::kNotStarted); });
        return result;
    }
    const AdBehaviour behaviour = runtime_->profile().interstitial;
    std::weak_ptr<State> weak = state_;
    runtime_->after(behaviour.fetchSeconds, [weak, result, behaviour] {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        if (behaviour.fetchError == error::kNone) state->loaded = true;
        ResultAccess::complete(result, behaviour.fetchError);
    });
    return result;
}

RequestResult FullScreenAd::present() {
    runtime_->record(Call::AdPresent, state_->id);
    RequestResult result = ResultAccess::makePending();
    state_->present = result;
    const Profile& profile = runtime_->profile();
    // Copied now, since the profile may be replaced before the task runs.
    const int presentError = profile.presentError;
    const double closeAfter = profile.interstitialCloseAfter;
    Runtime* runtime = runtime_.get();
    std::weak_ptr<State> weak = state_;
    runtime->after(profile.presentSeconds, [runtime, weak, result, presentError, closeAfter] {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        // Load and screen are judged when the show comes due, not when it was asked for: with a 1
        // s load and a presentSeconds of 2, both requested at once, the ad is loaded in time.
        const int code = detail::presentOutcome(presentError, state->loaded, runtime->cardUp());
        if (code == error::kNone) {
            // Used up only on success; after kScreenBusy the ad is still loaded and can be
            // presented again without another fetch.
            state->loaded = false;
            state->presentation = Presentation::CoveringScreen;
            CardView view;
            view.kind = CardKind::Interstitial;
            view.adUnitId = state->adUnitId;
            view.closeAfterSeconds = closeAfter;
            runtime->openCard(state, state->id, view);
        }
        ResultAccess::complete(result, code);
    });
    return result;
}

Presentation FullScreenAd::presentation() const { return state_->presentation; }
RequestResult FullScreenAd::lastSetUpResult() const { return state_->setUp; }
RequestResult FullScreenAd::lastFetchResult() const { return state_->fetch; }
RequestResult FullScreenAd::lastPresentResult() const { return state_->present; }
int FullScreenAd::id() const { return state_->id; }

}  // namespace adsim
