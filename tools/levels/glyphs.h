#pragma once

// The characters of our level layouts and the tiles they stand for. A layout
// is drawn as text, one character a cell; terrain characters are resolved by
// theme and by their neighbours (ground edges, pipe tops, bridge ends).

#include <cstdint>
#include <optional>

namespace quarn::levels {

/// The two GIDs a layout character puts into a cell.
struct CellTiles {
  std::uint32_t items = 0;
  std::uint32_t info = 0;
};

/// Layout cells around the one being resolved; '.' outside the layout.
struct Neighbours {
  char above = '.';
  char left = '.';
  char right = '.';
  int runIndex = 0;  // position of the cell in its horizontal run of equal characters
};

/// Tiles of a layout character in a theme (1 meadow, 2 desert, 3 snow, 4 cave,
/// 5 castle); nothing for a character the layouts do not use.
std::optional<CellTiles> tilesForGlyph(char glyph, int theme, const Neighbours& around);

/// The layout character that best shows a cell, for reading a level as text.
char glyphForTiles(std::uint32_t items, std::uint32_t info);

}  // namespace quarn::levels
