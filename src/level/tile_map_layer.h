#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/layer.h"
#include "level/sprite_type.h"
#include "level/tile_info.h"

namespace engine {
class Sprite;
class TileLayer;
class TileMap;
}  // namespace engine

class Character;

// The layer that owns one level's tile map. Creating it loads the level,
// walks every tile once (blocks get an invisible companion, markers become
// objects) and from then on it answers the characters' collision queries.
//
// Positions are map points (origin at the map's bottom-left, y up); tile
// coordinates are (column, row) with row 0 at the top, as floats.
class TileMapLayer : public engine::Layer {
public:
    /// The layer of a level (1..70; 0 is the title's background level),
    /// autoreleased; null when the level cannot be used (the reason is in
    /// quarn::level::lastLevelError()).
    static TileMapLayer* create(int level);
    bool initWithLevel(int level);
    ~TileMapLayer() override;

    // ---- Queries (run every frame for every character: no allocation) ----

    /// (floor(x / tileWidth), floor((mapHeight - y) / tileHeight)); not clamped,
    /// so points outside the map give coordinates outside it.
    engine::Vec2 tileCoordForPosition(const engine::Vec2& position) const;
    /// row * width of "Items" + column: the key of blocksByTile.
    int getTileIndex(int column, int row) const;
    /// Whether the tile of layer under position is solid; hidden blocks count
    /// only with hiddenToo. A null layer or a point outside it is not solid.
    bool haveSolid(const engine::Vec2& position, engine::TileLayer* layer, bool hiddenToo) const;
    /// Solid in "Items" or in "Info".
    bool haveSolid(const engine::Vec2& position, bool hiddenToo) const;
    /// The tile's rectangle (52 x 52 points); the zero rectangle for the tile
    /// whose corner is the map origin.
    engine::Rect getTileRectAtTilePos(const engine::Vec2& tileCoord) const;
    /// The solid tiles around a moving rectangle (points), keyed 1..10. Keys
    /// whose probe met nothing are absent.
    SurroundingTiles getSurroundingTilesForRect(const engine::Rect& rect, bool hiddenToo) const;
    /// Calls visit(tileRect, tileCoord, tag) for every solid tile of either
    /// layer that overlaps `area` by more than an edge (points). Hidden blocks
    /// count only with hiddenToo. Tiles are visited column by column from the
    /// left, bottom to top within a column.
    template <class Visit>
    void forEachSolidTileIn(const engine::Rect& area, bool hiddenToo, Visit&& visit) const;
    /// The power-up marker (33, 34, 36 or 37) under position, "Info" first;
    /// 0 when there is none.
    int powerupTagForPosition(const engine::Vec2& position) const;
    /// The tile sprite of the breakable block under position, or null.
    engine::Sprite* getTileSpAt(const engine::Vec2& position);

    // ---- Edits ----

    /// Turns the tile under position into a plain solid tile in both layers.
    void showHideTileAt(const engine::Vec2& position);
    /// Removes the tile of that kind under position (kind None: from both layers).
    void removeTileAtPostion(const engine::Vec2& position, SpriteType kind);
    /// Removes the tile at tileCoord whose tag is kind, from "Items" if it is
    /// there, else from "Info". The tile at (0, 0) is never removed.
    void removeTileOnCurrentLayer(SpriteType kind, const engine::Vec2& tileCoord);

    /// Creates what a marker or a spawn request of this kind stands for;
    /// position is the tile's bottom-left corner (points), velocity is in
    /// points per frame, offset shifts the position (callers pass (0, 0)).
    /// Returns whether the kind was handled.
    bool createSpAtPos(SpriteType kind, engine::Vec2 position, engine::Vec2 velocity, engine::Vec2 offset);

    // ---- Tag classes ----
    static bool ifSolidTag(int tag);
    static bool ifBrokenTag(int tag);
    static bool ifSpTag(int tag);
    static bool ifPowerupTag(int tag);

    /// The tag of a GID (flip bits removed); 0 for GIDs the tile table lacks.
    int tagOfGid(std::uint32_t gid) const;

    // ---- State ----
    int levelNum = 0;
    int gemIndex = 1;
    int redCoinIndex = 1;
    engine::TileMap* tileMap = nullptr;       // child of this layer
    engine::TileLayer* itemsLayer = nullptr;  // "Items" of tileMap
    engine::TileLayer* infoLayer = nullptr;   // "Info" of tileMap
    engine::Vec2 heroStart;
    engine::Vec2 goalPosition{10000000.f, 0.f};

private:
    void buildTagTable();
    void scanTiles();
    void classifyTile(engine::TileLayer* layer, int column, int row);
    void addBlockCompanion(SpriteType kind, engine::TileLayer* layer, const engine::Vec2& tileCoord,
                           const engine::Vec2& corner, int blockKey);
    void addHarmfulTileCompanion(const engine::Vec2& corner);
    // The tag of the tile of layer at tileCoord, 0 for none or outside.
    int tagAt(const engine::TileLayer* layer, const engine::Vec2& tileCoord) const;
    // The tag of the solid tile at tileCoord ("Items" first), or -1.
    int solidTagAtTile(const engine::Vec2& tileCoord, bool hiddenToo) const;

    // Spawner rows (spawner.cpp).
    bool spawnGoal(const engine::Vec2& bottomMiddle);
    // The red coin named by its number, which counts up.
    bool spawnRedCoin(const engine::Vec2& centre);
    // The next gem in scan order, unless it was already taken in this run.
    bool spawnGem(const engine::Vec2& bottomMiddle);
    // A registered, added pick-up playing its "live" animation of frameCount
    // frames of framePrefix; null when its first frame is missing.
    Character* spawnAnimatedPickup(SpriteType kind, const std::string& framePrefix, int frameCount,
                                   const engine::Vec2& position, const engine::Vec2& anchor);

    std::vector<std::uint8_t> tagByGid_;  // the tile table as a flat look-up
    float tileWidth_ = 0.f;
    float tileHeight_ = 0.f;
    float mapHeightPoints_ = 0.f;  // rows of "Items" * tile height
    int itemsWidth_ = 0;
};

template <class Visit>
void TileMapLayer::forEachSolidTileIn(const engine::Rect& area, bool hiddenToo, Visit&& visit) const {
    if (tileWidth_ <= 0.f || tileHeight_ <= 0.f || area.size.width <= 0.f || area.size.height <= 0.f) return;
    const int firstColumn = static_cast<int>(std::floor(area.minX() / tileWidth_));
    const int lastColumn = static_cast<int>(std::ceil(area.maxX() / tileWidth_)) - 1;
    // Counted from the map's bottom; the document's rows count from its top.
    const int firstLevel = static_cast<int>(std::floor(area.minY() / tileHeight_));
    const int lastLevel = static_cast<int>(std::ceil(area.maxY() / tileHeight_)) - 1;
    const int rows = static_cast<int>(mapHeightPoints_ / tileHeight_);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int level = firstLevel; level <= lastLevel; ++level) {
            const engine::Vec2 coord(static_cast<float>(column), static_cast<float>(rows - 1 - level));
            const int tag = solidTagAtTile(coord, hiddenToo);
            if (tag < 0) continue;
            const engine::Rect tile(static_cast<float>(column) * tileWidth_, static_cast<float>(level) * tileHeight_,
                                    tileWidth_, tileHeight_);
            visit(tile, coord, tag);
        }
    }
}
