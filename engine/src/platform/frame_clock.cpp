/*
 * Turns elapsed ticks into a number of fixed steps without rounding drift. Time is kept multiplied
 * by the step rate, so one step is exactly ticksPerSecond_ units, and the remainder waits in
 * pending_ for the next call.
 */
#include "engine/frame_clock.h"

#include <cassert>

namespace engine {

FrameClock::FrameClock(uint64_t ticksPerSecond, int stepsPerSecond, int maxCatchUpSteps, uint64_t snapTicks)
    : ticksPerSecond_(ticksPerSecond > 0 ? ticksPerSecond : 1),
      stepsPerSecond_(stepsPerSecond > 0 ? static_cast<uint64_t>(stepsPerSecond) : 60),
      maxCatchUp_(maxCatchUpSteps > 0 ? maxCatchUpSteps : 1),
      snapScaled_(snapTicks * stepsPerSecond_) {
    assert(ticksPerSecond > 0 && stepsPerSecond > 0 && maxCatchUpSteps > 0);
}

int FrameClock::advance(uint64_t elapsedTicks) {
    // Longer than any sensible frame: the steps are capped below anyway, and
    // this keeps the multiplication from overflowing.
    const uint64_t cap = ticksPerSecond_ * 60;
    if (elapsedTicks > cap) elapsedTicks = cap;

    uint64_t scaled = elapsedTicks * stepsPerSecond_;
    if (snapScaled_ > 0) {
        // The nearest whole number of steps. At 1000 ticks and 60 steps per second, 17 ticks scale
        // to 1020; with a snap of 1 tick, or 60 units, that becomes 1000, one exact step.
        // Requiring whole > 0 keeps very short frames from being snapped to nothing.
        const uint64_t whole = (scaled + ticksPerSecond_ / 2) / ticksPerSecond_;
        const uint64_t snapped = whole * ticksPerSecond_;
        const uint64_t diff = snapped > scaled ? snapped - scaled : scaled - snapped;
        if (whole > 0 && diff <= snapScaled_) scaled = snapped;
    }
    pending_ += scaled;

    uint64_t steps = pending_ / ticksPerSecond_;
    pending_ -= steps * ticksPerSecond_;
    // The surplus has already left pending_, so after a stall it is counted as dropped and not
    // made up later.
    if (steps > static_cast<uint64_t>(maxCatchUp_)) {
        dropped_ += steps - static_cast<uint64_t>(maxCatchUp_);
        steps = static_cast<uint64_t>(maxCatchUp_);
    }
    return static_cast<int>(steps);
}

}  // namespace engine
