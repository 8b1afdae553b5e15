#pragma once

// Paces a desktop loop that sleeps between logic steps instead of trusting
// the display to hold it back. Some renderers claim vsync and never wait, so
// the loop cannot lean on what a renderer reports:
//   - steps run at exactly stepsPerSecond by the clock (FrameClock keeps the
//     remainder, so waking a little late never drifts);
//   - a frame is presented only after at least one new step, so a second
//     never shows more than stepsPerSecond frames;
//   - on a display slower than the steps (30 or 50 Hz) presents are also
//     held to its refresh rate; the steps still run at full rate;
//   - between steps the loop sleeps until nextWake().
// The very first advance runs one step at once, so the first frame shown is
// a real one, not a cleared screen.
//
// Ticks are those of one monotonic counter (ticksPerSecond of them a second).

#include <cstdint>

#include "engine/frame_clock.h"

namespace engine {

class FramePacer {
public:
    /// refreshHz: the display's refresh rate; 0 or less when unknown (then
    /// only the steps limit the presents).
    FramePacer(uint64_t ticksPerSecond, int stepsPerSecond, int maxCatchUpSteps, int refreshHz);

    /// Logic steps to run now (0 .. maxCatchUpSteps).
    int advance(uint64_t now);
    /// Whether a frame should be presented now, after the steps advance gave.
    bool presentDue(uint64_t now) const;
    void presented(uint64_t now);
    /// The tick to sleep until: the next step, or sooner a present that was
    /// held back for the refresh rate.
    uint64_t nextWake() const;
    /// Forgets the time not yet stepped (after a pause: no catching up).
    void reset(uint64_t now);

    uint64_t droppedSteps() const { return clock_.droppedSteps(); }

private:
    uint64_t nextStepAt() const;
    bool presentHeldBack(uint64_t now) const;

    FrameClock clock_;
    uint64_t ticksPerSecond_;
    uint64_t stepsPerSecond_;
    uint64_t presentInterval_ = 0;  // ticks; 0 = presents limited by the steps alone
    uint64_t presentSlack_ = 0;     // ticks a present may come early on the refresh grid
    uint64_t nextPresentAt_ = 0;
    uint64_t last_ = 0;
    bool started_ = false;
    bool presentedOnce_ = false;
    uint64_t stepsSincePresent_ = 0;
};

}  // namespace engine
