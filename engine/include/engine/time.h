#pragma once

// The engine's clock: fixed steps of 1/60 s, one per frame, whatever the
// window's frame interval. Durations in seconds (actions, schedules, fades)
// become whole steps once, when created:
//     steps = round(seconds * 60), halves up, never negative
// (1.0 s -> 60, 0.25 s -> 15, 0.1 s -> 6, 1/60 s -> 1), so timing never
// drifts with float accumulation.

namespace engine {

constexpr int kStepsPerSecond = 60;
/// Seconds per step; the dt every update callback receives.
constexpr float kStepSeconds = 1.0f / 60.0f;

/// Whole steps (frames) for a duration in seconds.
int secondsToSteps(double seconds);

}  // namespace engine
