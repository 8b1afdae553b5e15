#pragma once

// The ad service as the game runs it: a headless director with a running
// scene, the game's data store, an ads application object with a scripted
// profile, and NotiLayer installed as the notification node. Frames are
// stepped by the engine, which advances the SDK and polls it every frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adsim/adsim.h"
#include "ads/ad_card_layer.h"
#include "ads/ad_flags.h"
#include "ads/ads_application.h"
#include "ads/noti_layer.h"
#include "app/data_stub.h"
#include "engine/application.h"
#include "engine/headless.h"
#include "engine/ref.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/texture_archive.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "support/test_world.h"

namespace ads_test {

// A frame is 1/60 s; the retry waits 6 s.
constexpr int kRetryFrames = 360;

// The engine's current application stands for the phone's activity.
class HostApplication : public engine::Application {
public:
    bool onLaunched() override { return true; }
};

inline void resetAdFlags() {
    rewardedAdsReady = false;
    rewardedVideoAdShowing = false;
    reward_video_finished = false;
    reinit_scheduled = false;
    reinit_scheduled_reward = false;
}

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.open()) << "cannot make the test's scratch folder";
        audio = &world.audio();

        driver_ = std::make_unique<engine::HeadlessDriver>();
        scene_ = engine::Scene::create();
        engine::SceneDirector::instance()->runScene(scene_.get());
        driver_->run(1);

        data = DataStub::getInstance();
        data->player = nullptr;
        data->paused = false;
        data->lastOutcome = -1;
        data->currentMusicName.clear();
        data->currentMusicId = engine::AudioEngine::kInvalidId;
        resetAdFlags();
        audio->clearRequests();
    }

    void TearDown() override {
        engine::SceneDirector::instance()->setNotificationNode(nullptr);
        data->player = nullptr;
        scene_.reset();
        driver_.reset();
        engine::ReleasePool::drain();
        setAdsApplication(nullptr);
        runtime.reset();
        resetAdFlags();
        world.close();
    }

    // Start-up steps 8 and 9 with that profile; false when no layer was made.
    bool startAds(const adsim::Profile& profile) {
        adsim::RuntimeSettings settings;
        settings.profile = profile;
        runtime = adsim::Runtime::create(settings, adsim::EnvironmentHandle{}, hostActivity());
        setAdsApplication(runtime);
        NotiLayer* layer = NotiLayer::create();
        engine::SceneDirector::instance()->setNotificationNode(layer);
        ads = layer;
        return layer != nullptr;
    }

    void frames(int count) { driver_->run(static_cast<std::uint64_t>(count)); }
    // Frames run until pred held, at most `limit`; -1 when it never did.
    template <class Pred>
    int framesUntil(Pred pred, int limit = 3600) {
        for (int i = 1; i <= limit; ++i) {
            driver_->run(1);
            if (pred()) return i;
        }
        return -1;
    }
    std::uint64_t frameNumber() const { return driver_->frame(); }

    // The player's tap on the card's close button, dispatched in the next frame.
    void tapClose() { driver_->tap(ads->cardLayer()->closeButtonCentre()); }

    std::size_t calls(adsim::Call call) const { return runtime->count(call); }
    // Clock times (seconds) of that call.
    std::vector<double> timesOf(adsim::Call call) const {
        std::vector<double> times;
        for (const adsim::JournalEntry& e : runtime->journal())
            if (e.call == call) times.push_back(e.seconds);
        return times;
    }

    int soundCount(const std::string& name) const { return world.soundCount(name); }

    engine::Scene* scene() const { return scene_.get(); }
    engine::HeadlessDriver& driver() { return *driver_; }

    HostApplication host;
    test_support::TestWorld world;
    DataStub* data = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::shared_ptr<adsim::Runtime> runtime;
    NotiLayer* ads = nullptr;
    std::vector<std::string>& warnings = world.warnings;

private:
    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::RefPtr<engine::Scene> scene_;
};

}  // namespace ads_test
