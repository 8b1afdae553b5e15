#pragma once

// Error codes of completed requests. 0 is success; every other value is a
// failure the caller may retry or give up on.

namespace adsim::error {

constexpr int kNone = 0;
/// The simulated back end refused (profiles with failing set-ups).
constexpr int kInternal = 1;
/// A missing ad-unit id or parent, or an ad set up a second time.
constexpr int kInvalidRequest = 2;
/// The ad server could not be reached.
constexpr int kNetwork = 3;
/// The server answered but had no ad to give.
constexpr int kNoFill = 4;
/// The SDK, the service or the ad is not initialised (or its initialisation
/// failed).
constexpr int kNotStarted = 5;
/// Show asked for while no ad is loaded.
constexpr int kNotLoaded = 6;
/// Show asked for while another ad covers the screen.
constexpr int kScreenBusy = 7;
/// The ad was destroyed, or the service shut down, before the request ended.
constexpr int kCancelled = 8;

/// A short English description of a code, for logs.
const char* describe(int code);

}  // namespace adsim::error
