#pragma once

// A tiny level world for the level tests: DataStub over the shipped resources
// and level files written to a scratch folder searched before the shipped
// ones (the shared test world), with small map documents.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
#include "support/map_text.h"
#include "support/test_world.h"

namespace level_test {

namespace gid = test_support::gid;
using test_support::centreOf;
using test_support::cornerOf;
using test_support::kTile;
using test_support::MapText;

class LevelWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.open()) << "cannot make the test's scratch folder";
        data = DataStub::getInstance();
        emptyLevelLists();
    }

    void TearDown() override {
        held_.reset();
        emptyLevelLists();
        engine::ReleasePool::drain();
        world.close();
    }

    void emptyLevelLists() {
        data->characters.clear();
        data->blocksByTile.clear();
        data->pendingSpawns.clear();
        data->tileMapLayer = nullptr;
    }

    // Writes raw text as the file of a level.
    void writeLevelFile(int level, const std::string& text) { world.writeLevelFile(level, text); }

    // Encodes a map document as the game's level file.
    void writeLevel(int level, const std::string& document) {
        ASSERT_TRUE(world.writeLevel(level, document)) << "document too short to encode";
    }

    // A layer over a map; kept alive for the test by `held`.
    TileMapLayer* makeLayer(const MapText& map, int level = kScratchLevel) {
        writeLevel(level, map.text());
        TileMapLayer* layer = TileMapLayer::create(level);
        held_.reset(layer);
        return layer;
    }

    static constexpr int kScratchLevel = 901;

    test_support::TestWorld world;
    DataStub* data = nullptr;
    std::vector<std::string>& warnings = world.warnings;

private:
    engine::RefPtr<TileMapLayer> held_;
};

}  // namespace level_test
