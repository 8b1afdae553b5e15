#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Flip flags Tiled stores in the top bits of a GID.
constexpr std::uint32_t kTileFlipHorizontal = 0x80000000u;
constexpr std::uint32_t kTileFlipVertical = 0x40000000u;
constexpr std::uint32_t kTileFlipDiagonal = 0x20000000u;
constexpr std::uint32_t kTileRotatedHex = 0x10000000u;
constexpr std::uint32_t kTileFlagMask =
    kTileFlipHorizontal | kTileFlipVertical | kTileFlipDiagonal | kTileRotatedHex;

/// The GID without its flip flags (0 = no tile).
constexpr std::uint32_t tileGidOf(std::uint32_t rawGid) { return rawGid & ~kTileFlagMask; }

struct TmxTileset {
  std::uint32_t firstGid = 1;
  std::string name;
  int tileWidth = 0, tileHeight = 0;  // pixels
  int spacing = 0, margin = 0;        // pixels
  int columns = 0;                    // 0 when not written: derive from the image
  int tileCount = 0;                  // 0 when not written
  std::string imageSource;            // as written in the map
  int imageWidth = 0, imageHeight = 0;  // 0 when not written
};

struct TmxLayer {
  std::string name;
  int width = 0, height = 0;  // tiles
  bool visible = true;
  float opacity = 1;
  std::vector<std::uint32_t> gids;  // raw (with flags), row 0 = top, row-major
};

/// A parsed orthogonal map (docs/formats.md, section 5).
struct TmxMap {
  int width = 0, height = 0;          // tiles
  int tileWidth = 0, tileHeight = 0;  // pixels
  std::vector<TmxTileset> tilesets;   // in file order
  std::vector<TmxLayer> layers;       // tile layers in file order
};

/// Parses TMX text. On failure returns false with "<sourceName>: <problem>".
bool parseTmx(const std::string& text, const std::string& sourceName, TmxMap& out, std::string& error);

}  // namespace engine
