#pragma once

// How the simulated ad server and viewer behave: latencies, fill, failures.
// A runtime takes its profile from its settings, by name or as a whole; by
// default from the environment variable QUARN_ADS_PROFILE. Times are seconds
// of simulated time (Runtime::advance).
//
// Named profiles:
//   always-fill         every request succeeds (the default)
//   no-fill             loads of both kinds complete with kNoFill
//   failing-loads       loads of both kinds complete with kNetwork after 0.5 s
//   slow-loads          loads take 8 s
//   video-closed-early  the viewer closes every video after 2 s, unrewarded
//   init-fails          initialising either kind completes with kInternal
//   watches-to-end      the viewer closes interstitials as soon as allowed
//                       and videos right after their reward (no taps needed)

#include <optional>
#include <string>
#include <vector>

#include "adsim/errors.h"

namespace adsim {

/// The environment variable naming the default profile.
inline constexpr const char* kProfileVariable = "QUARN_ADS_PROFILE";

/// One kind of ad (interstitial or rewarded video).
struct AdBehaviour {
    /// Initialising: latency and the error it completes with.
    double setUpSeconds = 0.3;
    int setUpError = error::kNone;
    /// Loading: latency and the error it completes with.
    double fetchSeconds = 1.0;
    int fetchError = error::kNone;
};

struct Profile {
    std::string name = "always-fill";
    /// Initialising the SDK with the application id.
    double startSeconds = 0.2;
    int startError = error::kNone;
    AdBehaviour interstitial;
    AdBehaviour rewarded;
    /// From a show request to the card on screen, and a show's error.
    double presentSeconds = 0.0;
    int presentError = error::kNone;
    /// How long an interstitial stands before it may be closed.
    double interstitialCloseAfter = 2.0;
    /// How long a rewarded video plays before its reward.
    double videoSeconds = 5.0;
    /// The simulated viewer closes a card by itself this long after it came
    /// up (an interstitial not before it may be closed); negative: the card
    /// waits for the player's close tap.
    double viewerClosesInterstitialAfter = -1.0;
    double viewerClosesVideoAfter = -1.0;
};

/// The named profile, or nothing for an unknown name.
std::optional<Profile> profileNamed(const std::string& name);
/// The names profileNamed knows, in the order above.
const std::vector<std::string>& profileNames();

}  // namespace adsim
