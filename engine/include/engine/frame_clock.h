#pragma once

// Paces the fixed logic step against the display. The backend reports the
// time each displayed frame took; the clock answers how many logic steps to
// run before drawing it. Time is counted in integer ticks of the platform's
// counter, so a second of frames always gives exactly stepsPerSecond steps
// (no float drift): a 144 Hz display gets 60 steps a second, a 30 Hz one two
// steps per frame.
//
// After a stall (a frame far longer than a step: the window dragged, the
// machine busy) at most maxCatchUpSteps run and the rest of the backlog is
// dropped, so the game slows down instead of racing to catch up.
//
// Frames within snapTicks of a whole number of steps count as exactly that
// many: a vsynced 60 Hz display whose frame times jitter around 1/60 s still
// gets one step per frame instead of alternating 0 and 2.

#include <cstdint>

namespace engine {

class FrameClock {
public:
    /// ticksPerSecond: the counter's frequency (e.g. 1e9 for nanoseconds).
    /// maxCatchUpSteps: most steps one frame may run (typical 4).
    /// snapTicks: jitter tolerance in ticks (typical ticksPerSecond / 2000,
    /// half a millisecond; 0 = none).
    FrameClock(uint64_t ticksPerSecond, int stepsPerSecond = 60, int maxCatchUpSteps = 4, uint64_t snapTicks = 0);

    /// Adds the duration of one displayed frame (ticks); returns the logic
    /// steps to run now (0 .. maxCatchUpSteps).
    int advance(uint64_t elapsedTicks);
    /// Forgets the time not yet stepped (after a pause: no catching up).
    void reset() { pending_ = 0; }

    /// Time accumulated and not yet stepped, in ticks * stepsPerSecond (less
    /// than ticksPerSecond after every advance).
    uint64_t pendingScaled() const { return pending_; }
    /// Steps dropped by stalls so far.
    uint64_t droppedSteps() const { return dropped_; }

private:
    uint64_t ticksPerSecond_;
    uint64_t stepsPerSecond_;
    int maxCatchUp_;
    uint64_t snapScaled_;
    uint64_t pending_ = 0;  // ticks * stepsPerSecond; one step = ticksPerSecond
    uint64_t dropped_ = 0;
};

}  // namespace engine
