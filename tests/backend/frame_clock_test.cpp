// The fixed 60 Hz logic step against displays of any refresh rate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/frame_clock.h"

namespace engine {
namespace {

constexpr uint64_t kNanosPerSecond = 1000000000ull;

// Displayed frames at `hz` for `seconds`, with frame times rounded to whole
// nanoseconds the way a real counter reports them.
struct DisplayRun {
    uint64_t steps = 0;
    int fewestPerFrame = 1 << 30;
    int mostPerFrame = 0;
};

DisplayRun display(FrameClock& clock, int hz, int seconds) {
    DisplayRun run;
    uint64_t previous = 0;
    for (uint64_t frame = 1; frame <= static_cast<uint64_t>(hz) * static_cast<uint64_t>(seconds); ++frame) {
        const uint64_t now = frame * kNanosPerSecond / static_cast<uint64_t>(hz);
        const int steps = clock.advance(now - previous);
        previous = now;
        run.steps += static_cast<uint64_t>(steps);
        run.fewestPerFrame = std::min(run.fewestPerFrame, steps);
        run.mostPerFrame = std::max(run.mostPerFrame, steps);
    }
    return run;
}

TEST(FrameClock, SixtyStepsASecondAtAnyRefreshRate) {
    struct Case {
        int hz;
        int fewest, most;  // steps per displayed frame
    };
    const Case cases[] = {{30, 2, 2}, {60, 1, 1}, {144, 0, 1}, {75, 0, 1}, {50, 1, 2}, {240, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        FrameClock clock(kNanosPerSecond, 60, 4, kNanosPerSecond / 2000);
        const DisplayRun run = display(clock, c.hz, 10);
        EXPECT_EQ(run.steps, 600u);
        EXPECT_EQ(run.fewestPerFrame, c.fewest);
        EXPECT_EQ(run.mostPerFrame, c.most);
        EXPECT_EQ(clock.droppedSteps(), 0u);
        // Without the jitter tolerance the counter's rounding shifts steps
        // between frames, but a second still holds 60 of them.
        FrameClock strict(kNanosPerSecond, 60, 4, 0);
        EXPECT_EQ(display(strict, c.hz, 10).steps, 600u);
    }
}

TEST(FrameClock, VsyncJitterStillGivesOneStepPerFrame) {
    // A 60 Hz display whose frame times wobble by 0.3 ms either way.
    FrameClock clock(kNanosPerSecond, 60, 4, kNanosPerSecond / 2000);
    const uint64_t step = kNanosPerSecond / 60;
    const uint64_t wobble = 300000;
    uint64_t total = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const uint64_t elapsed = frame % 2 == 0 ? step - wobble : step + wobble;
        EXPECT_EQ(clock.advance(elapsed), 1) << "frame " << frame;
        total += 1;
    }
    EXPECT_EQ(total, 600u);
    // Without the tolerance the same wobble alternates 0 and 2 steps.
    FrameClock strict(kNanosPerSecond, 60, 4, 0);
    int zeros = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (strict.advance(frame % 2 == 0 ? step - wobble : step + wobble) == 0) ++zeros;
    }
    EXPECT_GT(zeros, 0);
}

TEST(FrameClock, StallRunsAFewStepsThenDropsTheBacklog) {
    FrameClock clock(kNanosPerSecond, 60, 4, kNanosPerSecond / 2000);
    EXPECT_EQ(clock.advance(kNanosPerSecond / 60), 1);
    // Half a second without a frame: 30 steps due, 4 run, the rest dropped.
    EXPECT_EQ(clock.advance(kNanosPerSecond / 2), 4);
    EXPECT_EQ(clock.droppedSteps(), 26u);
    // No backlog is left: the next normal frame gets one step.
    EXPECT_EQ(clock.advance(kNanosPerSecond / 60), 1);
    // A stall of minutes (a suspended machine) neither overflows nor catches up.
    EXPECT_EQ(clock.advance(600 * kNanosPerSecond), 4);
    EXPECT_EQ(clock.advance(kNanosPerSecond / 60), 1);
}

TEST(FrameClock, ResetForgetsTheTimeNotYetStepped) {
    FrameClock clock(kNanosPerSecond, 60, 4);
    EXPECT_EQ(clock.advance(kNanosPerSecond / 100), 0);  // 0.6 of a step pending
    clock.reset();
    EXPECT_EQ(clock.advance(kNanosPerSecond / 100), 0);
    EXPECT_EQ(clock.advance(kNanosPerSecond / 100), 1);  // 1.2 steps: one now
}

TEST(FrameClock, CounterFrequencyDoesNotChangeTheRate) {
    // The counter of a desktop (10 MHz) and one that does not divide by 60.
    for (uint64_t frequency : {uint64_t{10000000}, uint64_t{1000003}}) {
        SCOPED_TRACE(frequency);
        FrameClock clock(frequency, 60, 4);
        uint64_t steps = 0, previous = 0;
        for (uint64_t frame = 1; frame <= 1440; ++frame) {  // 144 Hz for 10 s
            const uint64_t now = frame * frequency / 144;
            steps += static_cast<uint64_t>(clock.advance(now - previous));
            previous = now;
        }
        EXPECT_EQ(steps, 600u);
    }
}

}  // namespace
}  // namespace engine
