#pragma once

// The ads SDK's application object: made once at start-up, kept for the
// whole process, used by the ad service (NotiLayer).

#include <memory>

#include "adsim/handles.h"
#include "adsim/runtime.h"

/// A new application object with default options (the profile named by
/// QUARN_ADS_PROFILE, else always-fill), the platform's environment and the
/// host activity.
std::shared_ptr<adsim::Runtime> createAdsApplication();

/// The process's application object, or null before start-up made it.
std::shared_ptr<adsim::Runtime> adsApplication();
/// Keeps `runtime` as the process's application object (null drops it).
void setAdsApplication(std::shared_ptr<adsim::Runtime> runtime);

/// What ads are shown over: the engine's current application, standing for
/// the phone's activity (empty when there is none).
adsim::HostHandle hostActivity();
