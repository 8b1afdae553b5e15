// Loading the largest shipped level, and the per-character collision query
// of every frame. Goals: a load under 5 ms, a query under 1 microsecond.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/data_stub.h"
#include "characters/character.h"
#include "engine/ref.h"
#include "engine/resources/file_access.h"
#include "engine/resources/texture_archive.h"
#include "level/sp_info.h"
#include "level/tile_map_layer.h"

namespace {

// The static initializer runs once, on the first call, so both benchmarks share one DataStub and
// whatever is left in its lists carries over. The resource root and all four key parts are set
// before getInstance and before a level is created.
DataStub* preparedData() {
    static DataStub* data = [] {
        engine::FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
        for (int part = 0; part < 4; ++part) {
            engine::TextureArchiveReader::instance().setKeyPart(part, engine::buildTextureKeyPart(part));
        }
        return DataStub::getInstance();
    }();
    return data;
}

void emptyLevelLists(DataStub* data) {
    data->characters.clear();
    data->blocksByTile.clear();
    data->pendingSpawns.clear();
}

// The shipped level with the longest file.
int largestShippedLevel() {
    int level = -1;
    std::uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUARN_RES_DIR) / "levels")) {
        // Size is the file's bytes, not the map's dimensions. The strict comparison keeps the
        // first of equally large files, and level stays -1 if no file has content.
        if (entry.file_size() > largest) {
            largest = entry.file_size();
            // stoi reads only the leading digits, so a name like "12.abc" gives 12; a name that
            // starts with no number throws.
            level = std::stoi(entry.path().filename().string());
        }
    }
    return level;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    DataStub* data = preparedData();
    const int level = largestShippedLevel();
    for (auto _ : state) {
        engine::RefPtr<TileMapLayer> layer = TileMapLayer::create(level);
        if (!layer) {
            state.SkipWithError("the level does not load");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(layer.get());
        // Teardown is kept off the clock. Draining every iteration stops autoreleased objects from
        // piling up across loads.
        state.PauseTiming();
        layer.reset();
        emptyLevelLists(data);
        engine::ReleasePool::drain();
        state.ResumeTiming();
    }
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

// A hero-sized box standing at the start of the largest level.
void BM_SurroundingTilesForRect(benchmark::State& state) {
    DataStub* data = preparedData();
    engine::RefPtr<TileMapLayer> layer = TileMapLayer::create(largestShippedLevel());
    if (!layer) {
        state.SkipWithError("the level does not load");
        return;
    }
    const engine::Vec2 feet = layer->heroStart;
    // Centred on the start: feet.x = 100 gives a box from x = 80 to 120.
    const engine::Rect box(feet.x - 20.f, feet.y, 40.f, 80.f);
    std::size_t found = 0;
    for (auto _ : state) {
        const SurroundingTiles tiles = layer->getSurroundingTilesForRect(box, true);
        found = tiles.size();
        benchmark::DoNotOptimize(found);
        // The records are autoreleased, as in a frame; drained off the clock.
        if (engine::ReleasePool::pendingCount() > 4096) {
            // Pausing has a cost of its own, large beside a query this short, so the pool is
            // drained in batches rather than every iteration.
            state.PauseTiming();
            engine::ReleasePool::drain();
            state.ResumeTiming();
        }
    }
    state.counters["tiles"] = static_cast<double>(found);
    layer.reset();
    emptyLevelLists(data);
    engine::ReleasePool::drain();
}
BENCHMARK(BM_SurroundingTilesForRect)->Unit(benchmark::kNanosecond);

}  // namespace
