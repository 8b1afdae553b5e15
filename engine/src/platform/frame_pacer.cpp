#include "engine/frame_pacer.h"

#include <algorithm>

namespace engine {

namespace {

// How early, as a fraction of a refresh interval, a present may come on the
// refresh grid: wake-up jitter must not drop a frame, yet a second still
// holds at most one present more than the refresh rate.
constexpr uint64_t kPresentSlackDivisor = 4;

}  // namespace

FramePacer::FramePacer(uint64_t ticksPerSecond, int stepsPerSecond, int maxCatchUpSteps, int refreshHz)
    // No jitter snapping: the loop wakes by its own clock, always a little
    // late, and snapping would lose that lateness every step.
    : clock_(ticksPerSecond, stepsPerSecond, maxCatchUpSteps, 0),
      ticksPerSecond_(ticksPerSecond > 0 ? ticksPerSecond : 1),
      stepsPerSecond_(stepsPerSecond > 0 ? static_cast<uint64_t>(stepsPerSecond) : 60) {
    if (refreshHz > 0 && static_cast<uint64_t>(refreshHz) < stepsPerSecond_) {
        presentInterval_ = ticksPerSecond_ / static_cast<uint64_t>(refreshHz);
        presentSlack_ = presentInterval_ / kPresentSlackDivisor;
    }
}

int FramePacer::advance(uint64_t now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        ++stepsSincePresent_;
        return 1;
    }
    const uint64_t elapsed = now > last_ ? now - last_ : 0;
    last_ = now;
    const int steps = clock_.advance(elapsed);
    stepsSincePresent_ += static_cast<uint64_t>(steps);
    return steps;
}

bool FramePacer::presentHeldBack(uint64_t now) const {
    return presentInterval_ > 0 && presentedOnce_ && now + presentSlack_ < nextPresentAt_;
}

bool FramePacer::presentDue(uint64_t now) const { return stepsSincePresent_ > 0 && !presentHeldBack(now); }

void FramePacer::presented(uint64_t now) {
    stepsSincePresent_ = 0;
    if (presentInterval_ == 0) return;
    // On the refresh grid; after a long gap the grid starts again from now.
    nextPresentAt_ = presentedOnce_ ? std::max(nextPresentAt_ + presentInterval_, now + presentInterval_ - presentSlack_)
                                    : now + presentInterval_;
    presentedOnce_ = true;
}

uint64_t FramePacer::nextStepAt() const {
    // pendingScaled is in ticks * stepsPerSecond; a step is ticksPerSecond of them.
    const uint64_t missing = ticksPerSecond_ - std::min(clock_.pendingScaled(), ticksPerSecond_);
    return last_ + (missing + stepsPerSecond_ - 1) / stepsPerSecond_;
}

uint64_t FramePacer::nextWake() const {
    const uint64_t step = nextStepAt();
    if (stepsSincePresent_ > 0 && presentHeldBack(last_)) return std::min(step, nextPresentAt_ - presentSlack_);
    return step;
}

void FramePacer::reset(uint64_t now) {
    clock_.reset();
    last_ = now;
}

}  // namespace engine
