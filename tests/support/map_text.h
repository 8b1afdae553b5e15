#pragma once

// Small map documents for the game tests, in the form the level tool writes:
// a tileset of the game's 52-point tiles and the layers "Items" and "Info".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace test_support {

// Tile ids of the game's tileset used by the test maps.
namespace gid {
constexpr std::uint32_t kEmpty = 0;
constexpr std::uint32_t kSolid = 1;
constexpr std::uint32_t kSolid2 = 3;
constexpr std::uint32_t kRevealed = 19;
constexpr std::uint32_t kCoin = 20;
constexpr std::uint32_t kStar = 21;
constexpr std::uint32_t kInert = 22;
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
constexpr std::uint32_t kGem = 83;
constexpr std::uint32_t kSceneryUnlisted = 100;
}  // namespace gid

constexpr float kTile = 52.f;  // points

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

// The bottom-left corner of tile (column, row) of a map `mapHeight` rows high.
inline engine::Vec2 cornerOf(int column, int row, int mapHeight) {
    return engine::Vec2(static_cast<float>(column) * kTile, static_cast<float>(mapHeight - 1 - row) * kTile);
}

inline engine::Vec2 centreOf(int column, int row, int mapHeight) {
    return cornerOf(column, row, mapHeight) + engine::Vec2(kTile / 2, kTile / 2);
}

}  // namespace test_support
