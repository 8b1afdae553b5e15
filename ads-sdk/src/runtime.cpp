/*
 * Runs simulated ads on a clock that advance moves forward. Delayed work waits in a task list with
 * due times; each advance first moves the clock, then runs the tasks now due, then steps the one
 * open card, so the card already shows what those tasks did. Journal entries and the card's
 * opening time are stamped from the same clock. The card holds its owner weakly, and a step that
 * finds the owner gone removes the card.
 */
#include "adsim/runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "adsim/rewarded_video_service.h"
#include "card_owner.h"
#include "result_access.h"

namespace adsim {
namespace {

// This must stay a name that profileNamed knows, because profileFrom dereferences the result
// without a check.
const char* const kDefaultProfile = "always-fill";

std::string knownProfileList() {
    std::string list;
    for (const std::string& name : profileNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Tries the explicit profile, then the name in the settings, then the environment variable, where
// an empty value counts as unset. An unknown name is not an error: it warns and falls back to the
// default.
Profile profileFrom(const RuntimeSettings& settings) {
    if (settings.profile) return *settings.profile;
    std::string name = settings.profileName;
    std::string source = "the runtime settings";
    if (name.empty()) {
        const char* variable = std::getenv(kProfileVariable);
        if (variable != nullptr && *variable != '\0') {
            name = variable;
            source = kProfileVariable;
        }
    }
    if (name.empty()) return *profileNamed(kDefaultProfile);
    if (std::optional<Profile> named = profileNamed(name)) return *named;
    const std::string message = std::string("ads: unknown profile \"") + name + "\" in " + source +
                                " (known: " + knownProfileList() + "); using " + kDefaultProfile;
    if (settings.warn) {
        settings.warn(message);
    } else {
        std::cerr << message << std::endl;
    }
    return *profileNamed(kDefaultProfile);
}

// Card times are kept to the microsecond, so that summed frame steps meet
// round deadlines on the frame they should.
double roundedSeconds(double seconds) { return std::round(seconds * 1e6) / 1e6; }

}  // namespace

std::shared_ptr<Runtime> Runtime::create(const RuntimeSettings& settings, EnvironmentHandle environment,
                                         HostHandle host) {
    return std::shared_ptr<Runtime>(new Runtime(profileFrom(settings), environment, host));
}

Runtime::Runtime(const Profile& profile, EnvironmentHandle environment, HostHandle host)
    : profile_(profile), environment_(environment), host_(host), videos_(new RewardedVideoService(*this)) {}

Runtime::~Runtime() {
    // The video service's tasks refer to it: drop them first.
    tasks_.clear();
    videos_.reset();
}

// The result is still pending on return, even with a zero delay, because completion waits for a
// task that advance runs. After a second start, start_ is the newer result, so the first one's
// completion leaves the waiters queued.
RequestResult Runtime::start(const std::string& applicationId) {
    record(Call::Start, 0, applicationId);
    RequestResult result = ResultAccess::makePending();
    start_ = result;
    const int code = applicationId.empty() ? error::kInvalidRequest : profile_.startError;
    after(profile_.startSeconds, [this, result, code] {
        ResultAccess::complete(result, code);
        // Only the latest start releases the waiters.
        if (start_.status() != ResultStatus::Complete) return;
        std::vector<std::function<void(int)>> waiters;
        // The list is emptied before the calls, so a waiter that queues another one cannot change
        // the vector being walked.
        waiters.swap(startWaiters_);
        for (auto& waiter : waiters) waiter(start_.errorCode());
    });
    return result;
}

void Runtime::whenStarted(std::function<void(int)> then) {
    switch (start_.status()) {
    case ResultStatus::Complete: then(start_.errorCode()); break;
    case ResultStatus::Pending: startWaiters_.push_back(std::move(then)); break;
    case ResultStatus::Invalid: then(error::kNotStarted); break;
    }
}

void Runtime::advance(double seconds) {
    assert(seconds >= 0.0);
    clock_ += std::max(seconds, 0.0);
    runDueTasks();
    stepCard();
}

void Runtime::after(double seconds, std::function<void()> task) {
    // Negative delays count as zero. The growing order number makes tasks with equal due times run
    // in the order they were queued.
    tasks_.push_back(Task{clock_ + std::max(seconds, 0.0), ++taskOrder_, std::move(task)});
}

void Runtime::runDueTasks() {
    // The search starts afresh after each task, since a task may queue others; one queued with no
    // delay still runs in this pass.
    for (;;) {
        auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        if (next == tasks_.end() || next->due > clock_ + kTimeSlackSeconds) return;
        // The function is moved out first because erase destroys the entry, and running it may
        // grow the list and invalidate the iterator.
        std::function<void()> run = std::move(next->run);
        tasks_.erase(next);
        run();
    }
}

void Runtime::record(Call call, int adId, std::string detail) {
    // The journal keeps just the latest kJournalLength entries, while the counts go on, so count
    // can exceed what the journal holds.
    if (journal_.size() == kJournalLength) journal_.pop_front();
    journal_.push_back(JournalEntry{clock_, call, adId, std::move(detail)});
    ++callCounts_[static_cast<std::size_t>(call)];
}

std::size_t Runtime::count(Call call) const { return callCounts_[static_cast<std::size_t>(call)]; }

void Runtime::openCard(std::weak_ptr<detail::CardOwner> owner, int adId, CardView view) {
    assert(!card_);
    view.shownSeconds = 0.0;
    card_ = OpenCard{std::move(owner), adId, view, clock_, false};
    record(Call::CardShown, adId, view.adUnitId);
    if (presenter_ != nullptr) presenter_->cardShown(card_->view);
}

// Removes the card without a CardClosed entry or a call to the owner. A living owner can drop only
// its own card; once the owner has expired, any argument will do, which is how stepCard can pass
// null.
void Runtime::dropCard(const detail::CardOwner* owner) {
    if (!card_) return;
    std::shared_ptr<detail::CardOwner> current = card_->owner.lock();
    if (current && current.get() != owner) return;
    card_.reset();
    if (presenter_ != nullptr) presenter_->cardHidden();
}

void Runtime::requestCardClose() {
    if (card_) card_->closeRequested = true;
}

std::optional<CardView> Runtime::card() const {
    if (!card_) return std::nullopt;
    return card_->view;
}

void Runtime::stepCard() {
    if (!card_) return;
    // The strong pointer keeps the owner alive through the callbacks below.
    std::shared_ptr<detail::CardOwner> owner = card_->owner.lock();
    if (!owner) {
        dropCard(nullptr);
        return;
    }
    CardView& view = card_->view;
    view.shownSeconds = roundedSeconds(clock_ - card_->openedAt);
    const bool video = view.kind == CardKind::RewardedVideo;
    // The reward comes before the close check: if a 30 second video is also closed at 30, the
    // owner hears of the reward first.
    if (video && !view.rewardGranted && view.shownSeconds >= view.videoSeconds) {
        view.rewardGranted = true;
        record(Call::RewardGranted, 0, view.adUnitId);
        owner->videoPlayedToEnd();
        // The owner may drop the card in that call, which would leave view dangling.
        if (!card_) return;
    }
    const double viewerCloses = video ? profile_.viewerClosesVideoAfter : profile_.viewerClosesInterstitialAfter;
    // A negative time means that the profile never closes the card.
    if (viewerCloses >= 0.0 && view.shownSeconds >= viewerCloses) card_->closeRequested = true;
    // An early request is discarded, not remembered. The profile's own close is raised again on
    // later steps, so one set for 3 seconds on a card closeable from 5 takes effect at 5.
    if (card_->closeRequested && !view.closeable()) card_->closeRequested = false;
    if (card_->closeRequested) {
        record(Call::CardClosed, card_->adId, view.adUnitId);
        // The card is cleared before the owner is told, so cardClosed can open the next one
        // without meeting the assert in openCard.
        card_.reset();
        if (presenter_ != nullptr) presenter_->cardHidden();
        owner->cardClosed();
        return;
    }
    if (presenter_ != nullptr) presenter_->cardUpdated(view);
}

}  // namespace adsim
