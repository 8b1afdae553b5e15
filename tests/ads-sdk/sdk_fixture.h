#pragma once

// A runtime driven frame by frame the way the game drives it, with a
// presenter and a listener that write down what they are told.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adsim/adsim.h"

namespace ads_sdk_test {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Any non-empty host will do: the SDK never looks inside.
inline int hostObject = 0;
inline const adsim::HostHandle kHost{&hostObject};

class RecordingPresenter : public adsim::CardPresenter {
public:
    void cardShown(const adsim::CardView& card) override {
        events.push_back("shown");
        last = card;
    }
    void cardUpdated(const adsim::CardView& card) override { last = card; }
    void cardHidden() override { events.push_back("hidden"); }

    std::vector<std::string> events;
    adsim::CardView last;
};

class RecordingListener : public adsim::VideoEventSink {
public:
    void rewardGranted(const adsim::Reward& reward) override {
        events.push_back("reward");
        lastReward = reward;
    }
    void presentationChanged(adsim::Presentation p) override { events.push_back(adsim::describe(p)); }

    std::vector<std::string> events;
    adsim::Reward lastReward;
};

class SdkTest : public ::testing::Test {
protected:
    // A runtime with that profile, started and advanced until the start is done.
    void makeRuntime(const adsim::Profile& profile) {
        adsim::RuntimeSettings settings;
        settings.profile = profile;
        runtime = adsim::Runtime::create(settings, adsim::EnvironmentHandle{}, kHost);
        runtime->setPresenter(&presenter);
    }
    void startRuntime(const adsim::Profile& profile) {
        makeRuntime(profile);
        runtime->start("app-id");
        advanceUntil([&] { return runtime->lastStartResult().status() == adsim::ResultStatus::Complete; });
    }

    void advanceFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime->advance(kFrameSeconds);
            ++frame;
        }
    }
    // Frames advanced until pred held (at most `limit`); -1 when it never did.
    template <class Pred>
    int advanceUntil(Pred pred, int limit = 6000) {
        for (int i = 1; i <= limit; ++i) {
            runtime->advance(kFrameSeconds);
            ++frame;
            if (pred()) return i;
        }
        return -1;
    }

    static adsim::AdRequest request() {
        adsim::AdRequest r;
        r.addTestDevice("device-a");
        r.addTestDevice("device-b");
        return r;
    }

    std::shared_ptr<adsim::Runtime> runtime;
    RecordingPresenter presenter;
    RecordingListener listener;
    long frame = 0;
};

inline bool complete(const adsim::RequestResult& r) { return r.status() == adsim::ResultStatus::Complete; }

}  // namespace ads_sdk_test
