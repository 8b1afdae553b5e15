#pragma once

// A level document read into plain tile grids, and the rules every level of
// ours keeps. Used by the level tool and by the tests of the shipped levels.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::levels {

/// GIDs of the markers and tiles the rules look at (the tileset catalogue).
namespace gid {
constexpr std::uint32_t kHeroStart = 45;
constexpr std::uint32_t kGate = 46;
constexpr std::uint32_t kGem = 83;
constexpr std::uint32_t kLift = 91;
constexpr std::uint32_t kSideLift = 7;
constexpr std::uint32_t kDropLift = 103;
constexpr std::uint32_t kLiftTrack = 92;
constexpr std::uint32_t kLast = 144;  // the tileset has 144 tiles
}  // namespace gid

/// Tiled keeps flip flags in the top bits of a GID; the game ignores them.
constexpr std::uint32_t kFlipFlags = 0xF0000000u;

/// True for GIDs that the game treats as solid ground (blocks and spikes included).
bool isSolidGid(std::uint32_t gid);
/// True for the power-up markers that hide under a block (heart, life heart, star, clock).
bool isPowerupGid(std::uint32_t gid);
/// True for the blocks a power-up can hide under.
bool isBlockGid(std::uint32_t gid);

struct LevelMap {
  int width = 0;   // tiles
  int height = 0;  // tiles
  std::vector<std::uint32_t> items;  // row-major, row 0 at the top, flip flags cleared
  std::vector<std::uint32_t> info;

  std::uint32_t itemsAt(int column, int row) const { return items[std::size_t(row * width + column)]; }
  std::uint32_t infoAt(int column, int row) const { return info[std::size_t(row * width + column)]; }
  /// The number of cells of both layers holding this GID.
  int count(std::uint32_t gid) const;
};

/// Reads an orthogonal map of 52 x 52 tiles with one embedded tileset (first
/// GID 1) and the tile layers "Items" and "Info" of the map's size, stored as
/// csv, base64 or zlib-compressed base64. Fails with one message naming the
/// problem.
bool readLevelMap(std::string_view document, LevelMap& map, std::string& error);

/// Which form of the document the tileset checks expect.
enum class DocumentForm { Source, Shipped };

/// Reads the document and checks every rule of our levels; returns the
/// problems found, empty for a good level. Rules: a readable map (above) of 10
/// to 15 rows; only GIDs of the tileset; the tileset text of the given form;
/// one hero start and one gate, each standing on solid ground; at least 12
/// columns after the gate; three gems; power-ups in "Info" under a block in
/// "Items"; three free columns to the right of every lift marker.
std::vector<std::string> checkLevel(std::string_view document, DocumentForm form);

}  // namespace quarn::levels
