#pragma once

// Every app test starts from an empty settings store in a folder of its own,
// a fresh silent audio engine that records what it is asked, the shipped
// content as resource root, and DataStub with nothing loaded yet. DataStub
// itself is built once per process, as in the game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data_stub.h"
#include "engine/ref.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/texture_archive.h"
#include "support/test_world.h"

namespace quarn_test {

// Forgets what DataStub has loaded and played, as a new process would.
inline void forgetLoadedValues(DataStub& data) {
    data.bloodNumLoaded = data.bulletNumLoaded = data.coinNumLoaded = data.gemNumLoaded = false;
    data.currentLevelNumLoaded = data.reachLevelNumLoaded = false;
    data.playSoundOnLoaded = data.playMusicOnLoaded = false;
    data.reviewTipShowedLoaded = data.tutorialShowedLoaded = false;
    data.currentMusicName.clear();
    data.currentMusicId = engine::AudioEngine::kInvalidId;
    data.paused = false;
    data.lastOutcome = -1;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.open()) << "cannot make the test's scratch folder";
        audio = &world.audio();

        data = DataStub::getInstance();
        forgetLoadedValues(*data);
        audio->clearRequests();
    }

    void TearDown() override {
        engine::ReleasePool::drain();
        world.close();
    }

    engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

    // The files of the Play requests, in order.
    std::vector<std::string> playedFiles() const {
        std::vector<std::string> files;
        for (const auto& r : audio->requests()) {
            if (r.kind == engine::SilentAudioEngine::RequestKind::Play) files.push_back(r.file);
        }
        return files;
    }

    test_support::TestWorld world;
    DataStub* data = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::vector<std::string>& warnings = world.warnings;
};

}  // namespace quarn_test
