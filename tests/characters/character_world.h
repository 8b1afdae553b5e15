#pragma once

// A tiny world for the character tests: the shipped sprite sheets and
// armatures, a level of a few tiles written as a level file into a scratch
// folder searched first, the layer running in a headless scene so that timed
// actions advance, an empty settings store and a silent audio engine that
// records the sounds asked for. Characters are stepped by the tests
// themselves, one call per frame, the way the frame loop would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/data_stub.h"
#include "characters/broken_brick.h"
#include "characters/character.h"
#include "characters/player.h"
#include "engine/headless.h"
#include "engine/ref.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/texture_archive.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "level/level_error.h"
#include "level/sp_info.h"
#include "level/tile_info.h"
#include "level/tile_map_layer.h"

namespace characters_test {

// Tile ids of the game's tileset used by the test maps.
namespace gid {
constexpr std::uint32_t kSolid = 1;
constexpr std::uint32_t kRevealed = 19;
constexpr std::uint32_t kHeart = 23;
constexpr std::uint32_t kBlockA = 32;
constexpr std::uint32_t kCoinBlock = 33;
constexpr std::uint32_t kHiddenBlock = 34;
}  // namespace gid

constexpr float kTile = 52.f;

// A map of width x height tiles, both layers empty to start with. Rows count
// from the top, as in the document.
struct MapText {
    int width;
    int height;
    std::vector<std::uint32_t> items;
    std::vector<std::uint32_t> info;

    MapText(int w, int h)
        : width(w), height(h), items(static_cast<std::size_t>(w * h), 0), info(static_cast<std::size_t>(w * h), 0) {}

    MapText& item(int column, int row, std::uint32_t g) {
        items[static_cast<std::size_t>(row * width + column)] = g;
        return *this;
    }
    MapText& infoTile(int column, int row, std::uint32_t g) {
        info[static_cast<std::size_t>(row * width + column)] = g;
        return *this;
    }
    // Solid tiles in "Items" on the bottom row from column `from` to `to`.
    MapText& ground(int from, int to) {
        for (int c = from; c <= to; ++c) item(c, height - 1, gid::kSolid);
        return *this;
    }

    std::string text() const {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out += "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(height) +
               "\" tilewidth=\"52\" tileheight=\"52\" infinite=\"0\">\n";
        out += " <tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\" tilecount=\"144\" "
               "columns=\"16\">\n";
        out += "  <image source=\"../../../../../../../../../../../../../../../../quarn/0/tileset/map_1.png\" "
               "width=\"960\" height=\"540\"/>\n";
        out += " </tileset>\n";
        out += layerText("Items", items);
        out += layerText("Info", info);
        out += "</map>\n";
        return out;
    }

private:
    std::string layerText(const std::string& name, const std::vector<std::uint32_t>& gids) const {
        std::string out = " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                          std::to_string(height) + "\">\n  <data encoding=\"csv\">\n";
        for (std::size_t i = 0; i < gids.size(); ++i) {
            out += std::to_string(gids[i]);
            if (i + 1 < gids.size()) out += ",";
        }
        out += "\n</data>\n </layer>\n";
        return out;
    }
};

// The bottom-left corner of tile (column, row) of a map `mapHeight` rows high.
inline engine::Vec2 cornerOf(int column, int row, int mapHeight) {
    return engine::Vec2(static_cast<float>(column) * kTile, static_cast<float>(mapHeight - 1 - row) * kTile);
}

class CharacterWorld : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setResourceLogSink([this](const std::string& m) { warnings.push_back(m); });
        engine::FileAccess& files = engine::FileAccess::instance();
        files.setResourceRoot(QUARN_RES_DIR);
        files.resetSearchPaths();
        engine::TextureArchiveReader::instance().setKeyPart(0, engine::buildTextureKeyPart(0));

        std::string pattern = (std::filesystem::temp_directory_path() / "quarn-characters-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        std::filesystem::create_directories(scratch_ / "levels");
        files.prependSearchPath(scratch_.string());
        engine::SettingsStore::closeShared();
        engine::setSaveFolderOption((scratch_ / "save").string());

        auto silent = std::make_unique<engine::SilentAudioEngine>();
        audio = silent.get();
        audio->setAllFilesPlayable(true);
        engine::AudioEngine::install(std::move(silent));

        driver_ = std::make_unique<engine::HeadlessDriver>();
        scene_ = engine::Scene::create();
        engine::SceneDirector::instance()->runScene(scene_.get());
        driver_->run(1);

        data = DataStub::getInstance();
        resetLevelState();
        audio->clearRequests();
    }

    void TearDown() override {
        resetLevelState();
        scene_.reset();
        driver_.reset();
        engine::ReleasePool::drain();
        engine::SettingsStore::closeShared();
        engine::setSaveFolderOption("");
        engine::AudioEngine::install(nullptr);
        engine::FileAccess::instance().resetSearchPaths();
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
        engine::setResourceLogSink(previousSink_);
    }

    // What a new level attempt starts from, and persisted values forgotten.
    void resetLevelState() {
        data->characters.clear();
        data->charactersToRemove.clear();
        data->blocksByTile.clear();
        data->pendingSpawns.clear();
        data->brokenBricks.clear();
        data->brokenBricksToRemove.clear();
        data->tileMapLayer = nullptr;
        data->player = nullptr;
        data->leftPressed = data->rightPressed = data->firePressed = data->jumpHeld = false;
        data->jumpKeepFrames = 0;
        data->paused = false;
        data->lastOutcome = -1;
        data->timeLeft = data->levelTime;
        data->bloodNumLoaded = data->bulletNumLoaded = data->coinNumLoaded = false;
        data->playSoundOnLoaded = false;
        layer_.reset();
        player_.reset();
    }

    // Loads the map as a level and runs its layer in the scene.
    TileMapLayer* load(const MapText& map) {
        const std::string text = data->getCode64(map.text());
        EXPECT_FALSE(text.empty());
        std::ofstream(scratch_ / "levels" / (std::to_string(kScratchLevel) + ".pvr.ccz"), std::ios::binary) << text;
        TileMapLayer* layer = TileMapLayer::create(kScratchLevel);
        EXPECT_NE(layer, nullptr) << quarn::level::lastLevelError();
        if (!layer) return nullptr;
        layer_.reset(layer);
        scene_->addChild(layer);
        data->tileMapLayer = layer;
        return layer;
    }

    // The hero standing on whatever is under `feet`, published in DataStub.
    Player* addPlayer(const engine::Vec2& feet) {
        Player* player = Player::create();
        EXPECT_NE(player, nullptr);
        player->setPosition(feet);
        player_.reset(player);
        scene_->addChild(player);
        data->player = player;
        return player;
    }

    // One frame of the engine: actions and schedules advance.
    void frame(int count = 1) { driver_->run(static_cast<std::uint64_t>(count)); }

    // Steps a character once and advances the engine by one frame.
    void stepFrame(Character* c, int count = 1) {
        for (int i = 0; i < count; ++i) {
            c->step();
            frame();
        }
    }

    int soundCount(const std::string& name) const {
        int n = 0;
        for (const auto& r : audio->requests())
            if (r.kind == engine::SilentAudioEngine::RequestKind::Play && r.file == "sound/" + name + ".ogg") ++n;
        return n;
    }

    static constexpr int kScratchLevel = 951;

    DataStub* data = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::vector<std::string> warnings;

private:
    std::filesystem::path scratch_;
    engine::ResourceLogSink previousSink_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<TileMapLayer> layer_;
    engine::RefPtr<Player> player_;
};

}  // namespace characters_test
