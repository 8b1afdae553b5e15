// Every level the game ships builds a tile map layer with a start and a gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "level_test_support.h"

namespace {

using level_test::LevelWorld;

class ShippedLevels : public LevelWorld {};

TEST_F(ShippedLevels, EveryLevelLoadsWithAStartAndAGate) {
    const std::filesystem::path folder = std::filesystem::path(QUARN_RES_DIR) / "levels";
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::size_t dot = name.find('.');
        ASSERT_NE(dot, std::string::npos) << name;
        // The level number is the part before the first dot, so "12.pvr.ccz" gives 12; std::stoi
        // throws if no number leads the name.
        const int level = std::stoi(name.substr(0, dot));
        // SetUp clears the shared lists once per test, but this loop builds many layers in one
        // test.
        emptyLevelLists();
        warnings.clear();
        engine::RefPtr<TileMapLayer> layer = TileMapLayer::create(level);
        ASSERT_NE(layer.get(), nullptr) << name << ": " << quarn::level::lastLevelError();
        EXPECT_TRUE(warnings.empty()) << name << ": " << warnings.front();
        // (0, 0) is the default start when no marker is found.
        EXPECT_NE(layer->heroStart, engine::Vec2(0, 0)) << name;
        // The default goal, x = 10000000, lies beyond the map's width of 52 points per column.
        EXPECT_LT(layer->goalPosition.x, layer->itemsLayer->layerSize().width * 52) << name;
        ++levels;
    }
    // An empty folder would otherwise pass without checking a level.
    EXPECT_GT(levels, 0) << "no level files under " << folder;
}

}  // namespace
