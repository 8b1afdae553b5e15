// Freeing a picture's pixels once it is uploaded, keeping the maps of its
// clear and opaque texels: done for every picture of the first frame. The
// picture is as large as the title's sky, half clear, half opaque, edges between.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"

namespace {

constexpr int kWidth = 1136;
constexpr int kHeight = 640;

std::vector<uint8_t> skyLikePixels() {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 200);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int edge = kHeight / 2 + (x % 37) - 18;
            rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4 + 3] = y < edge ? 0 : (y == edge ? 128 : 255);
        }
    }
    return rgba;
}

void BM_DropPixelsKeepingCover(benchmark::State& state) {
    const std::vector<uint8_t> pixels = skyLikePixels();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Texture* texture = engine::Texture::create(kWidth, kHeight, pixels);
        state.ResumeTiming();
        texture->dropPixels();
        state.PauseTiming();
        engine::ReleasePool::drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropPixelsKeepingCover)->Unit(benchmark::kMillisecond);

}  // namespace
