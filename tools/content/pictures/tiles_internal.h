// Drawing steps shared by the tile files; not used outside the tileset.
#pragma once

#include <cstdint>
#include <string>

#include "style.h"
#include "tileset.h"

namespace pictures::tiles {

constexpr float kT = static_cast<float>(kTileSize);

/// A small deterministic random sequence (linear congruential), seeded per tile.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  /// A number in [lo, hi).
  float range(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  std::uint32_t state_;
};

enum class End { None, Left, Right, Both };
enum class Top { Grass, Sand, Snow, Rock, Battlement };

// Terrain (tiles_terrain.cpp).
void earthFill(Canvas& c, int themeNumber, std::uint32_t seed);
void groundTop(Canvas& c, int themeNumber, Top top, End end);
void brickWall(Canvas& c, Color base, Color mortar);
void stoneBricks(Canvas& c, Color base, std::uint32_t seed);
void breakableBlock(Canvas& c, bool brickLook);
void coinBlock(Canvas& c);
void usedBlock(Canvas& c);
void metalBlock(Canvas& c);
void crate(Canvas& c);
void iceBlock(Canvas& c);
void spikes(Canvas& c);
void floatingPlatform(Canvas& c, End end);
void pipe(Canvas& c, bool top, bool leftHalf);
void castleWall(Canvas& c);
void backgroundStone(Canvas& c);
void water(Canvas& c, bool surface);
void lava(Canvas& c, bool surface);
void plainShade(Canvas& c, Color color, std::uint32_t seed);
void questionMark(Canvas& c, Point centre, float size, Color color);

// Scenery (tiles_scenery.cpp); each takes the GID of its catalogue entry.
bool drawScenery(Canvas& c, int gid);

// Editor markers (tiles_markers.cpp).
bool drawMarker(Canvas& c, int gid);

}  // namespace pictures::tiles
