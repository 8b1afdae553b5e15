/*
 * Loads one level's map, turns its tiles into game objects in a single pass and then answers
 * collision queries from the same map. A query turns a map point into a cell, reads the cell's GID
 * and looks up its tag in a flat table; the tag decides whether the tile is solid, breakable or a
 * power-up. The scan uses the tag table and sizes that initWithLevel stores, so it must come last.
 * Edits change the GIDs themselves, so the next query sees them.
 */
#include "level/tile_map_layer.h"

#include <cassert>
#include <cmath>
#include <new>

#include "app/data_stub.h"
#include "app/game_constants.h"
#include "characters/character.h"
#include "engine/actions.h"
#include "engine/resources/tile_map.h"
#include "engine/sprite.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::TileLayer;
using engine::Vec2;

constexpr float kTileSide = tileSide;
constexpr float kHalfTile = kTileSide / 2.f;
const Vec2 kTileCentreOffset(kHalfTile, kHalfTile);
const Vec2 kMiddleAnchor(0.5f, 0.5f);

const char* const kItemsLayerName = "Items";
const char* const kInfoLayerName = "Info";
const char* const kCompanionFrame = "empty_tile.png";

// The shine that plays over breakable blocks.
const char* const kShineAnimation = "live";
const char* const kShineFramePrefix = "tile_light/tile_light";
constexpr int kShineFrameCount = 5;
constexpr float kShineSecondsPerFrame = 0.1f;
constexpr float kShinePauseSeconds = 3.f;

// A revealed hidden block becomes this plain solid tile.
constexpr std::uint32_t kRevealedBlockGid = 19;

// Collision queries look at a rectangle shrunk by this much on every side.
constexpr float kProbeInset = 2.f;

int tagValue(SpriteType type) { return toTag(type); }

bool isBlockTag(int tag) {
    return tag == tagValue(SpriteType::BlockA) || tag == tagValue(SpriteType::CoinBlock) ||
           tag == tagValue(SpriteType::HiddenBlock) || tag == tagValue(SpriteType::BlockB);
}

// Hidden blocks are missing from ifSolidTag, so they count only for callers that ask for them.
bool isSolidForQuery(int tag, bool hiddenToo) {
    return TileMapLayer::ifSolidTag(tag) || (hiddenToo && tag == tagValue(SpriteType::HiddenBlock));
}

bool insideLayer(const TileLayer* layer, const Vec2& tileCoord) {
    const Size size = layer->layerSize();
    return !(tileCoord.x >= size.width || tileCoord.y < 0.f || tileCoord.x < 0.f || tileCoord.y >= size.height);
}

// One neighbour probe: a point beyond an edge or corner of the rectangle; its
// guard is the mirrored point inside, which must be free for the probe to be
// made (a rectangle already overlapping a wall does not report the wall
// behind it).
enum class Edge { Min, Mid, Max };
// x and y pick a point on the shrunken rectangle; adding (dx, dy) moves it half a tile outwards
// and subtracting it gives the guard. The shift is along one axis, so a corner has two probes: at
// the upper left, key 1 looks up and key 4 looks left.
struct Probe {
    int key;
    Edge x;
    Edge y;
    float dx;
    float dy;
    bool guarded;
};

// In the order the probes are made.
constexpr Probe kProbes[] = {
    {1, Edge::Min, Edge::Max, 0.f, kHalfTile, true},    {4, Edge::Min, Edge::Max, -kHalfTile, 0.f, true},
    {2, Edge::Mid, Edge::Max, 0.f, kHalfTile, false},   {3, Edge::Max, Edge::Max, 0.f, kHalfTile, true},
    {5, Edge::Max, Edge::Max, kHalfTile, 0.f, true},    {9, Edge::Mid, Edge::Min, 0.f, -kHalfTile, false},
    {6, Edge::Min, Edge::Min, -kHalfTile, 0.f, true},   {8, Edge::Min, Edge::Min, 0.f, -kHalfTile, true},
    {7, Edge::Max, Edge::Min, kHalfTile, 0.f, true},    {10, Edge::Max, Edge::Min, 0.f, -kHalfTile, true},
};

float edgeX(const Rect& r, Edge e) { return e == Edge::Min ? r.minX() : e == Edge::Mid ? r.midX() : r.maxX(); }
float edgeY(const Rect& r, Edge e) { return e == Edge::Min ? r.minY() : e == Edge::Mid ? r.midY() : r.maxY(); }

}  // namespace

TileMapLayer* TileMapLayer::create(int level) {
    TileMapLayer* layer = new (std::nothrow) TileMapLayer();
    if (layer != nullptr && layer->initWithLevel(level)) {
        layer->autorelease();
        return layer;
    }
    // Reached with a half-built layer or with null, which delete ignores. A failed layer was not
    // autoreleased, so it must be freed here.
    delete layer;
    return nullptr;
}

bool TileMapLayer::initWithLevel(int level) {
    levelNum = level;
    // Reset before scanTiles, whose gems and red coins are numbered by counting up from here.
    gemIndex = 1;
    redCoinIndex = 1;
    heroStart = Vec2();
    goalPosition = Vec2(10000000.f, 0.f);
    if (!Layer::init()) return false;

    // createMapByLevel has reported why when there is no map, and it refuses a
    // map without either layer.
    tileMap = static_cast<engine::TileMap*>(DataStub::getInstance()->createMapByLevel(level));
    if (tileMap == nullptr) return false;
    addChild(tileMap);
    itemsLayer = tileMap->layer(kItemsLayerName);
    infoLayer = tileMap->layer(kInfoLayerName);
    assert(itemsLayer != nullptr && infoLayer != nullptr);

    tileWidth_ = tileMap->tileSize().width;
    tileHeight_ = tileMap->tileSize().height;
    mapHeightPoints_ = tileMap->mapSize().height * tileHeight_;
    itemsWidth_ = static_cast<int>(itemsLayer->layerSize().width);
    buildTagTable();
    scanTiles();
    return true;
}

TileMapLayer::~TileMapLayer() {
    // Characters reach the layer through DataStub; never leave them a freed one.
    DataStub* data = DataStub::getInstance();
    // A newer layer may already have taken this place, and its pointer must stay.
    if (data->tileMapLayer == this) data->tileMapLayer = nullptr;
}

void TileMapLayer::buildTagTable() {
    const auto& table = DataStub::getInstance()->tileTypeMap;
    tagByGid_.clear();
    if (table.empty()) return;
    // The table is sorted by GID, so its last key sets the size. Keys 3 and 19 give 20 entries,
    // and the gaps hold 0. A tag is kept in one byte and must therefore stay within 0 to 255.
    const int highestGid = table.rbegin()->first;
    tagByGid_.assign(static_cast<std::size_t>(highestGid) + 1, 0);
    for (const auto& [gid, type] : table) {
        if (gid > 0) tagByGid_[static_cast<std::size_t>(gid)] = static_cast<std::uint8_t>(toTag(type));
    }
}

int TileMapLayer::tagOfGid(std::uint32_t gid) const {
    return gid < tagByGid_.size() ? tagByGid_[gid] : 0;
}

// ---- Load-time scan ----

void TileMapLayer::scanTiles() {
    const Size size = itemsLayer->layerSize();
    const int columns = static_cast<int>(size.width);
    const int rows = static_cast<int>(size.height);
    // Columns run from the left and rows from the top, with Items before Info in a cell. Gems are
    // numbered in this order, so swapping the loops would give them other numbers.
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            classifyTile(itemsLayer, column, row);
            classifyTile(infoLayer, column, row);
        }
    }
}

// Sorts a tile by its tag. Blocks, power-ups and harmful tiles keep their GID, so the queries go
// on finding them; the rest is offered to createSpAtPos.
void TileMapLayer::classifyTile(TileLayer* layer, int column, int row) {
    if (layer == nullptr) return;
    const Vec2 coord(static_cast<float>(column), static_cast<float>(row));
    const std::uint32_t gid = layer->tileGidAt(coord);
    if (gid == 0) return;
    const int tag = tagOfGid(gid);
    const Vec2 corner = layer->tilePositionAt(coord);
    const auto kind = static_cast<SpriteType>(tag);

    if (isBlockTag(tag)) {
        addBlockCompanion(kind, layer, coord, corner, getTileIndex(column, row));
    } else if (ifPowerupTag(tag)) {
        // Waits, unseen, for its block to be hit.
        if (engine::Sprite* sprite = layer->tileSpriteAt(coord)) sprite->setVisible(false);
    } else if (tag == tagValue(SpriteType::HarmfulTile)) {
        addHarmfulTileCompanion(corner);
    } else if (createSpAtPos(kind, corner, Vec2(), Vec2()) && tag != tagValue(SpriteType::Bridge)) {
        // The object created now stands for the marker, so the tile goes. A tile that
        // createSpAtPos does not handle stays, and so does a bridge.
        layer->removeTileAt(coord);
    }
}

void TileMapLayer::addBlockCompanion(SpriteType kind, TileLayer* layer, const Vec2& tileCoord, const Vec2& corner,
                                     int blockKey) {
    Character* companion =
        Character::createWithCacheNotAdd(kind, kCompanionFrame, corner, kMiddleAnchor, kTileCentreOffset);
    if (companion == nullptr) return;
    DataStub::getInstance()->blocksByTile.insert(blockKey, companion);
    if (kind == SpriteType::HiddenBlock) {
        // Companion and tile are both unseen and get no shine, but the GID stays, so queries with
        // hiddenToo still meet the block. showHideTileAt makes the tile visible again.
        companion->setVisible(false);
        addChild(companion);
        if (engine::Sprite* sprite = layer->tileSpriteAt(tileCoord)) sprite->setVisible(false);
        return;
    }
    // Registered first, because the callback below plays it by name. One run lasts 5 * 0.1 = 0.5
    // seconds.
    companion->addActionWithCache(kShineAnimation, kShineFramePrefix, kShineFrameCount, kShineSecondsPerFrame);
    // The action lives on the companion, so the raw pointer cannot outlive it.
    auto* shine = engine::CallbackAction::create([companion] { companion->playOnce(kShineAnimation); });
    auto* pauseThenShine = engine::ActionSequence::create({engine::DelayAction::create(kShinePauseSeconds), shine});
    companion->runAction(engine::RepeatAction::forever(pauseThenShine));
    addChild(companion);
}

void TileMapLayer::addHarmfulTileCompanion(const Vec2& corner) {
    Character* companion = Character::createWithCache(SpriteType::HarmfulTile, kCompanionFrame, corner, kMiddleAnchor,
                                                      kTileCentreOffset);
    if (companion != nullptr) addChild(companion);
}

// ---- Queries ----

Vec2 TileMapLayer::tileCoordForPosition(const Vec2& position) const {
    // Rows count from the top while y counts up, hence the subtraction. With 52 point tiles and a
    // height of 520, (60, 500) gives column 1, row 0. Using floor and not a cast sends x = -10 to
    // column -1, which insideLayer rejects, instead of column 0.
    return Vec2(std::floor(position.x / tileWidth_), std::floor((mapHeightPoints_ - position.y) / tileHeight_));
}

int TileMapLayer::getTileIndex(int column, int row) const {
    // With Items 100 tiles wide, column 7 of row 2 gives 207.
    return static_cast<int>(static_cast<float>(row) * static_cast<float>(itemsWidth_) + static_cast<float>(column));
}

int TileMapLayer::tagAt(const TileLayer* layer, const Vec2& tileCoord) const {
    return layer != nullptr ? tagOfGid(layer->tileGidAt(tileCoord)) : 0;
}

bool TileMapLayer::haveSolid(const Vec2& position, TileLayer* layer, bool hiddenToo) const {
    if (layer == nullptr) return false;
    const Vec2 coord = tileCoordForPosition(position);
    if (!insideLayer(layer, coord)) return false;
    const std::uint32_t gid = layer->tileGidAt(coord);
    return gid != 0 && isSolidForQuery(tagOfGid(gid), hiddenToo);
}

bool TileMapLayer::haveSolid(const Vec2& position, bool hiddenToo) const {
    return solidTagAtTile(tileCoordForPosition(position), hiddenToo) >= 0;
}

int TileMapLayer::solidTagAtTile(const Vec2& tileCoord, bool hiddenToo) const {
    for (const TileLayer* layer : {itemsLayer, infoLayer}) {
        if (layer == nullptr || !insideLayer(layer, tileCoord)) continue;
        const std::uint32_t gid = layer->tileGidAt(tileCoord);
        if (gid == 0) continue;
        const int tag = tagOfGid(gid);
        // A tile in Items that is not solid does not end the search, so a solid one in the same
        // cell of Info is still found.
        if (isSolidForQuery(tag, hiddenToo)) return tag;
    }
    return -1;
}

Rect TileMapLayer::getTileRectAtTilePos(const Vec2& tileCoord) const {
    const TileLayer* layer = itemsLayer->tileGidAt(tileCoord) != 0 ? itemsLayer : infoLayer;
    const Vec2 corner = layer->tilePositionAt(tileCoord);
    if (corner == Vec2()) return Rect();
    return Rect(corner, Size(kTileSide, kTileSide));
}

SurroundingTiles TileMapLayer::getSurroundingTilesForRect(const Rect& rect, bool hiddenToo) const {
    // The inset keeps an edge lying on a tile border out of the next cell. A rectangle 52 points
    // square at (104, 104) has its right edge at 156, which is column 3; shrunk, the edge is at
    // 154, in column 2. Key 3 then probes (154, 180), straight above, and not the tile diagonally
    // beyond.
    const Rect inner(rect.origin.x + kProbeInset, rect.origin.y + kProbeInset, rect.size.width - 2.f * kProbeInset,
                     rect.size.height - 2.f * kProbeInset);
    SurroundingTiles tiles;
    for (const Probe& probe : kProbes) {
        const Vec2 edge(edgeX(inner, probe.x), edgeY(inner, probe.y));
        const Vec2 offset(probe.dx, probe.dy);
        if (probe.guarded && haveSolid(edge - offset, hiddenToo)) continue;
        const Vec2 coord = tileCoordForPosition(edge + offset);
        const int tag = solidTagAtTile(coord, hiddenToo);
        if (tag < 0) continue;
        // Each key is probed once, but several can meet the same tile: above a tile-sized
        // rectangle lined up with a column, keys 1, 2 and 3 do.
        tiles.insert(probe.key, TileInfo::create(getTileRectAtTilePos(coord), coord, tag));
    }
    return tiles;
}

int TileMapLayer::powerupTagForPosition(const Vec2& position) const {
    const Vec2 coord = tileCoordForPosition(position);
    for (const TileLayer* layer : {infoLayer, itemsLayer}) {
        const int tag = tagAt(layer, coord);
        if (ifPowerupTag(tag)) return tag;
    }
    return 0;
}

engine::Sprite* TileMapLayer::getTileSpAt(const Vec2& position) {
    const Vec2 coord = tileCoordForPosition(position);
    for (TileLayer* layer : {itemsLayer, infoLayer}) {
        if (ifBrokenTag(tagAt(layer, coord))) return layer->tileSpriteAt(coord);
    }
    return nullptr;
}

// ---- Edits ----

void TileMapLayer::showHideTileAt(const Vec2& position) {
    const Vec2 coord = tileCoordForPosition(position);
    for (TileLayer* layer : {infoLayer, itemsLayer}) {
        if (!insideLayer(layer, coord)) continue;
        // Both layers are overwritten, even where a cell was empty. A power-up marker in the cell
        // is lost, so powerupTagForPosition has to be asked first.
        layer->setTileGid(kRevealedBlockGid, coord);
        // The hidden block's sprite was made invisible at load; the revealed
        // tile must show.
        if (engine::Sprite* sprite = layer->tileSpriteAt(coord)) sprite->setVisible(true);
    }
}

void TileMapLayer::removeTileAtPostion(const Vec2& position, SpriteType kind) {
    const Vec2 coord = tileCoordForPosition(position);
    if (kind != SpriteType::None) {
        removeTileOnCurrentLayer(kind, coord);
        return;
    }
    itemsLayer->removeTileAt(coord);
    infoLayer->removeTileAt(coord);
}

void TileMapLayer::removeTileOnCurrentLayer(SpriteType kind, const Vec2& tileCoord) {
    if (tileCoord == Vec2()) return;
    for (TileLayer* layer : {itemsLayer, infoLayer}) {
        const std::uint32_t gid = layer->tileGidAt(tileCoord);
        // An empty cell also has tag 0, so the GID test keeps a kind of value 0 from matching it.
        if (gid != 0 && tagOfGid(gid) == toTag(kind)) {
            layer->removeTileAt(tileCoord);
            return;
        }
    }
}

// ---- Tag classes ----

bool TileMapLayer::ifSolidTag(int tag) {
    switch (static_cast<SpriteType>(tag)) {
        case SpriteType::BlockA:
        case SpriteType::CoinBlock:
        case SpriteType::BlockB:
        case SpriteType::HarmfulTile:
        case SpriteType::Solid:
        case SpriteType::Solid2:
            return true;
        default:
            return false;
    }
}

bool TileMapLayer::ifBrokenTag(int tag) {
    return tag == tagValue(SpriteType::BlockA) || tag == tagValue(SpriteType::CoinBlock) ||
           tag == tagValue(SpriteType::BlockB);
}

bool TileMapLayer::ifSpTag(int tag) {
    // The ranges rest on the numeric order of SpriteType: a value inserted between Bridge and
    // Bullet or between Heart and DropLift joins this class, and so does one added after Solid2.
    return (tag >= tagValue(SpriteType::Bridge) && tag <= tagValue(SpriteType::Bullet)) ||
           tag == tagValue(SpriteType::UnlimitedBulletPowerup) ||
           (tag >= tagValue(SpriteType::Heart) && tag <= tagValue(SpriteType::DropLift)) ||
           tag > tagValue(SpriteType::Solid2);
}

bool TileMapLayer::ifPowerupTag(int tag) {
    // Listed one by one, since these are 33, 34, 36 and 37 and a range would take in 35.
    return tag == tagValue(SpriteType::Heart) || tag == tagValue(SpriteType::LifeHeart) ||
           tag == tagValue(SpriteType::Star) || tag == tagValue(SpriteType::Clock);
}
