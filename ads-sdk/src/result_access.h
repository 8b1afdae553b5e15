#pragma once

// How the SDK makes and completes results; not part of the public API.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adsim/request_result.h"

namespace adsim {

struct RequestResult::State {
    ResultStatus status = ResultStatus::Pending;
    int errorCode = 0;
    std::vector<std::function<void(const RequestResult&)>> callbacks;
};

struct ResultAccess {
    static RequestResult makePending() { return RequestResult(std::make_shared<RequestResult::State>()); }
    /// Completes a pending result and runs its callbacks; a complete or
    /// invalid one stays as it is.
    static void complete(const RequestResult& result, int errorCode);
};

/// The time comparisons of the simulation allow for the rounding of summed
/// frame steps.
inline constexpr double kTimeSlackSeconds = 1e-6;

}  // namespace adsim
