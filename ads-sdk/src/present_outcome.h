#pragma once

// What the interstitial and the rewarded video share in answering a present;
// not part of the public API.

#include "adsim/errors.h"

namespace adsim::detail {

/// What a present that has come due ends with: not loaded, or the screen
/// busy with another card, before the profile's own present error.
inline int presentOutcome(int profilePresentError, bool loaded, bool cardUp) {
    if (!loaded) return error::kNotLoaded;
    if (cardUp) return error::kScreenBusy;
    return profilePresentError;
}

}  // namespace adsim::detail
