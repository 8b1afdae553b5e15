#pragma once

// What a load asks the ad server for. The simulation records it; it does not
// change what is served.

#include <string>
#include <vector>

namespace adsim {

class AdRequest {
public:
    /// A device whose ads are marked as test ads (ids as the server knows them).
    void addTestDevice(const std::string& deviceId) { testDevices_.push_back(deviceId); }
    const std::vector<std::string>& testDevices() const { return testDevices_; }

private:
    std::vector<std::string> testDevices_;
};

}  // namespace adsim
