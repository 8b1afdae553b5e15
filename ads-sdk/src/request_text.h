#pragma once

// How requests read in the journal; not part of the public API.

#include <string>

#include "adsim/ad_request.h"

namespace adsim {

/// The test devices, comma-separated.
inline std::string testDeviceList(const AdRequest& request) {
    std::string list;
    for (const std::string& id : request.testDevices()) list += (list.empty() ? "" : ",") + id;
    return list;
}

}  // namespace adsim
