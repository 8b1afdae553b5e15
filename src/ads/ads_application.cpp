/*
 * Builds the ads runtime and holds the process's shared reference to it. Creating does not store:
 * the caller passes the result to setAdsApplication, and until then adsApplication returns null
 * and NotiLayer::init fails.
 */
#include "ads/ads_application.h"

#include <utility>

#include "engine/application.h"

namespace {

// Constructed on first use, so static-initialisation order across files cannot matter.
std::shared_ptr<adsim::Runtime>& heldApplication() {
    static std::shared_ptr<adsim::Runtime> runtime;
    return runtime;
}

}  // namespace

std::shared_ptr<adsim::Runtime> createAdsApplication() {
    // The desktop has no virtual machine to hand over.
    return adsim::Runtime::create(adsim::RuntimeSettings(), adsim::EnvironmentHandle{}, hostActivity());
}

std::shared_ptr<adsim::Runtime> adsApplication() { return heldApplication(); }

void setAdsApplication(std::shared_ptr<adsim::Runtime> runtime) { heldApplication() = std::move(runtime); }

adsim::HostHandle hostActivity() { return adsim::HostHandle{engine::Application::current()}; }
