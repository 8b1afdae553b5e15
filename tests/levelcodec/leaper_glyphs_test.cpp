// Leaper markers in a layout: the game removes a marker's tile when it spawns
// the leaper, so the marker must not take the place of the liquid under it.

#include "glyphs.h"

#include <gtest/gtest.h>

namespace {

using namespace quarn::levels;

TEST(LeaperGlyphs, MarkerGoesIntoInfoOverTheLiquidBesideIt) {
  const struct {
    char glyph;
    char left, right;
    std::uint32_t items, info;
  } cases[] = {
    {'j', '~', '~', 47, 126}, {'j', '#', ':', 48, 126}, {'j', '.', '.', 0, 126},
    {'x', '%', '.', 55, 133}, {'x', ';', ';', 56, 133}, {'x', '#', '#', 0, 133},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.glyph << " between " << c.left << " and " << c.right);
    Neighbours around;
    around.left = c.left;
    around.right = c.right;
    const std::optional<CellTiles> tiles = tilesForGlyph(c.glyph, 1, around);
    ASSERT_TRUE(tiles.has_value());
    EXPECT_EQ(tiles->items, c.items);
    EXPECT_EQ(tiles->info, c.info);
    EXPECT_EQ(glyphForTiles(tiles->items, tiles->info), c.glyph) << "reads back as the leaper";
  }
}

}  // namespace
