/*
 * Builds TileMap objects from map files and from generated text, then checks tile lookup, tile
 * sprites, drawing and failed loads. Coordinates count rows from the top, while positions grow
 * upwards from the bottom left corner. A tile's sprite is created when first asked for and
 * afterwards follows changes to that tile, including removal and hiding. The drawing tests read
 * the tile count left by the last visit, so each visit must come before its checks.
 */
#include "engine/resources/tile_map.h"

#include "engine/headless.h"
#include "engine/renderer.h"
#include "engine/resources/tmx_data.h"
#include "engine/resources/resource_fixture.h"

namespace engine {
namespace {

class TileMapTest : public testing::ResourceTest {
 protected:
  // EXPECT lets the helper return null after a failure, since ASSERT cannot be used in a function
  // that returns a value.
  TileMap* loadFixture(const char* file = "tmx/map_zlib.tmx") {
    TileMap* map = TileMap::createFromFile(file);
    EXPECT_NE(map, nullptr) << (warnings.empty() ? "" : warnings[0]);
    return map;
  }
};

TEST_F(TileMapTest, LayersSizesAndGidsWithFlipsMasked) {
  for (const char* file : {"tmx/map_csv.tmx", "tmx/map_base64.tmx", "tmx/map_zlib.tmx", "tmx/map_gzip.tmx"}) {
    RefPtr<TileMap> map = loadFixture(file);
    ASSERT_TRUE(map) << file;
    EXPECT_EQ(map->mapSize(), Size(4, 3));
    EXPECT_EQ(map->tileSize(), Size(52, 52));
    EXPECT_EQ(map->layer("Objects"), nullptr) << "object groups are not tile layers";
    TileLayer* items = map->layer("Items");
    ASSERT_NE(items, nullptr);
    ASSERT_NE(map->layer("Info"), nullptr);
    EXPECT_EQ(items->layerSize(), Size(4, 3));
    // Valid columns are 0 to 3 and rows 0 to 2; outside them both lookups give 0. Cutting the
    // fraction turns (1.9, 0.2) into (1, 0), but -0.5 must not be cut to 0, or it would find tile
    // 1 in the corner. Flips are returned apart from the id.
    const struct {
      Vec2 coord;
      std::uint32_t gid;
      std::uint32_t flags;
    } cases[] = {
        {{0, 0}, 1, 0},
        {{2, 0}, 0, 0},
        {{0, 1}, 2, kTileFlipHorizontal},
        {{3, 1}, 1, kTileFlipVertical},
        {{2, 2}, 3, kTileFlipDiagonal},
        {{3, 2}, 4, kTileFlipHorizontal | kTileFlipVertical | kTileFlipDiagonal},
        {{1.9f, 0.2f}, 2, 0},  // fractions are cut
        {{-1, 0}, 0, 0},
        {{-0.5f, 0}, 0, 0},
        {{4, 0}, 0, 0},
        {{0, 3}, 0, 0},
        {{0, -1}, 0, 0},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(items->tileGidAt(c.coord), c.gid) << file << " " << c.coord.x << "," << c.coord.y;
      EXPECT_EQ(items->tileFlagsAt(c.coord), c.flags) << file << " " << c.coord.x << "," << c.coord.y;
    }
  }
}

// With 3 rows of 52, the bottom edge of a row lies at (3 - 1 - row) * 52, so row 0 gives 104 and
// row 2 gives 0.
TEST_F(TileMapTest, TilePositionsCountRowsFromTheTop) {
  RefPtr<TileMap> map = loadFixture();
  TileLayer* layer = map->layer("Items");
  EXPECT_EQ(layer->tilePositionAt(Vec2(0, 0)), Vec2(0, 104)) << "row 0 is the top row";
  EXPECT_EQ(layer->tilePositionAt(Vec2(0, 2)), Vec2(0, 0)) << "the last row stands on the origin";
  EXPECT_EQ(layer->tilePositionAt(Vec2(3, 2)), Vec2(156, 0));
  EXPECT_EQ(layer->tilePositionAt(Vec2(1, 1)), Vec2(52, 52));
}

TEST_F(TileMapTest, TileSpritesAreMadeOnceAndFollowTheTile) {
  RefPtr<TileMap> map = loadFixture();
  TileLayer* layer = map->layer("Items");
  Sprite* first = layer->tileSpriteAt(Vec2(0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(layer->tileSpriteAt(Vec2(0, 0)), first);
  EXPECT_EQ(first->parent(), layer);
  EXPECT_EQ(first->textureRect(), Rect(4, 4, 52, 52)) << "tile 1: margin 4";
  // The sprite sits at the tile's centre: the corner (0, 104) plus half a tile, 26, each way.
  EXPECT_EQ(first->position(), Vec2(26, 130));
  Sprite* fourth = layer->tileSpriteAt(Vec2(1, 2));
  ASSERT_NE(fourth, nullptr);
  // A column or row in the picture starts at 4 + index * (52 + 8), so index 1 gives 64.
  EXPECT_EQ(fourth->textureRect(), Rect(64, 64, 52, 52)) << "tile 4: second row and column, spacing 8";
  Sprite* flipped = layer->tileSpriteAt(Vec2(0, 1));
  EXPECT_EQ(flipped->scaleX(), -1.0f);
  EXPECT_EQ(layer->tileSpriteAt(Vec2(2, 0)), nullptr) << "no sprite for an empty tile";
  EXPECT_EQ(layer->tileSpriteAt(Vec2(9, 9)), nullptr);

  layer->setTileGid(3, Vec2(0, 0));
  EXPECT_EQ(layer->tileGidAt(Vec2(0, 0)), 3u);
  EXPECT_EQ(first->textureRect(), Rect(4, 64, 52, 52)) << "the sprite shows the new tile";

  // Holds a reference of its own, so the sprite can still be asked for its parent after the layer
  // lets it go.
  RefPtr<Sprite> keep(first);
  layer->removeTileAt(Vec2(0, 0));
  EXPECT_EQ(layer->tileGidAt(Vec2(0, 0)), 0u);
  EXPECT_EQ(keep->parent(), nullptr);
  EXPECT_EQ(layer->tileSpriteAt(Vec2(0, 0)), nullptr);
  layer->removeTileAt(Vec2(-3, 7));  // outside: nothing happens
}

// Fills a single layer with tile 1. The broken map cases find and replace pieces of this text,
// such as "tiles.png" and ">1,", so changing the wording here can break them.
std::string wideMapText(int width, int height) {
  std::string csv;
  for (int i = 0; i < width * height; ++i) {
    csv += i == 0 ? "1" : ",1";
  }
  return "<map orientation=\"orthogonal\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) +
         "\" tilewidth=\"52\" tileheight=\"52\">"
         "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"52\" tileheight=\"52\" spacing=\"8\" margin=\"4\">"
         "<image source=\"tiles.png\" width=\"124\" height=\"124\"/></tileset>"
         "<layer name=\"Items\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\"><data encoding=\"csv\">" + csv + "</data></layer></map>";
}

TEST_F(TileMapTest, DrawingTouchesOnlyTheTilesInView) {
  HeadlessDriver driver(Size(1136, 640));
  RefPtr<TileMap> map = TileMap::createFromText(wideMapText(300, 15), "tmx", "wide.tmx");
  ASSERT_TRUE(map);
  TileLayer* layer = map->layer("Items");
  NullRenderer renderer;
  // Scrolled 100 tiles to the left: columns 100 to 121 and rows 2 to 14 are on screen.
  map->setPosition(Vec2(-5200, 0));
  map->visit(renderer, Transform::identity(), DrawState{});
  // The view is 1136 / 52 = 21.8 columns by 640 / 52 = 12.3 rows, so at least 22 by 13 tiles must
  // be drawn. The upper bound leaves room for two more columns and rows, still far below the 4500
  // tiles in the map.
  EXPECT_GE(layer->lastDrawnTileCount(), 22u * 13u);
  EXPECT_LE(layer->lastDrawnTileCount(), 24u * 15u);
  EXPECT_EQ(renderer.drawCalls, 1u) << "one batch per tileset";

  // Off screen entirely.
  map->setPosition(Vec2(-300 * 52 - 10, 0));
  // The map is 300 * 52 = 15600 wide, so its right edge now lies 10 to the left of the screen.
  map->visit(renderer, Transform::identity(), DrawState{});
  EXPECT_EQ(layer->lastDrawnTileCount(), 0u);
}

TEST_F(TileMapTest, AHiddenTileSpriteHidesItsTile) {
  HeadlessDriver driver(Size(1136, 640));
  RefPtr<TileMap> map = loadFixture();
  TileLayer* layer = map->layer("Items");
  RecordingRenderer renderer;
  map->visit(renderer, Transform::identity(), DrawState{});
  std::size_t before = layer->lastDrawnTileCount();
  // The layer has 4 * 3 = 12 cells, and empty ones are not counted.
  EXPECT_EQ(before, 9u);
  layer->tileSpriteAt(Vec2(0, 0))->setVisible(false);
  // Drops the calls of the first visit, in which the tile was still visible.
  renderer.calls.clear();
  map->visit(renderer, Transform::identity(), DrawState{});
  EXPECT_EQ(layer->lastDrawnTileCount(), before - 1);
  for (const auto& call : renderer.calls) {
    EXPECT_NE(call.source, layer->tileSpriteAt(Vec2(0, 0)));
  }
}

TEST_F(TileMapTest, BrokenMapsGiveNoMapAndLeakNothing) {
  // Objects still waiting in the pool would be counted now and freed later, which would spoil the
  // comparison at the end.
  ReleasePool::drain();
  long alive = RefCounted::liveCount();
  // Each text has one fault. The position found in a second wideMapText call fits the first
  // because equal sizes give equal text. The 124 wide picture holds 2 by 2 tiles, ids 1 to 4, so
  // id 5 belongs to no tileset. Replacing the two characters ",1" with nothing leaves 3 tiles of
  // 4.
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"<map orientation=\"orthogonal\"", "malformed XML"},
      {wideMapText(3, 2).replace(wideMapText(3, 2).find("tiles.png"), 9, "gone.png"), "tmx/gone.png"},
      {wideMapText(2, 2).replace(wideMapText(2, 2).find(">1,"), 3, ">5,"), "tile id 5, which no tileset holds"},
      {wideMapText(2, 2).replace(wideMapText(2, 2).find("csv"), 3, "hex"), "unknown data encoding"},
      {wideMapText(2, 2).replace(wideMapText(2, 2).find(",1</data>"), 2, ""), "holds 3 tiles, expected 4"},
  };
  for (const auto& c : cases) {
    warnings.clear();
    EXPECT_EQ(TileMap::createFromText(c.text, "tmx", "broken.tmx"), nullptr) << c.problem;
    ASSERT_EQ(warnings.size(), 1u) << c.problem;
    EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
  }
  // The cache is emptied before the drain, so anything it hands to the pool is freed before the
  // count.
  PictureCache::instance().clear();
  ReleasePool::drain();
  EXPECT_EQ(RefCounted::liveCount(), alive);
}

}  // namespace
}  // namespace engine
