#pragma once

// An interstitial: one full-screen ad object, initialised once, loaded, shown
// once. Make a new object for the next ad. Destroying it cancels its pending
// requests and takes its card down.

#include <memory>
#include <string>

#include "adsim/ad_request.h"
#include "adsim/presentation.h"
#include "adsim/request_result.h"
#include "adsim/runtime.h"

namespace adsim {

class FullScreenAd {
public:
    /// A new, uninitialised ad of that runtime (kept alive by the ad).
    explicit FullScreenAd(std::shared_ptr<Runtime> runtime);
    ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    /// Initialises it for showing over `parent` with ads of that unit. Fails
    /// with kInvalidRequest for an empty parent or unit or a second call, with
    /// kNotStarted when the SDK's start failed.
    RequestResult setUp(HostHandle parent, const std::string& adUnitId);
    /// Loads an ad; kNotStarted unless the set-up has succeeded.
    RequestResult fetch(const AdRequest& request);
    /// Shows the loaded ad: completes once the card is up (the ad then covers
    /// the screen until closed), or with kNotLoaded or kScreenBusy.
    RequestResult present();
    Presentation presentation() const;

    RequestResult lastSetUpResult() const;
    RequestResult lastFetchResult() const;
    RequestResult lastPresentResult() const;

    /// Unique within its runtime, counted from 1; the journal names it.
    int id() const;

private:
    struct State;
    std::shared_ptr<Runtime> runtime_;
    std::shared_ptr<State> state_;
};

}  // namespace adsim
