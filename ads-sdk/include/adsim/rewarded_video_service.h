#pragma once

// The rewarded-video service of a runtime: initialised, loaded, shown over a
// parent, shut down. One video is loaded at a time and a shown video is used
// up; the events of a shown video go to the listener (adsim/presentation.h).
// Shutting down cancels pending requests, forgets the listener and takes a
// card down; the service can then be initialised again.

#include <memory>
#include <string>

#include "adsim/ad_request.h"
#include "adsim/handles.h"
#include "adsim/presentation.h"
#include "adsim/request_result.h"

namespace adsim {

class Runtime;

class RewardedVideoService {
public:
    ~RewardedVideoService();
    RewardedVideoService(const RewardedVideoService&) = delete;
    RewardedVideoService& operator=(const RewardedVideoService&) = delete;

    /// Initialises the service; kNotStarted when the SDK's start failed,
    /// kInvalidRequest when already initialised or initialising.
    RequestResult start();
    /// Not owned; must stay alive until replaced, cleared or the shut-down.
    void setListener(VideoEventSink* listener);
    VideoEventSink* listener() const;
    /// Loads a video of that unit; kNotStarted unless the service started.
    RequestResult fetch(const std::string& adUnitId, const AdRequest& request);
    /// Shows the loaded video over `parent`: completes once its card is up,
    /// or with kNotLoaded, kScreenBusy or kInvalidRequest (no parent).
    RequestResult present(HostHandle parent);
    Presentation presentation() const;

    RequestResult lastStartResult() const;
    RequestResult lastFetchResult() const;
    RequestResult lastPresentResult() const;

    void shutDown();

private:
    friend class Runtime;
    struct State;
    explicit RewardedVideoService(Runtime& runtime);

    Runtime& runtime_;
    std::shared_ptr<State> state_;
};

}  // namespace adsim
