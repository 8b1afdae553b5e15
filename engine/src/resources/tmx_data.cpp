/*
 * Reads the text of a TMX map into a TmxMap, or fails with one error message that starts with the
 * source name. parseTmx checks the header, then walks the map's direct children in document order,
 * giving each tileset to readTileset and the data of each layer to readLayerData, which accepts
 * XML tiles, csv or base64, the last with optional zlib or gzip. Those readers describe a failure
 * in a problem string; parseTmx adds the source name and empties the result, so a half-read map is
 * not left behind. Tile ids are checked against the tilesets last, because a layer may stand
 * before its tileset.
 */
#include "engine/resources/tmx_data.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base64.h"
#include "engine/resources/resource_log.h"

namespace engine {
namespace {

constexpr int kMaxMapSide = 100000;       // tiles
// The limit is 16777216 tiles, or 64 MiB of four-byte ids for one layer. A map of 4096 by 4096
// lands exactly on it and passes.
constexpr long kMaxMapTiles = 16L << 20;  // guards allocation against absurd headers

// Reads a non-negative int attribute; false when present but malformed.
constexpr long kLargestNumber = kMaxMapSide * 100L;  // of any number attribute

// An absent attribute takes the fallback without a range check; a malformed one leaves out as it
// was. Leading white space and a plus sign are accepted because strtol skips them, so " +5" gives
// 5, while "5 ", "5px" and an empty value fail. The upper bound of 10000000 keeps the cast to int
// exact.
bool readInt(pugi::xml_node node, const char* name, int& out, int fallback) {
  pugi::xml_attribute attr = node.attribute(name);
  if (!attr) {
    out = fallback;
    return true;
  }
  const char* text = attr.value();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so a stale value would reject a good
  // number.
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < 0 || value > kLargestNumber) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

// Inflates everything in one call into a fixed buffer one byte larger than expected, so the data
// cannot grow without limit. With 400 bytes expected, a stream of 401 still finishes and is caught
// by the caller's size checks, a longer one runs out of room and fails here, and a shorter one
// succeeds with out cut to its real length.
bool inflateData(const std::string& packed, bool gzip, size_t expected, std::string& out) {
  out.assign(expected + 1, '\0');
  z_stream stream;
  std::memset(&stream, 0, sizeof stream);
  // Adding 16 to the window bits makes zlib expect a gzip header instead of a zlib one.
  if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int status = inflate(&stream, Z_FINISH);
  size_t produced = out.size() - stream.avail_out;
  // The stream is ended before its status is looked at, so zlib's state is freed on failure too.
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    return false;
  }
  out.resize(produced);
  return true;
}

// Appends ids until the text ends. White space around ids and one trailing comma are accepted, so
// "1, 2,\n" gives 1 and 2. "1 2" fails for want of a comma and ",1" because no digits are found.
// Empty text succeeds with no ids; the caller checks the count.
bool parseCsv(const char* text, std::vector<std::uint32_t>& gids, std::string& problem) {
  const char* p = text;
  while (true) {
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') {
      ++p;
    }
    if (*p == '\0') {
      break;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(p, &end, 10);
    // strtoull takes signs and negates modulo 2^64, so a large negative number could come back as
    // a small valid id; hence the look at the first character.
    if (end == p || *p == '-' || *p == '+' || errno != 0 || value > 0xFFFFFFFFull) {
      problem = "csv data holds something that is not a tile id";
      return false;
    }
    gids.push_back(static_cast<std::uint32_t>(value));
    p = end;
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') {
      ++p;
    }
    if (*p == ',') {
      ++p;
    } else if (*p != '\0') {
      problem = "csv data holds something that is not a tile id";
      return false;
    }
  }
  return true;
}

// Replaces gids with exactly count raw values in the order stored. On failure gids may hold part
// of the data, so it must not be used.
bool readLayerData(pugi::xml_node data, size_t count, std::vector<std::uint32_t>& gids,
                   std::string& problem) {
  if (data.child("chunk")) {
    problem = "chunked layer data (infinite maps) is not supported";
    return false;
  }
  // pugixml gives an empty string for an absent attribute, so absent and empty are treated alike
  // here.
  std::string encoding = data.attribute("encoding").value();
  std::string compression = data.attribute("compression").value();
  gids.clear();
  if (encoding.empty()) {
    if (!compression.empty()) {
      problem = "compression without an encoding";
      return false;
    }
    for (pugi::xml_node tile = data.child("tile"); tile; tile = tile.next_sibling("tile")) {
      // A tile element without a gid counts as 0, the empty cell, and still takes its place in the
      // count.
      gids.push_back(static_cast<std::uint32_t>(tile.attribute("gid").as_ullong(0)));
    }
  } else if (encoding == "csv") {
    if (!compression.empty()) {
      problem = "compressed csv data is not supported";
      return false;
    }
    if (!parseCsv(data.child_value(), gids, problem)) {
      return false;
    }
  } else if (encoding == "base64") {
    std::string bytes;
    if (!base64Decode(data.child_value(), bytes)) {
      problem = "layer data is not valid base64";
      return false;
    }
    if (compression == "zlib" || compression == "gzip") {
      std::string inflated;
      if (!inflateData(bytes, compression == "gzip", count * 4, inflated)) {
        problem = "layer data does not decompress as " + compression;
        return false;
      }
      bytes.swap(inflated);
    } else if (!compression.empty()) {
      problem = "unsupported compression \"" + compression + "\"";
      return false;
    }
    if (bytes.size() % 4 != 0) {
      problem = "layer data is not a whole number of tile ids";
      return false;
    }
    gids.resize(bytes.size() / 4);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < gids.size(); ++i) {
      // Ids are stored low byte first and put together byte by byte, so the host's byte order does
      // not matter: 01 02 00 00 gives 513. The casts come before the shifts because a byte
      // promoted to int could overflow when shifted by 24.
      gids[i] = static_cast<std::uint32_t>(b[4 * i]) | static_cast<std::uint32_t>(b[4 * i + 1]) << 8 |
                static_cast<std::uint32_t>(b[4 * i + 2]) << 16 |
                static_cast<std::uint32_t>(b[4 * i + 3]) << 24;
    }
  } else {
    problem = "unknown data encoding \"" + encoding + "\"";
    return false;
  }
  // This check serves all the encodings: a layer of 10 by 10 must hold 100 ids, whichever way they
  // were written.
  if (gids.size() != count) {
    problem = "layer data holds " + std::to_string(gids.size()) + " tiles, expected " +
              std::to_string(count);
    return false;
  }
  return true;
}

bool readTileset(pugi::xml_node node, TmxTileset& tileset, std::string& problem) {
  if (node.attribute("source")) {
    problem = "external tilesets are not supported (tileset source \"" +
              std::string(node.attribute("source").value()) + "\")";
    return false;
  }
  int firstGid = 0;
  pugi::xml_node image = node.child("image");
  tileset.name = node.attribute("name").value();
  // Each row holds a reference to its target, so the loop below fills the tileset directly.
  // Without an image element the node is null, its sizes fall back to 0, and the empty image
  // source is refused further down.
  const struct {
    pugi::xml_node element;
    const char* attribute;
    int& field;
    int fallback;
  } numbers[] = {
      {node, "firstgid", firstGid, 1},           {node, "tilewidth", tileset.tileWidth, 0},
      {node, "tileheight", tileset.tileHeight, 0}, {node, "spacing", tileset.spacing, 0},
      {node, "margin", tileset.margin, 0},       {node, "columns", tileset.columns, 0},
      {node, "tilecount", tileset.tileCount, 0}, {image, "width", tileset.imageWidth, 0},
      {image, "height", tileset.imageHeight, 0},
  };
  for (const auto& number : numbers) {
    if (!readInt(number.element, number.attribute, number.field, number.fallback)) {
      const std::string owner = number.element == image ? "its <image>'s" : "its";
      problem = "tileset \"" + tileset.name + "\": " + owner + " attribute \"" + number.attribute +
                "\" is not a whole number from 0 to " + std::to_string(kLargestNumber) + " (" +
                quotedExcerpt(number.element.attribute(number.attribute).value()) + ")";
      return false;
    }
  }
  // A missing firstgid has already become 1, so only a written 0 gets here. It is refused because
  // 0 marks an empty cell.
  if (firstGid < 1) {
    problem = "tileset \"" + tileset.name + "\": its attribute \"firstgid\" is 0; tile ids count from 1";
    return false;
  }
  tileset.firstGid = static_cast<std::uint32_t>(firstGid);
  if (tileset.tileWidth == 0 || tileset.tileHeight == 0) {
    problem = "tileset \"" + tileset.name + "\" has no tile size";
    return false;
  }
  tileset.imageSource = image.attribute("source").value();
  if (tileset.imageSource.empty()) {
    problem = "tileset \"" + tileset.name + "\" has no image";
    return false;
  }
  return true;
}

}  // namespace

bool parseTmx(const std::string& text, const std::string& sourceName, TmxMap& out, std::string& error) {
  out = TmxMap{};
  // Returns false so that each failing check can report, clear out and leave in one statement.
  auto fail = [&](const std::string& problem) {
    error = sourceName + ": " + problem;
    out = TmxMap{};
    return false;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    return fail("malformed XML at byte " + std::to_string(parsed.offset) + " (" + parsed.description() + ")");
  }
  pugi::xml_node map = doc.child("map");
  if (!map) {
    return fail("not a TMX map (no <map> element)");
  }
  std::string orientation = map.attribute("orientation").value();
  if (orientation != "orthogonal") {
    return fail("unsupported map orientation \"" + orientation + "\"");
  }
  if (map.attribute("infinite").as_int(0) != 0) {
    return fail("infinite maps are not supported");
  }
  // Missing sizes become 0 and are refused together with written zeros. The sides are limited
  // before the area: 100000 by 100 passes, 100000 by 200 is over the tile limit.
  if (!readInt(map, "width", out.width, 0) || !readInt(map, "height", out.height, 0) ||
      !readInt(map, "tilewidth", out.tileWidth, 0) || !readInt(map, "tileheight", out.tileHeight, 0) ||
      out.width == 0 || out.height == 0 || out.tileWidth == 0 || out.tileHeight == 0 ||
      out.width > kMaxMapSide || out.height > kMaxMapSide ||
      static_cast<long>(out.width) * out.height > kMaxMapTiles) {
    return fail("map size or tile size is missing or out of range");
  }
  std::string problem;
  // Elements other than tilesets and layers are passed over without an error, and so are layers
  // nested inside them.
  for (pugi::xml_node child : map.children()) {
    if (std::strcmp(child.name(), "tileset") == 0) {
      TmxTileset tileset;
      if (!readTileset(child, tileset, problem)) {
        return fail(problem);
      }
      out.tilesets.push_back(std::move(tileset));
    } else if (std::strcmp(child.name(), "layer") == 0) {
      TmxLayer layer;
      layer.name = child.attribute("name").value();
      // A layer without a size takes the map's; a size that is written must equal it.
      if (!readInt(child, "width", layer.width, out.width) ||
          !readInt(child, "height", layer.height, out.height) || layer.width != out.width ||
          layer.height != out.height) {
        return fail("layer \"" + layer.name + "\" is not the size of the map");
      }
      layer.visible = child.attribute("visible").as_int(1) != 0;
      layer.opacity = child.attribute("opacity").as_float(1.0f);
      pugi::xml_node data = child.child("data");
      if (!data) {
        return fail("layer \"" + layer.name + "\" has no data");
      }
      size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
      if (!readLayerData(data, count, layer.gids, problem)) {
        return fail("layer \"" + layer.name + "\": " + problem);
      }
      out.layers.push_back(std::move(layer));
    }
  }
  // Id 0 is an empty cell and needs no tileset. Other ids must reach the first id of some tileset:
  // if the lowest starts at 5, ids 1 to 4 are refused.
  for (const TmxLayer& layer : out.layers) {
    for (std::uint32_t raw : layer.gids) {
      std::uint32_t gid = tileGidOf(raw);
      bool known = gid == 0;
      for (const TmxTileset& tileset : out.tilesets) {
        known = known || gid >= tileset.firstGid;
      }
      if (!known) {
        return fail("layer \"" + layer.name + "\" uses tile id " + std::to_string(gid) +
                    " that belongs to no tileset");
      }
    }
  }
  return true;
}

}  // namespace engine
