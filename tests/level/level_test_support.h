#pragma once

// A tiny level world for the level tests: DataStub over the shipped resources,
// level files written to a scratch folder searched before the shipped ones,
// and a builder for small map documents.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/data_stub.h"
#include "characters/character.h"
#include "engine/ref.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/texture_archive.h"
#include "engine/resources/tile_map.h"
#include "level/level_error.h"
#include "level/sp_info.h"
#include "level/tile_map_layer.h"

namespace level_test {

// Tile ids of the game's tileset used by the test maps.
namespace gid {
constexpr std::uint32_t kEmpty = 0;
constexpr std::uint32_t kSolid = 1;
constexpr std::uint32_t kSolid2 = 3;
constexpr std::uint32_t kRevealed = 19;
constexpr std::uint32_t kInert = 22;
constexpr std::uint32_t kCoin = 20;
constexpr std::uint32_t kStar = 21;
constexpr std::uint32_t kHeart = 23;
constexpr std::uint32_t kBlockB = 31;
constexpr std::uint32_t kBlockA = 32;
constexpr std::uint32_t kCoinBlock = 33;
constexpr std::uint32_t kHiddenBlock = 34;
constexpr std::uint32_t kHarmful = 35;
constexpr std::uint32_t kClock = 36;
constexpr std::uint32_t kHeroStart = 45;
constexpr std::uint32_t kGoal = 46;
constexpr std::uint32_t kBridge = 68;
constexpr std::uint32_t kSceneryUnlisted = 100;
}  // namespace gid

constexpr float kTile = 52.f;

// A map of width x height tiles; both layers start empty. Rows count from the
// top, as in the document.
struct MapText {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> items;
    std::vector<std::uint32_t> info;
    std::string tileSizeText = "tilewidth=\"52\" tileheight=\"52\"";
    bool withItems = true;
    bool withInfo = true;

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

    std::string text() const {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out += "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(height) +
               "\" tilewidth=\"52\" tileheight=\"52\" infinite=\"0\">\n";
        out += " <tileset firstgid=\"1\" name=\"map_1\" " + tileSizeText + " tilecount=\"144\" columns=\"16\">\n";
        out += "  <image source=\"../../../../../../../../../../../../../../../../quarn/0/tileset/map_1.png\" "
               "width=\"960\" height=\"540\"/>\n";
        out += " </tileset>\n";
        if (withItems) out += layerText("Items", items);
        if (withInfo) out += layerText("Info", info);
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

// The bottom-left corner of tile (column, row) of a map of that height.
inline engine::Vec2 cornerOf(int column, int row, int mapHeight) {
    return engine::Vec2(static_cast<float>(column) * kTile, static_cast<float>(mapHeight - 1 - row) * kTile);
}

inline engine::Vec2 centreOf(int column, int row, int mapHeight) {
    return cornerOf(column, row, mapHeight) + engine::Vec2(kTile / 2, kTile / 2);
}

class LevelWorld : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setResourceLogSink([this](const std::string& m) { warnings.push_back(m); });
        engine::FileAccess& files = engine::FileAccess::instance();
        files.setResourceRoot(QUARN_RES_DIR);
        files.resetSearchPaths();
        scratch_ = std::filesystem::temp_directory_path() /
                   ("quarn_level_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(scratch_ / "levels");
        files.prependSearchPath(scratch_.string());
        // The game gives the texture key in parts at start-up; a test has no start-up.
        for (int part = 0; part < 4; ++part) {
            engine::TextureArchiveReader::instance().setKeyPart(part, engine::buildTextureKeyPart(part));
        }
        data = DataStub::getInstance();
        engine::SpriteSheetCache& cache = engine::SpriteSheetCache::instance();
        if (!cache.isSheetLoaded("images.plist")) cache.loadSheet("images.plist");
        emptyLevelLists();
        warnings.clear();
    }

    void TearDown() override {
        held_.reset();
        emptyLevelLists();
        engine::ReleasePool::drain();
        engine::FileAccess::instance().resetSearchPaths();
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
        engine::setResourceLogSink(previousSink_);
    }

    void emptyLevelLists() {
        data->characters.clear();
        data->blocksByTile.clear();
        data->pendingSpawns.clear();
        data->tileMapLayer = nullptr;
    }

    // Writes raw text as the file of a level.
    void writeLevelFile(int level, const std::string& text) {
        std::ofstream out(scratch_ / "levels" / (std::to_string(level) + ".pvr.ccz"), std::ios::binary);
        out << text;
    }

    // Encodes a map document as the game's level file.
    void writeLevel(int level, const std::string& document) {
        const std::string text = data->getCode64(document);
        ASSERT_FALSE(text.empty()) << "document too short to encode";
        writeLevelFile(level, text);
    }

    // A layer over a map; kept alive for the test by `held`.
    TileMapLayer* makeLayer(const MapText& map, int level = kScratchLevel) {
        writeLevel(level, map.text());
        TileMapLayer* layer = TileMapLayer::create(level);
        held_.reset(layer);
        return layer;
    }

    static constexpr int kScratchLevel = 901;

    DataStub* data = nullptr;
    std::vector<std::string> warnings;

private:
    static inline int counter_ = 0;
    std::filesystem::path scratch_;
    engine::ResourceLogSink previousSink_;
    engine::RefPtr<TileMapLayer> held_;
};

}  // namespace level_test
