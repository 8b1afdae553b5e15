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
        previousSink_ = engine::setResourceLogSink([this](const std::string& m) { warnings.push_back(m); });
        engine::FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
        engine::FileAccess::instance().resetSearchPaths();
        engine::TextureArchiveReader::instance().setKeyPart(0, engine::buildTextureKeyPart(0));

        std::string pattern = (std::filesystem::temp_directory_path() / "quarn-app-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        saveFolder_ = pattern;
        engine::SettingsStore::closeShared();
        engine::setSaveFolderOption(saveFolder_);

        auto silent = std::make_unique<engine::SilentAudioEngine>();
        audio = silent.get();
        audio->setAllFilesPlayable(true);
        engine::AudioEngine::install(std::move(silent));

        data = DataStub::getInstance();
        forgetLoadedValues(*data);
        audio->clearRequests();
    }

    void TearDown() override {
        engine::ReleasePool::drain();
        engine::SettingsStore::closeShared();
        engine::setSaveFolderOption("");
        std::error_code ignored;
        std::filesystem::remove_all(saveFolder_, ignored);
        engine::AudioEngine::install(nullptr);
        engine::setResourceLogSink(previousSink_);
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

    DataStub* data = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::vector<std::string> warnings;

private:
    std::string saveFolder_;
    engine::ResourceLogSink previousSink_;
};

}  // namespace quarn_test
