/*
 * Turns a Tiled map document into two grids of GIDs and tests them against the level rules.
 * readLevelMap checks the map's attributes and its tileset first, then fills both grids through
 * readLayer, which picks the csv or the binary reader. Reading stops at the first fault and leaves
 * one message in error. checkLevel builds on that: an unreadable map gives a single problem, while
 * a readable one goes through the rule checks, which add to one list.
 */
#include "level_map.h"

#include "engine/base64.h"
#include "tileset_text.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace quarn::levels {
namespace {

// Several messages below spell these limits out as digits ("52 x 52", "144 tiles in 16 columns",
// "10 to 15"), so a changed constant needs its message changed too.
constexpr int kTileSize = 52;       // points
constexpr int kTileCount = 144;
constexpr int kTileColumns = 16;
constexpr int kMinHeight = 10;      // rows
constexpr int kMaxHeight = 15;
constexpr int kGems = 3;
constexpr int kColumnsAfterGate = 12;
constexpr int kLiftTiles = 4;       // the marker and the three tiles to its right

std::string str(int value) { return std::to_string(value); }

bool fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// A comma or the end of the text closes a number. A comma with no digits before it fails, so
// "1,,2" is rejected, while "1,2," gives two cells because the end needs no further number. Empty
// text succeeds with no cells, and readLayer's count then refuses it.
bool readCsv(std::string_view text, std::vector<std::uint32_t>& cells, std::string& error) {
  std::string number;
  auto flush = [&]() {
    if (number.empty()) return false;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(number.c_str(), &end, 10);
    // The full 32 bits are allowed because flip flags sit in the top ones. strtoull returns its
    // largest value on overflow, so an overlong number fails the same comparison.
    if (*end != '\0' || value > 0xFFFFFFFFull) return false;
    cells.push_back(std::uint32_t(value));
    number.clear();
    return true;
  };
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      number += c;
    } else if (c == ',') {
      if (!flush()) return fail(error, "empty or malformed cell in csv data");
    } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
      return fail(error, std::string("unexpected character '") + c + "' in csv data");
    }
  }
  if (!number.empty() && !flush()) return fail(error, "malformed cell in csv data");
  return true;
}

bool readBinary(std::string_view text, const std::string& compression, std::size_t cellCount,
                std::vector<std::uint32_t>& cells, std::string& error) {
  std::string bytes;
  if (!engine::base64Decode(text, bytes)) return fail(error, "layer data is not valid Base64");
  if (compression == "zlib") {
    // The buffer has room for exactly the layer's cells, so uncompress fails on data that holds
    // more. Shorter data inflates without an error and is cut to its true length below, which
    // leaves readLayer to find the missing cells.
    std::string plain(cellCount * 4, '\0');
    uLongf length = uLongf(plain.size());
    if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                   uLong(bytes.size())) != Z_OK) {
      return fail(error, "layer data does not inflate to the layer's size (zlib)");
    }
    plain.resize(length);
    bytes.swap(plain);
  } else if (!compression.empty()) {
    return fail(error, "layer compression \"" + compression + "\" is not supported; use csv or zlib");
  }
  if (bytes.size() % 4 != 0) return fail(error, "layer data is not a whole number of GIDs");
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const auto byte = [&](std::size_t k) { return std::uint32_t(static_cast<unsigned char>(bytes[i + k])); };
    // GIDs are stored with the lowest byte first: the bytes 1, 1, 0, 0 give 1 + 256 = 257.
    cells.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  }
  return true;
}

// Looks only at layers directly under the map element, so one inside a group is not found. cells
// must come in empty, since the readers append and the total is compared with the layer's size.
bool readLayer(const pugi::xml_node& map, const char* name, int width, int height, std::vector<std::uint32_t>& cells,
               std::string& error) {
  pugi::xml_node found;
  int count = 0;
  for (const pugi::xml_node layer : map.children("layer")) {
    if (std::string_view(layer.attribute("name").value()) == name) {
      found = layer;
      ++count;
    }
  }
  const std::string label = std::string("layer \"") + name + "\"";
  if (count != 1) return fail(error, count == 0 ? "the map has no " + label : "the map has " + label + " twice");
  if (found.attribute("width").as_int() != width || found.attribute("height").as_int() != height) {
    return fail(error, label + " is " + found.attribute("width").value() + " x " + found.attribute("height").value() +
                           ", not the map's " + str(width) + " x " + str(height));
  }
  const pugi::xml_node data = found.child("data");
  if (!data) return fail(error, label + " has no data");
  if (data.child("chunk")) return fail(error, label + " is stored in chunks; save the map as a fixed-size map");
  const std::string encoding = data.attribute("encoding").value();
  const std::size_t cellCount = std::size_t(width) * std::size_t(height);
  bool ok = false;
  if (encoding == "csv") {
    ok = readCsv(data.text().get(), cells, error);
  } else if (encoding == "base64") {
    ok = readBinary(data.text().get(), data.attribute("compression").value(), cellCount, cells, error);
  } else {
    error = "layer data encoding \"" + encoding + "\" is not supported; use csv or base64";
  }
  if (!ok) return fail(error, label + ": " + error);
  // itemsAt and infoAt index without a bounds check and depend on each grid having exactly width
  // times height cells.
  if (cells.size() != cellCount) {
    return fail(error, label + " has " + std::to_string(cells.size()) + " cells, not " + std::to_string(cellCount));
  }
  // Later comparisons are with plain GIDs: a flipped 0x8000002D becomes 45 here and still counts
  // as a hero start.
  for (std::uint32_t& cell : cells) cell &= ~kFlipFlags;
  return true;
}

// A missing numeric attribute reads as 0 and so fails its comparison. The first GID has to be 1
// because the rules compare cells with fixed GIDs, with no offset for the tileset.
bool readTileset(const pugi::xml_node& map, std::string& error) {
  const auto tilesets = map.children("tileset");
  if (std::distance(tilesets.begin(), tilesets.end()) != 1) return fail(error, "the map must have exactly one tileset");
  const pugi::xml_node tileset = map.child("tileset");
  if (tileset.attribute("source")) return fail(error, "the tileset must be embedded, not an external file");
  if (tileset.attribute("firstgid").as_int() != 1) return fail(error, "the tileset's first GID must be 1");
  if (tileset.attribute("tilewidth").as_int() != kTileSize || tileset.attribute("tileheight").as_int() != kTileSize) {
    return fail(error, "the tileset's tiles must be 52 x 52");
  }
  if (tileset.attribute("tilecount").as_int() != kTileCount || tileset.attribute("columns").as_int() != kTileColumns) {
    return fail(error, "the tileset must have 144 tiles in 16 columns");
  }
  if (!tileset.child("image")) return fail(error, "the tileset has no picture");
  return true;
}

bool checkTilesetText(std::string_view document, DocumentForm form, std::string& error) {
  // Round-tripping through the rewrite proves the form: it accepts only one
  // embedded tileset written exactly as that form requires.
  std::string other;
  if (form == DocumentForm::Source) return toShippedText(document, other, error);
  return toSourceText(document, other, error);
}

// A marker in the bottom row has nothing below it and fails. GID 35 counts as solid in isSolidGid
// but is no footing for a marker, so it is taken out here. The ground may be in either layer.
bool standsOnGround(const LevelMap& map, int column, int row) {
  if (row + 1 >= map.height) return false;
  const auto below = [&](std::uint32_t g) { return isSolidGid(g) && g != 35; };
  return below(map.itemsAt(column, row + 1)) || below(map.infoAt(column, row + 1));
}

void checkMarkers(const LevelMap& map, std::vector<std::string>& problems) {
  const int starts = map.count(gid::kHeroStart);
  const int gates = map.count(gid::kGate);
  const int gems = map.count(gid::kGem);
  if (starts != 1) problems.push_back("the map has " + str(starts) + " hero start markers (GID 45), not 1");
  if (gates != 1) problems.push_back("the map has " + str(gates) + " gate markers (GID 46), not 1");
  if (gems != kGems) problems.push_back("the map has " + str(gems) + " gems (GID 83), not 3");
  for (int row = 0; row < map.height; ++row) {
    for (int column = 0; column < map.width; ++column) {
      const std::string at = " at column " + str(column) + ", row " + str(row);
      for (const std::uint32_t g : {map.itemsAt(column, row), map.infoAt(column, row)}) {
        if (g == gid::kHeroStart && !standsOnGround(map, column, row)) {
          problems.push_back("the hero start" + at + " does not stand on solid ground");
        }
        if (g == gid::kGate && !standsOnGround(map, column, row)) {
          problems.push_back("the gate" + at + " does not stand on solid ground");
        }
        // Columns count from 0: in a map 100 wide a gate at column 87 has 100 - 1 - 87 = 12
        // columns after it and passes, and one at column 88 has 11 and is reported.
        if (g == gid::kGate && map.width - 1 - column < kColumnsAfterGate) {
          problems.push_back("the gate" + at + " needs 12 columns of level after it");
        }
        // The marker's own column is one of the four tiles: at width 100, column 96 reaches 96 + 4
        // = 100 and fits, column 97 does not.
        if ((g == gid::kLift || g == gid::kSideLift || g == gid::kDropLift) && column + kLiftTiles > map.width) {
          problems.push_back("the lift marker" + at + " needs three columns to its right");
        }
      }
      if (isPowerupGid(map.itemsAt(column, row))) {
        problems.push_back("the power-up" + at + " must be in layer \"Info\", under a block in \"Items\"");
      }
      if (isPowerupGid(map.infoAt(column, row)) && !isBlockGid(map.itemsAt(column, row))) {
        problems.push_back("the power-up" + at + " has no block over it in layer \"Items\"");
      }
    }
  }
}

}  // namespace

bool isSolidGid(std::uint32_t g) {
  constexpr std::uint32_t kSolid[] = {1,  2,  3,  4,  5,  13, 14, 15, 16, 17, 19, 25, 26, 28, 29, 31, 32, 33, 35,
                                      37, 38, 39, 40, 41, 49, 50, 51, 52, 53, 54, 61, 62, 73, 74, 75, 76, 77, 78};
  return std::find(std::begin(kSolid), std::end(kSolid), g) != std::end(kSolid);
}

bool isPowerupGid(std::uint32_t g) { return g == 21 || g == 23 || g == 24 || g == 36; }

// GID 34 is a block but is missing from isSolidGid's list, so a power-up may hide under it
// although it is no ground for a marker.
bool isBlockGid(std::uint32_t g) { return g >= 31 && g <= 34; }

int LevelMap::count(std::uint32_t g) const {
  return int(std::count(items.begin(), items.end(), g) + std::count(info.begin(), info.end(), g));
}

bool readLevelMap(std::string_view document, LevelMap& map, std::string& error) {
  // Clears cells left from an earlier read, because the readers append to the vectors.
  map = LevelMap{};
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed = xml.load_buffer(document.data(), document.size());
  if (!parsed) {
    return fail(error, std::string("not a readable map document: ") + parsed.description() + " at byte " +
                           std::to_string(parsed.offset));
  }
  const pugi::xml_node root = xml.child("map");
  if (!root) return fail(error, "the document has no map element");
  if (std::string_view(root.attribute("orientation").value()) != "orthogonal") {
    return fail(error, "the map must be orthogonal");
  }
  if (root.attribute("infinite").as_int() != 0) return fail(error, "the map must not be infinite");
  if (root.attribute("tilewidth").as_int() != kTileSize || root.attribute("tileheight").as_int() != kTileSize) {
    return fail(error, "the map's tiles must be 52 x 52");
  }
  map.width = root.attribute("width").as_int();
  map.height = root.attribute("height").as_int();
  // Must come before the layers are read: a negative size would turn into a huge cell count when
  // converted to std::size_t.
  if (map.width < 1 || map.height < 1) return fail(error, "the map has no size");
  if (!readTileset(root, error)) return false;
  return readLayer(root, "Items", map.width, map.height, map.items, error) &&
         readLayer(root, "Info", map.width, map.height, map.info, error);
}

std::vector<std::string> checkLevel(std::string_view document, DocumentForm form) {
  std::vector<std::string> problems;
  LevelMap map;
  std::string error;
  if (!readLevelMap(document, map, error)) return {error};
  if (!checkTilesetText(document, form, error)) problems.push_back(error);
  if (map.height < kMinHeight || map.height > kMaxHeight) {
    problems.push_back("the map is " + str(map.height) + " rows high, not 10 to 15");
  }
  for (const auto* layer : {&map.items, &map.info}) {
    // Finds just the first bad cell of each layer, so a layer full of them gives one problem. GID
    // 0, an empty cell, passes.
    const auto bad = std::find_if(layer->begin(), layer->end(), [](std::uint32_t g) { return g > gid::kLast; });
    if (bad != layer->end()) {
      // Turns the row-major position back into coordinates: at width 100, cell 205 is column 205 %
      // 100 = 5 and row 205 / 100 = 2.
      const int cell = int(bad - layer->begin());
      problems.push_back("GID " + std::to_string(*bad) + " at column " + str(cell % map.width) + ", row " +
                         str(cell / map.width) + " is not in the tileset (1 to 144)");
    }
  }
  checkMarkers(map, problems);
  return problems;
}

}  // namespace quarn::levels
