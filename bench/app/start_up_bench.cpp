// Start-up cost with the shipped content: from launch to the first frame
// stepped (goal: under 300 ms), and the sheet and armature loading it holds.

#include <benchmark/benchmark.h>

#include <string>

#include "app/quarn_application.h"
#include "app/start_up_content.h"
#include "engine/headless.h"
#include "engine/ref.h"
#include "engine/resources/armature.h"
#include "engine/resources/file_access.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/texture_archive.h"

namespace {

int g_warnings = 0;

void useShippedContent() {
    engine::setResourceLogSink([](const std::string&) { ++g_warnings; });
    engine::FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
    engine::setSaveFolderOption("/tmp/quarn-bench-app-save");
    engine::PictureCache::install();
    engine::SpriteSheetCache::install();
}

// The whole launch once, as the game does it: DataStub is built a single
// time per process, so this is measured on one iteration.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    useShippedContent();
    for (auto _ : state) {
        engine::HeadlessDriver driver(engine::Size(1136, 640));
        QuarnApplication app(1);
        app.onLaunched();
        driver.run(1);
    }
    state.counters["warnings"] = g_warnings;
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The part of the launch that reads files, from cold caches each time.
void BM_LoadStartUpContent(benchmark::State& state) {
    useShippedContent();
    for (int part = 0; part < 4; ++part) {
        engine::TextureArchiveReader::instance().setKeyPart(part, engine::buildTextureKeyPart(part));
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::ArmatureLibrary::instance().clear();
        engine::SpriteSheetCache::instance().clear();
        engine::PictureCache::instance().clear();
        engine::ReleasePool::drain();
        state.ResumeTiming();
        loadStartUpSheets(engine::SpriteSheetCache::instance());
        declareStartUpArmatures();
        engine::ArmatureLibrary::instance().registerDeclared();
    }
    state.counters["frames"] = static_cast<double>(engine::SpriteSheetCache::instance().frameCount());
}
BENCHMARK(BM_LoadStartUpContent)->Unit(benchmark::kMillisecond);

}  // namespace
