/*
 * Implements the shared state behind a request's result and the texts of the error codes. A result
 * goes from pending to complete once, through ResultAccess::complete, which then runs the
 * callbacks that onCompletion has stored. Copies share one state, so completing any of them
 * completes them all.
 */
#include "adsim/request_result.h"

#include <utility>

#include "adsim/errors.h"
#include "result_access.h"

namespace adsim {

ResultStatus RequestResult::status() const { return state_ ? state_->status : ResultStatus::Invalid; }

int RequestResult::errorCode() const {
    return state_ && state_->status == ResultStatus::Complete ? state_->errorCode : 0;
}

std::string RequestResult::errorMessage() const {
    const int code = errorCode();
    return code == error::kNone ? std::string() : std::string(error::describe(code));
}

void RequestResult::onCompletion(std::function<void(const RequestResult&)> callback) const {
    if (!state_ || !callback) return;
    if (state_->status == ResultStatus::Complete) {
        callback(*this);
        return;
    }
    state_->callbacks.push_back(std::move(callback));
}

void ResultAccess::complete(const RequestResult& result, int errorCode) {
    const std::shared_ptr<RequestResult::State>& state = result.state_;
    // The first completion wins: a request already ended with success keeps it when its ad is
    // later destroyed and kCancelled is tried.
    if (!state || state->status != ResultStatus::Pending) return;
    // Status and code are set before the callbacks run, so these read the final outcome, and one
    // that registers a further callback has it called at once.
    state->status = ResultStatus::Complete;
    state->errorCode = errorCode;
    // A callback may register another on the same result: take the list first.
    std::vector<std::function<void(const RequestResult&)>> callbacks;
    callbacks.swap(state->callbacks);
    for (auto& callback : callbacks) callback(result);
}

namespace error {

const char* describe(int code) {
    switch (code) {
    case kNone: return "success";
    case kInternal: return "internal error";
    case kInvalidRequest: return "invalid request";
    case kNetwork: return "network error";
    case kNoFill: return "no ad to fill the request";
    case kNotStarted: return "not initialised";
    case kNotLoaded: return "no ad loaded";
    case kScreenBusy: return "another ad is on screen";
    case kCancelled: return "cancelled";
    default: return "unknown error";
    }
}

}  // namespace error
}  // namespace adsim
