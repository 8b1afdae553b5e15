// Level loading: from a level number to the tile-map node, the decoration
// sheets of the level's theme, and the game layer's offset on tall screens.
#include <cassert>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/data_stub.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/tile_map.h"
#include "engine/scene_director.h"
#include "level/level_codec.h"
#include "level/level_error.h"

namespace {

// What the level files write, and what the shipped tileset really is: one
// packed picture for every level, cut with spacing and a margin.
const char* const kTilesetSourceAsWritten =
    "../../../../../../../../../../../../../../../../quarn/0/tileset/map_1.png";
const char* const kTilesetPictureDigit = "1";
const char* const kTileSizeAsWritten = "tilewidth=\"52\" tileheight=\"52\"";
const char* const kTileSizeWithSpacing = "tilewidth=\"52\" tileheight=\"52\" spacing=\"8\" margin=\"4\" ";
const char* const kTilesetFolder = "tileset";

const char* const kMapClosingTag = "</map>";
const char* const kItemsLayerName = "Items";
const char* const kInfoLayerName = "Info";

constexpr int kThemeCount = 5;
constexpr int kTitleLevel = 0;  // the live background of the title screens
constexpr int kTitleLevelTheme = 1;
const char* const kDecorationNames[] = {"bg1", "bg2", "light"};

// A level may place at most this many objects (characters, block companions,
// pick-ups, start and gate markers) from its two layers. The busiest shipped
// level places about 160; a level of millions of coins would take the memory
// and the frame rate before it started.
constexpr int kMostLevelObjects = 2000;

// Screens taller than this fraction of their width raise the game layer.
constexpr float kTallScreenHeightPerWidth = 20.f / 17.f;

std::string levelFileName(int level) { return "levels/" + std::to_string(level) + ".pvr.ccz"; }

// "level 7 (levels/7.pvr.ccz): <problem>", without repeating the file name
// when the message that reports the problem starts with it.
void reportProblem(int level, const std::string& problem) {
    const std::string file = levelFileName(level);
    const std::string filePrefix = file + ": ";
    const bool namesFile = problem.compare(0, filePrefix.size(), filePrefix) == 0;
    quarn::level::reportLevelError("level " + std::to_string(level) + " (" + file +
                                   "): " + (namesFile ? problem.substr(filePrefix.size()) : problem));
}

int themeOfLevel(int level) {
    assert(level >= 0);
    if (level == kTitleLevel) return kTitleLevelTheme;
    const int theme = level % kThemeCount;
    return theme == 0 ? kThemeCount : theme;
}

std::string decorationSheet(int theme, const char* name) {
    return "map_decorates/" + std::to_string(theme) + "/" + name + ".plist";
}

// A map document ends with its closing tag; one that does not was cut short
// (the chunks of a shorter text are exchanged at the wrong places, so the
// XML reader would blame whatever bytes landed there).
bool endsLikeAMap(const std::string& document) {
    const std::size_t last = document.find_last_not_of(" \t\r\n");
    const std::string closing = kMapClosingTag;
    return last != std::string::npos && last + 1 >= closing.size() &&
           document.compare(last + 1 - closing.size(), closing.size(), closing) == 0;
}

// The level's map document, or false with the problem in error.
bool readLevelDocument(int level, std::string& document, std::string& error) {
    std::string text;
    if (!engine::FileAccess::instance().readText(levelFileName(level), text, error)) return false;
    if (!quarn::level::decodeLevelText(text, document, error)) return false;
    if (!endsLikeAMap(document)) {
        error = "the level file is cut short or damaged: its map does not end with " + std::string(kMapClosingTag);
        document.clear();
        return false;
    }
    return true;
}

// Builds the map, taking the reader's own warning as the problem so that a
// broken level is reported once.
engine::TileMap* buildTileMap(const std::string& document, int level, std::string& error) {
    std::string readerMessage;
    engine::ResourceLogSink previous =
        engine::setResourceLogSink([&readerMessage](const std::string& message) {
            if (readerMessage.empty()) readerMessage = message;
        });
    engine::TileMap* map = engine::TileMap::createFromText(document, kTilesetFolder, levelFileName(level));
    engine::setResourceLogSink(previous);
    if (map == nullptr) error = readerMessage.empty() ? "the map document does not parse" : readerMessage;
    return map;
}

// Tiles of these kinds are part of the scenery; every other kind places an
// object when the level starts or when its block is hit.
bool placesObject(SpriteType kind) {
    return kind != SpriteType::None && kind != SpriteType::Inert && kind != SpriteType::Solid &&
           kind != SpriteType::Solid2;
}

// How many tiles of the layer place an object, counted up to `limit` + 1.
int countObjectTiles(const engine::TileLayer& layer, const std::vector<bool>& objectByGid, int limit) {
    const engine::Size size = layer.layerSize();
    int count = 0;
    for (float row = 0.f; row < size.height; row += 1.f) {
        for (float column = 0.f; column < size.width; column += 1.f) {
            const std::uint32_t gid = layer.tileGidAt(engine::Vec2(column, row));
            if (gid < objectByGid.size() && objectByGid[gid] && ++count > limit) return count;
        }
    }
    return count;
}

// The problem with the map's layers that the game cannot play, or "".
std::string layerProblem(const engine::TileMap& map, const std::map<int, SpriteType>& kindByGid) {
    for (const char* layerName : {kItemsLayerName, kInfoLayerName}) {
        int named = 0;
        for (const engine::Node* child : map.children()) {
            const auto* layer = dynamic_cast<const engine::TileLayer*>(child);
            if (layer != nullptr && layer->name() == layerName) ++named;
        }
        if (named == 0) return std::string("the map has no tile layer named \"") + layerName + "\"";
        if (named > 1) return std::string("the map has ") + std::to_string(named) + " tile layers named \"" + layerName + "\"";
    }
    std::vector<bool> objectByGid(kindByGid.empty() ? 0 : static_cast<std::size_t>(kindByGid.rbegin()->first) + 1);
    for (const auto& [gid, kind] : kindByGid) {
        if (gid > 0) objectByGid[static_cast<std::size_t>(gid)] = placesObject(kind);
    }
    int objects = 0;
    for (const char* layerName : {kItemsLayerName, kInfoLayerName}) {
        objects += countObjectTiles(*map.layer(layerName), objectByGid, kMostLevelObjects - objects);
        if (objects > kMostLevelObjects) {
            return "the map places more than " + std::to_string(kMostLevelObjects) + " objects";
        }
    }
    return std::string();
}

}  // namespace

std::string DataStub::getCodeMap(int level) {
    std::string document;
    std::string error;
    if (!readLevelDocument(level, document, error)) {
        reportProblem(level, error);
        return std::string();
    }
    return document;
}

std::string DataStub::revertCode(std::string text) {
    quarn::level::exchangeChunks(text);
    return text;
}

// Empty for a document too short to hold both chunks; no real level is.
std::string DataStub::getCode64(const std::string& document) {
    std::string text;
    std::string error;
    quarn::level::encodeLevelText(document, text, error);
    return text;
}

std::string DataStub::replaceString(const std::string& text, const std::string& from, const std::string& to) {
    assert(!from.empty());
    if (from.empty()) return text;
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result += to;
        start = found + from.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

engine::Node* DataStub::createMapByLevel(int level) {
    std::string document;
    std::string error;
    if (!readLevelDocument(level, document, error)) {
        reportProblem(level, error);
        return nullptr;
    }
    const std::string tilesetPicture = std::string("map_") + kTilesetPictureDigit + "_changed.pvr.ccz";
    document = replaceString(document, kTilesetSourceAsWritten, tilesetPicture);
    document = replaceString(document, kTileSizeAsWritten, kTileSizeWithSpacing);

    engine::TileMap* map = buildTileMap(document, level, error);
    if (map == nullptr) {
        reportProblem(level, error);
        return nullptr;
    }
    const std::string problem = layerProblem(*map, tileTypeMap);
    if (!problem.empty()) {
        // The map was never handed out: it goes with the frame's release pool.
        reportProblem(level, problem);
        return nullptr;
    }
    quarn::level::clearLevelError();
    return map;
}

void DataStub::cacheBg(int level) {
    engine::SpriteSheetCache& cache = engine::SpriteSheetCache::instance();
    const int theme = themeOfLevel(level);
    for (const char* name : kDecorationNames) {
        const std::string sheet = decorationSheet(theme, name);
        if (!cache.isSheetLoaded(sheet)) cache.loadSheet(sheet);
    }
}

void DataStub::removeAllBgCache() {
    engine::SpriteSheetCache& cache = engine::SpriteSheetCache::instance();
    for (int theme = 1; theme <= kThemeCount; ++theme) {
        for (const char* name : kDecorationNames) cache.removeSheet(decorationSheet(theme, name));
    }
}

float DataStub::getInitFgHeight() {
    const engine::Rect visible = engine::SceneDirector::instance()->visibleRect();
    const float excess = visible.size.height - visible.size.width * kTallScreenHeightPerWidth;
    return visible.minY() + (excess > 0.f ? excess : 0.f);
}
