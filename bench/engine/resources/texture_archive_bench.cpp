// Unpacking the pictures the title screen needs first: the far sky of the
// first world and the shared interface sheet, from their packed files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources/texture_archive.h"

namespace {

// Stream buffer iterators copy the bytes as they are, without skipping whitespace. A file that
// cannot be opened gives an empty vector and no error here.
std::vector<std::uint8_t> packedFile(const char* name) {
  std::ifstream in(std::string(QUARN_RES_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ReadTextureArchive(benchmark::State& state, const char* name) {
  // The file is read and the key built before the loop, so disk access stays out of the timing.
  const std::vector<std::uint8_t> bytes = packedFile(name);
  const engine::TextureArchiveKey key = engine::buildTextureKey();
  std::string error;
  engine::RgbaImage image;
  for (auto _ : state) {
    if (!engine::readTextureArchive(bytes, key, name, image, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    // Makes the pixels count as used, so the compiler cannot discard the unpacking.
    benchmark::DoNotOptimize(image.pixels.data());
  }
  // The rate is in unpacked pixel bytes, not in bytes of the packed file.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(image.pixels.size()));
}

BENCHMARK_CAPTURE(BM_ReadTextureArchive, far_sky, "map_decorates/1/bg1.pvr.ccz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadTextureArchive, interface_sheet, "images.pvr.ccz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadTextureArchive, tileset, "tileset/map_1_changed.pvr.ccz")->Unit(benchmark::kMillisecond);

}  // namespace
