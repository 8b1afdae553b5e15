// Building the tile map of a long level: 300 x 15 tiles in two layers, as a
// level file gives it (target: under 2 ms). The tileset picture is already
// cached, as it is from the second level on.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base64.h"
#include "engine/ref.h"
#include "engine/resources/file_access.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/tile_map.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 15;

// Fills rows 12 to 14 with gids cycling through 1 to 4 and puts a single 3 in row 8 of every
// seventh column; the rest stays 0. With seed 3, column 0 starts at gid 4 and the single tiles
// stand in columns 3, 10, 17 and so on. A seed above 6 would leave row 8 empty.
std::vector<std::uint32_t> levelLikeGids(int seed) {
  std::vector<std::uint32_t> gids(kWidth * kHeight, 0);
  for (int column = 0; column < kWidth; ++column) {
    for (int row = 12; row < kHeight; ++row) {
      gids[row * kWidth + column] = 1 + static_cast<std::uint32_t>((column + seed) % 4);
    }
    if (column % 7 == seed) {
      gids[8 * kWidth + column] = 3;
    }
  }
  return gids;
}

std::string csvData(const std::vector<std::uint32_t>& gids) {
  std::string out = "<data encoding=\"csv\">\n";
  for (size_t i = 0; i < gids.size(); ++i) {
    out += std::to_string(gids[i]);
    // Index 299 ends a row and gets a comma and a line break; the very last gid, 4499, gets the
    // break alone, since a trailing comma would suggest one more value.
    out += i + 1 == gids.size() ? "\n" : ((i + 1) % kWidth == 0 ? ",\n" : ",");
  }
  return out + "</data>";
}

std::string zlibData(const std::vector<std::uint32_t>& gids) {
  std::string raw;
  for (std::uint32_t gid : gids) {
    for (int i = 0; i < 4; ++i) {
      // Writes the low byte first whatever the host's byte order: gid 1 becomes 1, 0, 0, 0.
      raw += static_cast<char>((gid >> (8 * i)) & 0xFF);
    }
  }
  // compressBound gives the worst-case size for the 18,000 raw bytes. compress2 then overwrites
  // size with the length really used, and the resize cuts off the unused tail before encoding.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9);
  packed.resize(size);
  return "<data encoding=\"base64\" compression=\"zlib\">\n   " + engine::base64Encode(packed) + "\n  </data>";
}

// The callback alone decides the encoding, so both benchmarks load the same tiles. The sizes are
// written out in the text and must be changed together with kWidth and kHeight.
std::string mapText(std::string (*data)(const std::vector<std::uint32_t>&)) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
      "renderorder=\"right-down\" width=\"300\" height=\"15\" tilewidth=\"52\" tileheight=\"52\" infinite=\"0\">\n"
      " <tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\" spacing=\"8\" margin=\"4\" "
      "tilecount=\"4\" columns=\"2\">\n  <image source=\"tiles.png\" width=\"124\" height=\"124\"/>\n </tileset>\n";
  text += " <layer id=\"1\" name=\"Items\" width=\"300\" height=\"15\">\n  " + data(levelLikeGids(0)) + "\n </layer>\n";
  text += " <layer id=\"2\" name=\"Info\" width=\"300\" height=\"15\">\n  " + data(levelLikeGids(3)) + "\n </layer>\n";
  return text + "</map>\n";
}

void loadMap(benchmark::State& state, const std::string& text) {
  engine::FileAccess::instance().setResourceRoot(std::string(QUARN_SOURCE_DIR) + "/tests/engine/fixtures");
  // The resource root must be set before the picture is requested by its relative path.
  engine::PictureCache::instance().texture("tmx/tiles.png");
  for (auto _ : state) {
    engine::RefPtr<engine::TileMap> map = engine::TileMap::createFromText(text, "tmx", "bench.tmx");
    benchmark::DoNotOptimize(map.get());
    // Draining in every pass keeps autoreleased objects from piling up over the iterations; its
    // cost is part of the timing.
    engine::ReleasePool::drain();
  }
  engine::PictureCache::instance().clear();
}

// The text is built and packed before loadMap starts its loop, so only the loading is measured.
void BM_TileMapLoadCsv(benchmark::State& state) { loadMap(state, mapText(csvData)); }
void BM_TileMapLoadZlib(benchmark::State& state) { loadMap(state, mapText(zlibData)); }
BENCHMARK(BM_TileMapLoadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileMapLoadZlib)->Unit(benchmark::kMillisecond);

}  // namespace
