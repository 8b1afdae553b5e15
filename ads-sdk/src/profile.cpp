/*
 * Builds a named profile by starting from the defaults of Profile and overwriting only the fields
 * in which it differs.
 */
#include "adsim/profile.h"

#include <algorithm>

namespace adsim {
namespace {

constexpr double kFailingFetchSeconds = 0.5;
constexpr double kSlowFetchSeconds = 8.0;
constexpr double kEarlyCloseSeconds = 2.0;

}  // namespace

const std::vector<std::string>& profileNames() {
    // This list decides which names are accepted. A name listed here without a branch in
    // profileNamed gets plain defaults, as always-fill does; a branch whose name is not listed is
    // never reached.
    static const std::vector<std::string> names = {"always-fill", "no-fill",    "failing-loads", "slow-loads",
                                                   "video-closed-early", "init-fails", "watches-to-end"};
    return names;
}

std::optional<Profile> profileNamed(const std::string& name) {
    const auto& names = profileNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
    Profile p;
    p.name = name;
    if (name == "no-fill") {
        p.interstitial.fetchError = p.rewarded.fetchError = error::kNoFill;
    } else if (name == "failing-loads") {
        p.interstitial.fetchError = p.rewarded.fetchError = error::kNetwork;
        p.interstitial.fetchSeconds = p.rewarded.fetchSeconds = kFailingFetchSeconds;
    } else if (name == "slow-loads") {
        p.interstitial.fetchSeconds = p.rewarded.fetchSeconds = kSlowFetchSeconds;
    } else if (name == "video-closed-early") {
        // At 2 s of the default 5 s video the card closes before the reward is due.
        p.viewerClosesVideoAfter = kEarlyCloseSeconds;
    } else if (name == "init-fails") {
        p.interstitial.setUpError = p.rewarded.setUpError = error::kInternal;
    } else if (name == "watches-to-end") {
        // Copies of the present values, 2 s and 5 s: changing interstitialCloseAfter or
        // videoSeconds on the returned profile does not move these along.
        p.viewerClosesInterstitialAfter = p.interstitialCloseAfter;
        p.viewerClosesVideoAfter = p.videoSeconds;
    }
    return p;
}

}  // namespace adsim
