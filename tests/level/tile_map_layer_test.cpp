// The tile map layer on small maps: position-to-tile arithmetic, solidity,
// the neighbour probes, the load-time scan and the map edits.
#include <gtest/gtest.h>

#include "engine/resources/armature.h"
#include "engine/resources/tile_map.h"
#include "engine/sprite.h"
#include "level_test_support.h"

namespace {

using engine::Rect;
using engine::Vec2;
using level_test::centreOf;
using level_test::cornerOf;
using level_test::LevelWorld;
using level_test::MapText;
namespace gid = level_test::gid;

// Tests place tiles by column and row, with row 0 at the top, while positions are points with y
// growing upwards. cornerOf and centreOf therefore take the map's row count as third argument:
// cell (2, 2) of a five-row map has its lower left corner at (104, 104). makeLayer returns a raw
// pointer that stays valid until the next makeLayer or TearDown.
class TileMapLayerTest : public LevelWorld {};

TEST_F(TileMapLayerTest, TileCoordinatesOnBoundariesAndOutside) {
    TileMapLayer* layer = makeLayer(MapText(4, 3));  // 208 x 156 points
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // Column is floor(x / 52) and row is floor((156 - y) / 52), with no clamping to the map. At y
    // = 104 the row is 52 / 52 = 1, and at y = 156.5 it is floor(-0.5 / 52) = -1. Truncating
    // towards zero would wrongly put x = -1 and y = 156.5 inside the map.
    const struct {
        Vec2 position;
        Vec2 tile;
    } cases[] = {
        {{0.f, 155.f}, {0.f, 0.f}},     // top-left tile
        {{51.9f, 104.1f}, {0.f, 0.f}},  //
        {{52.f, 104.f}, {1.f, 1.f}},    // on both boundaries: the column right, the row below
        {{0.f, 52.f}, {0.f, 2.f}},
        {{0.f, 0.f}, {0.f, 3.f}},       // the bottom edge is the row below the map
        {{-1.f, 10.f}, {-1.f, 2.f}},
        {{208.f, 10.f}, {4.f, 2.f}},
        {{10.f, 156.f}, {0.f, 0.f}},
        {{10.f, 156.5f}, {0.f, -1.f}},  // above the top
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layer->tileCoordForPosition(c.position), c.tile) << c.position.x << ", " << c.position.y;
    }
    // Indexes run row by row: row times map width plus column, here 11. The same index is the key
    // of data->blocksByTile.
    EXPECT_EQ(layer->getTileIndex(3, 2), 2 * 4 + 3);
}

TEST_F(TileMapLayerTest, NothingOutsideTheMapIsSolidOrAPowerup) {
    MapText map(3, 3);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) map.item(c, r, gid::kSolid).infoTile(c, r, gid::kStar);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // These two asserts show that the filled map does answer inside its bounds; without them the
    // refusals below would prove nothing.
    ASSERT_TRUE(layer->haveSolid(Vec2(1, 1), true));
    ASSERT_EQ(layer->powerupTagForPosition(Vec2(1, 1)), toTag(SpriteType::Star));
    // The points leave the map at the left, top, right and bottom. x = 156 is already column 3 and
    // y = 0 is already row 3 of a 3 x 3 map, so both edges count as outside.
    for (const Vec2& outside : {Vec2(-0.5f, 50), Vec2(50, 156.5f), Vec2(156, 50), Vec2(50, 0), Vec2(50, -30)}) {
        EXPECT_FALSE(layer->haveSolid(outside, true)) << outside.x << ", " << outside.y;
        EXPECT_FALSE(layer->haveSolid(outside, layer->itemsLayer, true)) << outside.x << ", " << outside.y;
        EXPECT_EQ(layer->powerupTagForPosition(outside), 0) << outside.x << ", " << outside.y;
    }
    // A null layer is accepted and counts as having nothing solid.
    EXPECT_FALSE(layer->haveSolid(Vec2(1, 1), nullptr, true));
}

TEST_F(TileMapLayerTest, SolidityByTag) {
    const struct {
        std::uint32_t gid;
        bool solid;
        bool solidWithHidden;
    } cases[] = {
        {gid::kSolid, true, true},      {gid::kSolid2, true, true},        {gid::kBlockA, true, true},
        {gid::kCoinBlock, true, true},  {gid::kBlockB, true, true},        {gid::kHarmful, true, true},
        {gid::kHiddenBlock, false, true}, {gid::kInert, false, false},     {gid::kSceneryUnlisted, false, false},
        {gid::kStar, false, false},     {gid::kEmpty, false, false},
    };
    // One column per case in a single row, so the index of a case is also its column.
    MapText map(static_cast<int>(std::size(cases)), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) map.infoTile(static_cast<int>(i), 0, cases[i].gid);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Vec2 centre = centreOf(static_cast<int>(i), 0, 1);
        EXPECT_EQ(layer->haveSolid(centre, false), cases[i].solid) << "gid " << cases[i].gid;
        EXPECT_EQ(layer->haveSolid(centre, true), cases[i].solidWithHidden) << "gid " << cases[i].gid;
        // The tiles were put in "Info", so the overload that takes a layer must find nothing in
        // the empty "Items". The two-argument form above looks in both layers.
        EXPECT_FALSE(layer->haveSolid(centre, layer->itemsLayer, true)) << "gid " << cases[i].gid;
    }
}

// A one-tile box in a room whose eight neighbours are solid meets a tile
// on every side.
TEST_F(TileMapLayerTest, SurroundingTilesOfABoxInARoom) {
    MapText map(5, 5);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            if (c != 2 || r != 2) map.item(c, r, gid::kSolid);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    const SurroundingTiles tiles = layer->getSurroundingTilesForRect(Rect(cornerOf(2, 2, 5), {52, 52}), false);
    // Keys number the probes around the box: 1 to 3 above, 4 and 6 to the left, 5 and 7 to the
    // right, 8 to 10 below. Since the box fills its cell exactly, several probes meet the same
    // tile and it is listed once under each key.
    const struct {
        int key;
        Vec2 tile;
    } expected[] = {{1, {2, 1}}, {2, {2, 1}}, {3, {2, 1}}, {4, {1, 2}}, {5, {3, 2}},
                    {6, {1, 2}}, {7, {3, 2}}, {8, {2, 3}}, {9, {2, 3}}, {10, {2, 3}}};
    EXPECT_EQ(tiles.size(), std::size(expected));
    for (const auto& e : expected) {
        TileInfo* info = tiles.find(e.key);
        ASSERT_NE(info, nullptr) << "key " << e.key;
        EXPECT_EQ(info->tileCoord, e.tile) << "key " << e.key;
        EXPECT_EQ(info->tag, toTag(SpriteType::Solid)) << "key " << e.key;
        EXPECT_EQ(info->rect, Rect(cornerOf(static_cast<int>(e.tile.x), static_cast<int>(e.tile.y), 5), {52, 52}))
            << "key " << e.key;
    }
    // Shifted 500 points, the box starts at x = 604 on a map 260 points wide, so no probe finds a
    // tile.
    EXPECT_TRUE(layer->getSurroundingTilesForRect(Rect(cornerOf(2, 2, 5) + Vec2(500, 0), {52, 52}), false).empty());
}

// A box that already overlaps a wall does not report the wall behind its
// guard points; the unguarded middle probes still do.
TEST_F(TileMapLayerTest, GuardedProbesSkipTilesBehindAnOverlappedWall) {
    MapText map(5, 4);
    for (int r = 0; r < 4; ++r) map.item(0, r, gid::kSolid).item(1, r, gid::kSolid);
    for (int c = 0; c < 5; ++c) map.item(c, 3, gid::kSolid);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // Column 1 covers x from 52 to 104, so a box from 58 to 110 stands 46 points deep in the wall.
    // Its middle, x = 84, is still in column 1, so keys 2 and 9 report that column, and key 10
    // meets the floor in column 2. The left-hand probes 1, 4, 6 and 8 are held back by their guard
    // points, and the cells to the right are empty.
    const SurroundingTiles tiles = layer->getSurroundingTilesForRect(Rect(58, 52, 52, 52), false);
    std::vector<int> keys;
    for (const auto& [key, info] : tiles) keys.push_back(key);
    // Comparing the whole list also fixes the order of iteration: ascending keys.
    EXPECT_EQ(keys, (std::vector<int>{2, 9, 10}));
    EXPECT_EQ(tiles.find(2)->tileCoord, Vec2(1, 1));
    EXPECT_EQ(tiles.find(9)->tileCoord, Vec2(1, 3));
    EXPECT_EQ(tiles.find(10)->tileCoord, Vec2(2, 3));
}

TEST_F(TileMapLayerTest, HiddenBlocksAreSeenOnlyWithHiddenToo) {
    MapText map(3, 3);
    map.item(1, 0, gid::kHiddenBlock);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // The box fills the cell just below the hidden block, so key 2, the middle probe above it, is
    // the one that meets the block.
    const Rect underBlock(cornerOf(1, 1, 3), {52, 52});
    EXPECT_FALSE(layer->getSurroundingTilesForRect(underBlock, false).contains(2));
    const SurroundingTiles seen = layer->getSurroundingTilesForRect(underBlock, true);
    ASSERT_TRUE(seen.contains(2));
    EXPECT_EQ(seen.find(2)->tag, toTag(SpriteType::HiddenBlock));
    EXPECT_EQ(seen.find(2)->tileCoord, Vec2(1, 0));
}

TEST_F(TileMapLayerTest, ReportedTagComesFromTheSolidLayer) {
    MapText map(4, 2);
    map.item(1, 0, gid::kInert).infoTile(1, 0, gid::kSolid2);  // scenery over solid: "Info" wins
    map.item(2, 0, gid::kSolid).infoTile(2, 0, gid::kSolid2);  // both solid: "Items" first
    map.item(3, 0, gid::kHiddenBlock).infoTile(3, 0, gid::kSolid2);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // Returns the tag of the tile above the box's middle, or -1 when key 2 was not reported, so a
    // missing tile cannot be mistaken for a tag.
    auto headTile = [&](int column, bool hiddenToo) {
        const Rect below(cornerOf(column, 1, 2), {52, 52});
        const SurroundingTiles tiles = layer->getSurroundingTilesForRect(below, hiddenToo);
        return tiles.contains(2) ? tiles.find(2)->tag : -1;
    };
    EXPECT_EQ(headTile(1, false), toTag(SpriteType::Solid2));
    EXPECT_EQ(headTile(2, false), toTag(SpriteType::Solid));
    // Without hidden blocks the "Items" tile is not solid, so the search goes on to "Info". With
    // them it is solid and "Items" comes first again.
    EXPECT_EQ(headTile(3, false), toTag(SpriteType::Solid2));
    EXPECT_EQ(headTile(3, true), toTag(SpriteType::HiddenBlock));
}

TEST_F(TileMapLayerTest, TheOriginTileHasTheZeroRectangle) {
    MapText map(3, 2);
    map.item(0, 1, gid::kSolid).item(1, 1, gid::kSolid).item(2, 1, gid::kSolid);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // In a two-row map, tile (0, 1) has its corner at (0, 0), and this one cell yields the zero
    // rectangle instead of one 52 points wide. Callers must therefore test for a tile with
    // contains or find, not by looking for an empty rectangle.
    EXPECT_EQ(layer->getTileRectAtTilePos(Vec2(0, 1)), Rect());
    EXPECT_EQ(layer->getTileRectAtTilePos(Vec2(1, 1)), Rect(52, 0, 52, 52));
    EXPECT_EQ(layer->getTileRectAtTilePos(Vec2(0, 0)), Rect(0, 52, 52, 52));  // an empty cell still has its place
    // The box spans x from 10 to 40 with its bottom at y = 52, so it rests on the origin tile. The
    // tile is still reported, with its coordinate, though its rectangle is zero.
    const SurroundingTiles feet = layer->getSurroundingTilesForRect(Rect(10, 52, 30, 40), false);
    ASSERT_TRUE(feet.contains(9));
    EXPECT_EQ(feet.find(9)->rect, Rect());
    EXPECT_EQ(feet.find(9)->tileCoord, Vec2(0, 1));
}

TEST_F(TileMapLayerTest, DefaultStartAndGoalWithoutMarkers) {
    TileMapLayer* layer = makeLayer(MapText(3, 2));
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // The defaults show that no marker was found: a start at the map's corner and a goal far to
    // the right of a map 156 points wide. The shipped level test relies on both values.
    EXPECT_EQ(layer->heroStart, Vec2(0, 0));
    EXPECT_EQ(layer->goalPosition, Vec2(10000000, 0));
    EXPECT_EQ(layer->levelNum, kScratchLevel);
    EXPECT_EQ(layer->gemIndex, 1);
    EXPECT_EQ(layer->redCoinIndex, 1);
}

// Columns from the left, rows from the top within a column: a row-by-row or
// bottom-up scan would pick another marker.
TEST_F(TileMapLayerTest, ScanOrderAndTheLastMarkerWins) {
    // Columns are scanned in order, so the start at (0, 2) is read first, then (1, 0), then (1,
    // 1), which wins. Row by row, (0, 2) would come last; bottom-up within a column, (1, 0) would.
    MapText map(3, 3);
    map.item(0, 2, gid::kHeroStart).item(1, 1, gid::kHeroStart).item(1, 0, gid::kHeroStart);
    map.infoTile(2, 2, gid::kGoal).infoTile(0, 0, gid::kGoal);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // Markers give the middle of the cell's bottom edge: (52, 52) + (26, 0) = (78, 52).
    EXPECT_EQ(layer->heroStart, cornerOf(1, 1, 3) + Vec2(26, 0));
    EXPECT_EQ(layer->goalPosition, cornerOf(2, 2, 3) + Vec2(26, 0));
    // Marker tiles are taken off the map when read, including those that a later marker overrides.
    for (const Vec2 tile : {Vec2(0, 2), Vec2(1, 1), Vec2(1, 0)}) EXPECT_EQ(layer->itemsLayer->tileGidAt(tile), 0u);
    for (const Vec2 tile : {Vec2(2, 2), Vec2(0, 0)}) EXPECT_EQ(layer->infoLayer->tileGidAt(tile), 0u);
}

TEST_F(TileMapLayerTest, TheGateStandsAtTheGoalMarker) {
    MapText map(3, 2);
    map.item(2, 1, gid::kGoal);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    engine::Armature* gate = nullptr;
    // The gate is a child of the layer rather than a stored member, so it is found by its type.
    for (engine::Node* child : layer->children()) {
        if (auto* armature = dynamic_cast<engine::Armature*>(child)) gate = armature;
    }
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->armatureName(), "end");
    EXPECT_EQ(gate->currentAnimationName(), "run");
    EXPECT_FLOAT_EQ(gate->speedScale(), 0.4f);
    // The middle of the bottom edge of cell (2, 1): 2 * 52 + 26 = 130, at the bottom of the map.
    EXPECT_EQ(gate->position(), Vec2(2 * 52 + 26, 0));
    EXPECT_EQ(layer->goalPosition, gate->position());
}

TEST_F(TileMapLayerTest, BlocksGetCompanionsUnderTheirTileIndex) {
    MapText map(4, 3);
    // With four columns these cells have the indexes 0, 1, 6 and 11. One block lies in "Info" to
    // show that both layers feed the same table.
    map.item(0, 0, gid::kBlockA).item(1, 0, gid::kCoinBlock).infoTile(2, 1, gid::kBlockB);
    map.item(3, 2, gid::kHiddenBlock);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    const struct {
        int column, row;
        SpriteType kind;
        bool visible;
    } blocks[] = {{0, 0, SpriteType::BlockA, true},
                  {1, 0, SpriteType::CoinBlock, true},
                  {2, 1, SpriteType::BlockB, true},
                  {3, 2, SpriteType::HiddenBlock, false}};
    EXPECT_EQ(data->blocksByTile.size(), std::size(blocks));
    for (const auto& b : blocks) {
        Character* companion = data->blocksByTile.find(layer->getTileIndex(b.column, b.row));
        ASSERT_NE(companion, nullptr) << b.column << ", " << b.row;
        EXPECT_EQ(companion->tag(), toTag(b.kind));
        EXPECT_EQ(companion->position(), centreOf(b.column, b.row, 3));
        // Position and anchor are both central, so the companion covers its tile exactly.
        EXPECT_EQ(companion->anchor(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(companion->isVisible(), b.visible);
        EXPECT_EQ(companion->parent(), layer);
        EXPECT_EQ(companion->actions.contains("live"), b.visible) << "only shown blocks shine";
    }
    // Companions are not registered as characters; the block tiles stay.
    EXPECT_TRUE(data->characters.empty());
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(0, 0)), gid::kBlockA);
    // The hidden block's tile sprite is invisible, as its companion is, while the tile itself
    // stays in the layer.
    EXPECT_FALSE(layer->itemsLayer->tileSpriteAt(Vec2(3, 2))->isVisible());
    EXPECT_TRUE(layer->itemsLayer->tileSpriteAt(Vec2(0, 0))->isVisible());
}

TEST_F(TileMapLayerTest, HarmfulTilesGetARegisteredCompanionAndPowerupsHide) {
    MapText map(3, 2);
    map.item(0, 1, gid::kHarmful).infoTile(1, 0, gid::kHeart).item(2, 0, gid::kClock);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // Unlike the block companions, this one goes into the characters list. The powerups on the map
    // add nothing to it.
    ASSERT_EQ(data->characters.size(), 1u);
    Character* harm = data->characters.front();
    EXPECT_EQ(harm->tag(), toTag(SpriteType::HarmfulTile));
    EXPECT_EQ(harm->position(), centreOf(0, 1, 2));
    EXPECT_EQ(harm->parent(), layer);
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(0, 1)), gid::kHarmful);

    // Powerups lose only their picture at load. Their tiles keep their ids, which is how
    // powerupTagForPosition can still find them below.
    EXPECT_FALSE(layer->infoLayer->tileSpriteAt(Vec2(1, 0))->isVisible());
    EXPECT_FALSE(layer->itemsLayer->tileSpriteAt(Vec2(2, 0))->isVisible());
    EXPECT_EQ(layer->powerupTagForPosition(centreOf(1, 0, 2)), toTag(SpriteType::Heart));
    EXPECT_EQ(layer->powerupTagForPosition(centreOf(2, 0, 2)), toTag(SpriteType::Clock));
}

TEST_F(TileMapLayerTest, PowerupLookupPrefersInfo) {
    MapText map(2, 1);
    map.item(0, 0, gid::kStar).infoTile(0, 0, gid::kHeart);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // "Info" is asked first here, the reverse of the solid tile lookup, where "Items" has
    // priority.
    EXPECT_EQ(layer->powerupTagForPosition(centreOf(0, 0, 1)), toTag(SpriteType::Heart));
    EXPECT_EQ(layer->powerupTagForPosition(centreOf(1, 0, 1)), 0);
}

TEST_F(TileMapLayerTest, SceneryAndBridgeTilesStay) {
    MapText map(3, 1);
    map.item(0, 0, gid::kBridge).item(1, 0, gid::kInert).infoTile(2, 0, gid::kSceneryUnlisted);
    map.infoTile(1, 0, gid::kSolid);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // Loading clears start and goal markers, but tiles like these stand for no object and must
    // keep their ids in whichever layer they lie.
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(0, 0)), gid::kBridge);
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(1, 0)), gid::kInert);
    EXPECT_EQ(layer->infoLayer->tileGidAt(Vec2(1, 0)), gid::kSolid);
    EXPECT_EQ(layer->infoLayer->tileGidAt(Vec2(2, 0)), gid::kSceneryUnlisted);
}

TEST_F(TileMapLayerTest, BreakableBlockSprites) {
    MapText map(4, 1);
    map.item(0, 0, gid::kBlockA).infoTile(1, 0, gid::kBlockB).item(2, 0, gid::kSolid).item(3, 0, gid::kHiddenBlock);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    // The lookup takes a position in points and returns the sprite from the layer that holds the
    // breakable tile. Solid tiles, hidden blocks and positions outside the map give null, so
    // callers must check the result.
    EXPECT_EQ(layer->getTileSpAt(centreOf(0, 0, 1)), layer->itemsLayer->tileSpriteAt(Vec2(0, 0)));
    EXPECT_EQ(layer->getTileSpAt(centreOf(1, 0, 1)), layer->infoLayer->tileSpriteAt(Vec2(1, 0)));
    EXPECT_EQ(layer->getTileSpAt(centreOf(2, 0, 1)), nullptr);
    EXPECT_EQ(layer->getTileSpAt(centreOf(3, 0, 1)), nullptr);
    EXPECT_EQ(layer->getTileSpAt(Vec2(-10, 10)), nullptr);
}

// A revealed hidden block must be drawn: its tile sprite was hidden at load.
TEST_F(TileMapLayerTest, ShowHideTileAtRevealsTheHiddenBlockInBothLayers) {
    MapText map(2, 2);
    map.item(1, 0, gid::kHiddenBlock);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    const Vec2 block = centreOf(1, 0, 2);
    layer->showHideTileAt(block);
    // The block was in "Items" alone, yet the revealed tile is written to both layers.
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(1, 0)), gid::kRevealed);
    EXPECT_EQ(layer->infoLayer->tileGidAt(Vec2(1, 0)), gid::kRevealed);
    // Changing the tile id would not be enough, because the sprite hidden at load has to be shown
    // again.
    EXPECT_TRUE(layer->itemsLayer->tileSpriteAt(Vec2(1, 0))->isVisible());
    // The tile is now solid even for callers that leave hidden blocks out.
    EXPECT_TRUE(layer->haveSolid(block, false));
    layer->showHideTileAt(Vec2(-100, -100));  // outside the map: nothing to do
}

TEST_F(TileMapLayerTest, RemoveTileOnCurrentLayer) {
    MapText map(3, 2);
    map.item(0, 0, gid::kBlockA).infoTile(0, 0, gid::kBlockA);  // coordinate (0, 0) is never touched
    map.item(1, 0, gid::kBlockA).infoTile(1, 0, gid::kBlockA);
    map.item(2, 0, gid::kInert).infoTile(2, 0, gid::kBlockB);
    map.item(1, 1, gid::kSolid);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();
    engine::TileLayer* items = layer->itemsLayer;
    engine::TileLayer* info = layer->infoLayer;

    // This method takes a tile coordinate, not a position in points. It ignores (0, 0), so the top
    // left tile stays even though its kind matches.
    layer->removeTileOnCurrentLayer(SpriteType::BlockA, Vec2(0, 0));
    EXPECT_EQ(items->tileGidAt(Vec2(0, 0)), gid::kBlockA);
    EXPECT_EQ(info->tileGidAt(Vec2(0, 0)), gid::kBlockA);

    // The first match ends the search, so the same block in "Info" survives a single call.
    layer->removeTileOnCurrentLayer(SpriteType::BlockA, Vec2(1, 0));  // "Items" only, then stop
    EXPECT_EQ(items->tileGidAt(Vec2(1, 0)), 0u);
    EXPECT_EQ(info->tileGidAt(Vec2(1, 0)), gid::kBlockA);

    // "Items" holds another kind here, so it is left alone and the search moves on to "Info".
    layer->removeTileOnCurrentLayer(SpriteType::BlockB, Vec2(2, 0));  // found in "Info"
    EXPECT_EQ(items->tileGidAt(Vec2(2, 0)), gid::kInert);
    EXPECT_EQ(info->tileGidAt(Vec2(2, 0)), 0u);

    layer->removeTileOnCurrentLayer(SpriteType::BlockA, Vec2(1, 1));  // another kind: kept
    EXPECT_EQ(items->tileGidAt(Vec2(1, 1)), gid::kSolid);
}

TEST_F(TileMapLayerTest, RemoveTileAtPostion) {
    MapText map(3, 2);
    map.item(1, 0, gid::kInert).infoTile(1, 0, gid::kHiddenBlock);
    map.item(2, 0, gid::kCoinBlock).infoTile(2, 0, gid::kCoinBlock);
    map.item(0, 0, gid::kInert).infoTile(0, 0, gid::kSolid);
    TileMapLayer* layer = makeLayer(map);
    ASSERT_NE(layer, nullptr) << quarn::level::lastLevelError();

    // This method takes a position in points. Kind None clears the cell in both layers whatever
    // they hold, here scenery and a hidden block.
    layer->removeTileAtPostion(centreOf(1, 0, 2), SpriteType::None);  // both layers
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(1, 0)), 0u);
    EXPECT_EQ(layer->infoLayer->tileGidAt(Vec2(1, 0)), 0u);

    // With a named kind it clears the match in "Items" and stops, as removeTileOnCurrentLayer
    // does.
    layer->removeTileAtPostion(centreOf(2, 0, 2), SpriteType::CoinBlock);  // one layer
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(2, 0)), 0u);
    EXPECT_EQ(layer->infoLayer->tileGidAt(Vec2(2, 0)), gid::kCoinBlock);

    // The exception for coordinate (0, 0) does not apply to kind None, so the top left cell can be
    // emptied this way.
    layer->removeTileAtPostion(centreOf(0, 0, 2), SpriteType::None);  // kind 0 also clears (0, 0)
    EXPECT_EQ(layer->itemsLayer->tileGidAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(layer->infoLayer->tileGidAt(Vec2(0, 0)), 0u);
}

// The predicates are static, so no level or fixture is needed. Expected tags are written as plain
// numbers, so that a changed tag value or range shows up here instead of moving along with the
// enumeration.
TEST(TileTagClasses, Predicates) {
    for (int tag = 0; tag <= 50; ++tag) {
        const bool solid = tag == 4 || tag == 5 || tag == 7 || tag == 11 || tag == 41 || tag == 42;
        // Breakable tags are a subset of the solid ones: 11, 41 and 42 are solid but cannot be
        // broken.
        const bool broken = tag == 4 || tag == 5 || tag == 7;
        // The last range is open, so 43 to 50 are accepted, while 28 and 30 to 32 are gaps. The
        // powerup tags below all lie within 33 to 40 and so pass this test too.
        const bool sp = (tag >= 12 && tag <= 27) || tag == 29 || (tag >= 33 && tag <= 40) || tag > 42;
        const bool powerup = tag == 33 || tag == 34 || tag == 36 || tag == 37;
        EXPECT_EQ(TileMapLayer::ifSolidTag(tag), solid) << tag;
        EXPECT_EQ(TileMapLayer::ifBrokenTag(tag), broken) << tag;
        EXPECT_EQ(TileMapLayer::ifSpTag(tag), sp) << tag;
        EXPECT_EQ(TileMapLayer::ifPowerupTag(tag), powerup) << tag;
    }
}

}  // namespace
