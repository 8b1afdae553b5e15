#pragma once

// The outcome of an asynchronous request (initialise, load, show). A result
// is a small shared handle: copies see the same request. Requests complete
// only while the runtime advances (Runtime::advance), never inside the call
// that made them, so a fresh result is always pending.

#include <functional>
#include <memory>
#include <string>

namespace adsim {

enum class ResultStatus {
    Complete,
    Pending,
    /// No request behind it: a default-made result, or a request kind never
    /// asked for since the object was made or the service started.
    Invalid,
};

class RequestResult {
public:
    /// An invalid result.
    RequestResult() = default;

    ResultStatus status() const;
    /// The error code once complete (adsim/errors.h; 0 = success); 0 while
    /// pending or invalid.
    int errorCode() const;
    /// Empty on success and while not complete.
    std::string errorMessage() const;
    /// Complete with error 0.
    bool succeeded() const { return status() == ResultStatus::Complete && errorCode() == 0; }
    /// Complete with a non-zero error.
    bool failed() const { return status() == ResultStatus::Complete && errorCode() != 0; }

    /// Runs `callback` once when the request completes, on the thread that
    /// advances the runtime; at once when it already has. Nothing happens for
    /// an invalid result.
    void onCompletion(std::function<void(const RequestResult&)> callback) const;

private:
    struct State;
    friend struct ResultAccess;
    explicit RequestResult(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace adsim
