#pragma once

// The world every game test starts from: the shipped content as the game sees
// it (resource root, texture key, the sprite sheets), resource warnings
// collected, a scratch folder of the test's own that is searched first for
// level files, an empty save folder and a silent audio engine that records
// the sounds asked for. A fixture opens it in SetUp and closes it last in
// TearDown, after dropping its own nodes.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/audio_engine.h"
#include "engine/resources/resource_log.h"

class DataStub;

namespace test_support {

class TestWorld {
public:
    // False when the scratch folder cannot be made; the fixture should fail.
    bool open();
    // Undoes open: settings closed, audio removed, search paths reset, the
    // scratch folder removed, the previous warning sink back.
    void close();

    // A new, empty save folder, as on the first start of the game.
    void freshSaveFolder();
    std::filesystem::path saveFolder() const;

    // Writes raw bytes as the file of level `level`.
    void writeLevelFile(int level, const std::string& bytes) const;
    // Encodes a map document as the game's level file; false when it is too
    // short to encode.
    bool writeLevel(int level, const std::string& document) const;
    // Level `level` becomes a copy of the shipped level `shipped`.
    void copyShippedLevel(int level, int shipped) const;
    std::filesystem::path levelPath(int level) const;

    engine::SilentAudioEngine& audio() const { return *audio_; }
    // How often the sound "sound/<name>.ogg" was asked to play.
    int soundCount(const std::string& name) const;

    const std::filesystem::path& scratch() const { return scratch_; }

    std::vector<std::string> warnings;

private:
    std::filesystem::path scratch_;
    engine::ResourceLogSink previousSink_;
    engine::SilentAudioEngine* audio_ = nullptr;
    int saves_ = 0;
};

// What a new level attempt starts from: no characters, blocks, spawns,
// debris, map layer or hero, nothing pressed, not paused, no outcome.
void clearLevelObjects(DataStub& data);

}  // namespace test_support
