/*
 * Translates between layout characters and tile numbers in both directions. tilesForGlyph()
 * settles the characters that depend on neighbours or theme first and leaves the rest to kFixed.
 * glyphForTiles() searches the same tables backwards without knowing the theme, so edges and
 * themes are lost on the way back. Both directions follow a change in a table, but tile numbers
 * written directly in the branches have to be kept in step by hand.
 */
#include "glyphs.h"

#include "level_map.h"

#include <array>

namespace quarn::levels {
namespace {

// Ground tiles of one theme: the two ends and the middle of the surface, and the tile for cells
// with ground above them.
struct GroundSet {
  std::uint32_t leftEnd, top, rightEnd, fill;
};

// Per theme, index 0 unused.
constexpr std::array<GroundSet, 6> kGround = {{
    {0, 0, 0, 0}, {1, 2, 5, 13}, {14, 15, 16, 17}, {37, 38, 39, 40}, {73, 74, 75, 76}, {51, 52, 53, 54},
}};

// Theme decorations: 'd' small ground plant or light, 'z' large ground piece,
// 'i' hanging from a ceiling, 'h' small ground detail.
constexpr std::array<std::array<std::uint32_t, 4>, 6> kDecor = {{
    {0, 0, 0, 0},
    {11, 72, 81, 102},  // flowers, mushroom, vine, reed
    {66, 93, 94, 89},   // cactus, palm, dune grass, bones
    {67, 95, 96, 71},   // snowy pine, snowman, icicle, ice crystal
    {82, 97, 84, 98},   // glowing crystal, glow worm, stalactite, moss
    {79, 90, 80, 100},  // torch, banner, chain, skull
}};

struct Fixed {
  char glyph;
  CellTiles tiles;
};

// Each entry is {glyph, {items, info}}. tilesForGlyph() returns before it reaches entries such as
// '[' and ']', but glyphForTiles() needs them for tiles 49 and 50.
constexpr Fixed kFixed[] = {
    {'X', {41, 0}},  {'C', {77, 0}},  {'I', {78, 0}},  {'W', {3, 0}},   {'G', {4, 0}},   {'U', {19, 0}},
    {'^', {35, 0}},  {'B', {32, 0}},  {'S', {31, 0}},  {'?', {33, 0}},  {'H', {34, 0}},  {'~', {47, 0}},
    {':', {48, 0}},  {'%', {55, 0}},  {';', {56, 0}},  {'+', {22, 0}},  {'@', {45, 0}},  {'!', {46, 0}},
    {'o', {20, 0}},  {'*', {83, 0}},  {'b', {59, 0}},  {'u', {60, 0}},  {'n', {121, 0}}, {'g', {122, 0}},
    {'a', {123, 0}}, {'k', {124, 0}}, {'f', {125, 0}}, {'j', {126, 0}}, {'m', {127, 0}}, {'s', {128, 0}},
    {'v', {129, 0}}, {'c', {130, 0}}, {'e', {131, 0}}, {'x', {133, 0}}, {'t', {44, 0}},  {'V', {91, 0}},
    {'Z', {7, 0}},   {'D', {103, 0}}, {'1', {34, 23}}, {'2', {34, 21}}, {'3', {34, 24}}, {'4', {34, 36}},
    {'5', {32, 23}}, {'6', {32, 21}}, {'7', {33, 23}}, {'8', {33, 36}}, {'9', {31, 24}}, {'0', {33, 21}},
    {'{', {8, 0}},   {'|', {9, 0}},   {'}', {10, 0}},  {'r', {6, 0}},   {',', {12, 0}},  {'F', {18, 0}},
    {'p', {27, 0}},  {'T', {30, 0}},  {'<', {42, 0}},  {'>', {43, 0}},  {'N', {57, 0}},  {'M', {58, 0}},
    {'K', {99, 0}},  {'l', {101, 0}}, {'=', {26, 0}},  {'&', {64, 0}},  {'[', {49, 0}},  {']', {50, 0}},
    {'-', {86, 0}},  {'_', {69, 0}},
};

bool isPipe(char c) { return c == '[' || c == ']'; }

}  // namespace

std::optional<CellTiles> tilesForGlyph(char glyph, int theme, const Neighbours& around) {
  // Keeps the index into both theme tables in range and off their unused entry 0.
  if (theme < 1 || theme > 5) return std::nullopt;
  if (glyph == '.') return CellTiles{};
  if (glyph == '#') {
    const GroundSet& set = kGround[std::size_t(theme)];
    // Only the cell above decides between fill and surface. A surface cell open on both sides gets
    // the plain top tile, as one closed on both sides does.
    if (around.above == '#') return CellTiles{set.fill, 0};
    const bool openLeft = around.left != '#';
    const bool openRight = around.right != '#';
    if (openLeft && !openRight) return CellTiles{set.leftEnd, 0};
    if (openRight && !openLeft) return CellTiles{set.rightEnd, 0};
    return CellTiles{set.top, 0};
  }
  if (glyph == '=') {
    const bool openLeft = around.left != '=';
    const bool openRight = around.right != '=';
    if (openLeft && openRight) return CellTiles{29, 0};
    return CellTiles{openLeft ? 25u : openRight ? 28u : 26u, 0};
  }
  if (isPipe(glyph)) {
    // Either pipe half above makes this cell part of the shaft, so '[' gives 49 at the top and 61
    // below it.
    const bool top = !isPipe(around.above);
    if (glyph == '[') return CellTiles{top ? 49u : 61u, 0};
    return CellTiles{top ? 50u : 62u, 0};
  }
  if (glyph == '-') {
    if (around.left != '-') return CellTiles{85, 0};
    if (around.right != '-') return CellTiles{88, 0};
    // Every third cell of the inner run differs: a run of eight gives 85, 86, 86, 87, 86, 86, 87,
    // 88.
    return CellTiles{around.runIndex % 3 == 0 ? 87u : 86u, 0};
  }
  if (glyph == '_') {
    if (around.left != '_') return CellTiles{68, 0};
    if (around.right != '_') return CellTiles{70, 0};
    return CellTiles{69, 0};
  }
  if (glyph == '&') {
    if (around.left != '&') return CellTiles{63, 0};
    if (around.right != '&') return CellTiles{65, 0};
    return CellTiles{64, 0};
  }
  // A leaper's marker goes into "Info" over the liquid it leaps from, since
  // the game removes a marker's tile when it spawns the leaper.
  if (glyph == 'j' || glyph == 'x') {
    const std::uint32_t marker = glyph == 'j' ? 126u : 133u;
    const char* liquids = glyph == 'j' ? "~:" : "%;";
    // The left neighbour is asked before the right one. 'j' beside '~' gives {47, 126}; with no
    // matching liquid on either side only the marker is set.
    for (char side : {around.left, around.right}) {
      if (side == liquids[0]) return CellTiles{glyph == 'j' ? 47u : 55u, marker};
      if (side == liquids[1]) return CellTiles{glyph == 'j' ? 48u : 56u, marker};
    }
    return CellTiles{0, marker};
  }
  const char* decor = "dzih";
  for (int k = 0; k < 4; ++k) {
    // The position in "dzih" is the column in kDecor, so 'z' in theme 2 gives 93. glyphForTiles()
    // relies on the same order.
    if (glyph == decor[k]) return CellTiles{kDecor[std::size_t(theme)][std::size_t(k)], 0};
  }
  for (const Fixed& f : kFixed) {
    if (f.glyph == glyph) return f.tiles;
  }
  return std::nullopt;
}

char glyphForTiles(std::uint32_t items, std::uint32_t info) {
  if (items == 0 && info == 0) return '.';
  // Cells with two tiles are matched as a pair first. {34, 23} is '1' here; by its info tile 23
  // alone it would end up as '$'.
  for (const Fixed& f : kFixed) {
    if (f.tiles.info != 0 && f.tiles.items == items && f.tiles.info == info) return f.glyph;
  }
  // From here on one tile stands for the cell, and info goes before items: {47, 126} reads as 'j',
  // not as '~'.
  const std::uint32_t shown = info != 0 ? info : items;
  for (int theme = 1; theme <= 5; ++theme) {
    const GroundSet& set = kGround[std::size_t(theme)];
    if (shown == set.leftEnd || shown == set.top || shown == set.rightEnd || shown == set.fill) return '#';
    for (int k = 0; k < 4; ++k) {
      if (shown == kDecor[std::size_t(theme)][std::size_t(k)]) return "dzih"[k];
    }
  }
  // 27 lies inside the bridge numbers but belongs to 'p', which the last loop finds.
  if (shown >= 25 && shown <= 29 && shown != 27) return '=';
  if (shown == 61) return '[';
  if (shown == 62) return ']';
  if (shown >= 85 && shown <= 88) return '-';
  if (shown >= 68 && shown <= 70) return '_';
  if (shown >= 63 && shown <= 65) return '&';
  // A draft has '.' where the track of a lift goes, so the track reads back as '.'.
  if (shown == gid::kLiftTrack) return '.';
  for (const Fixed& f : kFixed) {
    if (f.tiles.info == 0 && f.tiles.items == shown) return f.glyph;
  }
  // '$' marks a tile without a character; tilesForGlyph() does not accept it as input.
  return '$';
}

}  // namespace quarn::levels
