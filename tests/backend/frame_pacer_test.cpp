// The desktop loop's pacing: one present per new step, never more presents
// than the display refreshes, the steps at 60 a second whatever the display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>

#include "engine/frame_pacer.h"

namespace engine {
namespace {

constexpr uint64_t kNanosPerSecond = 1000000000ull;
constexpr uint64_t kMaxWakeLateNanos = 400000;  // a sleeping thread wakes up to 0.4 ms late

struct LoopRun {
    uint64_t steps = 0;
    uint64_t presents = 0;
    uint64_t wakes = 0;
    uint64_t presentsWithoutStep = 0;
    uint64_t mostPresentsInASecond = 0;
};

// The platform's loop against a simulated clock: advance, present when due,
// sleep until nextWake (waking a pseudo-random bit late). `stallAt` (ns), when
// not 0, stops the loop once for `stallNanos`.
LoopRun runLoop(FramePacer& pacer, uint64_t seconds, uint64_t stallAt = 0, uint64_t stallNanos = 0) {
    LoopRun run;
    uint64_t now = 1000;
    uint32_t noise = 12345;
    uint64_t stepsBeforePresent = 0;
    std::deque<uint64_t> recent;  // present times in the last second
    const uint64_t end = now + seconds * kNanosPerSecond;
    bool stalled = false;
    while (now < end) {
        ++run.wakes;
        const int steps = pacer.advance(now);
        run.steps += static_cast<uint64_t>(steps);
        stepsBeforePresent += static_cast<uint64_t>(steps);
        if (pacer.presentDue(now)) {
            if (stepsBeforePresent == 0) ++run.presentsWithoutStep;
            stepsBeforePresent = 0;
            pacer.presented(now);
            ++run.presents;
            recent.push_back(now);
            while (recent.front() + kNanosPerSecond <= now) recent.pop_front();
            run.mostPresentsInASecond = std::max<uint64_t>(run.mostPresentsInASecond, recent.size());
        }
        const uint64_t wake = pacer.nextWake();
        EXPECT_GT(wake, now - 1) << "the loop would wake in the past";
        noise = noise * 1664525u + 1013904223u;
        now = std::max(wake, now) + (noise >> 8) % kMaxWakeLateNanos;
        if (stallAt != 0 && !stalled && now >= stallAt) {
            stalled = true;
            now += stallNanos;
        }
    }
    return run;
}

TEST(FramePacer, PresentsOncePerNewStepAndNeverAboveTheRefreshRate) {
    struct Case {
        int refreshHz;  // 0: unknown
        uint64_t presentsPerSecond;
    };
    const Case cases[] = {{0, 60}, {60, 60}, {144, 60}, {240, 60}, {50, 50}, {30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshHz);
        FramePacer pacer(kNanosPerSecond, 60, 4, c.refreshHz);
        const LoopRun run = runLoop(pacer, 10);
        EXPECT_NEAR(static_cast<double>(run.steps), 600.0, 1.0);
        EXPECT_NEAR(static_cast<double>(run.presents), 10.0 * static_cast<double>(c.presentsPerSecond), 2.0);
        EXPECT_LE(run.mostPresentsInASecond, c.presentsPerSecond + 1);
        EXPECT_EQ(run.presentsWithoutStep, 0u);
        EXPECT_EQ(pacer.droppedSteps(), 0u);
        // Sleeping until the next step or held present: no spinning.
        EXPECT_LE(run.wakes, run.steps + run.presents + 2);
    }
}

TEST(FramePacer, TheFirstPresentFollowsARealStep) {
    FramePacer pacer(kNanosPerSecond, 60, 4, 60);
    EXPECT_EQ(pacer.advance(5000), 1);
    EXPECT_TRUE(pacer.presentDue(5000));
    pacer.presented(5000);
    // Woken early (a window event): nothing new to show.
    EXPECT_EQ(pacer.advance(9000), 0);
    EXPECT_FALSE(pacer.presentDue(9000));
    EXPECT_EQ(pacer.nextWake(), 5000 + kNanosPerSecond / 60 + 1);
}

TEST(FramePacer, AStallRunsAFewStepsAndOnePresentThenGoesOn) {
    FramePacer pacer(kNanosPerSecond, 60, 4, 60);
    const LoopRun run = runLoop(pacer, 3, kNanosPerSecond, kNanosPerSecond);
    // The second lost to the stall is not caught up, except for 4 steps.
    EXPECT_NEAR(static_cast<double>(run.steps), 120.0 + 4.0, 2.0);
    EXPECT_GE(pacer.droppedSteps(), 50u);
    EXPECT_EQ(run.presentsWithoutStep, 0u);
    EXPECT_LE(run.mostPresentsInASecond, 61u);
}

TEST(FramePacer, ResetForgetsTheTimeAway) {
    FramePacer pacer(kNanosPerSecond, 60, 4, 60);
    pacer.advance(0);
    pacer.presented(0);
    pacer.reset(10 * kNanosPerSecond);
    EXPECT_EQ(pacer.advance(10 * kNanosPerSecond), 0);
    EXPECT_EQ(pacer.advance(10 * kNanosPerSecond + kNanosPerSecond / 60 + 1), 1);
    EXPECT_EQ(pacer.droppedSteps(), 0u);
}

}  // namespace
}  // namespace engine
