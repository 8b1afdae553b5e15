// The game scene's frame loop. Goals: under 50 microseconds a frame on the
// shipped level with the most characters as the game plays it (so a headless
// run goes at least 300 times faster than real time), under 1 ms with 500
// active characters, growing linearly with their number; and a whole level
// played headless from its input script. Also what drawing a level's frame
// costs SDL's software renderer (the desktop's cheapest setup): at 60 frames
// a second every millisecond here is 6 % of a core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/data_stub.h"
#include "app/scripted_input.h"
#include "characters/character.h"
#include "characters/player.h"
#include "engine/headless.h"
#include "engine/offscreen.h"
#include "engine/ref.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/texture_archive.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "game/game_scene.h"
#include "game/level_playback.h"
#include "level/tile_map_layer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFirstShippedLevel = 1;
constexpr int kLastShippedLevel = 70;
constexpr float kFrameSeconds = 1.f / 60.f;
// The stress map: walkers spread over the screen, where all are active.
constexpr float kTile = 52.f;
constexpr int kStressColumns = 22;
constexpr int kStressLevel = 2;  // a plain level whose own characters are removed first
constexpr long kMostRunFrames = 60 * 200;
constexpr int kDrawWarmUpFrames = 120;  // past the level's start, the camera settled
const engine::Vec2 kHeroHover(600.f, 620.f);

DataStub* preparedData() {
    static DataStub* data = [] {
        engine::setResourceLogSink([](const std::string&) {});
        engine::FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
        for (int part = 0; part < 4; ++part) {
            engine::TextureArchiveReader::instance().setKeyPart(part, engine::buildTextureKeyPart(part));
        }
        const std::filesystem::path save = std::filesystem::temp_directory_path() / "quarn-game-bench-save";
        std::filesystem::remove_all(save);
        engine::setSaveFolderOption(save.string());
        DataStub* d = DataStub::getInstance();
        // No tutorial in the way on level 1.
        d->setTutorialShowed(true);
        return d;
    }();
    return data;
}

// The shipped level that spawns the most characters.
int busiestShippedLevel() {
    static const int level = [] {
        DataStub* data = preparedData();
        int best = kFirstShippedLevel;
        std::size_t most = 0;
        for (int n = kFirstShippedLevel; n <= kLastShippedLevel; ++n) {
            data->characters.clear();
            engine::RefPtr<TileMapLayer> layer = TileMapLayer::create(n);
            if (layer && data->characters.size() > most) {
                most = data->characters.size();
                best = n;
            }
            data->characters.clear();
            data->blocksByTile.clear();
        }
        return best;
    }();
    return level;
}

// A level's game scene running headless, with the frame loop taken out of
// the director's hands so that the benchmark can time it alone.
class RunningLevel {
public:
    explicit RunningLevel(int level) : level_(level) { start(); }

    void start() {
        driver_.reset();
        driver_ = std::make_unique<engine::HeadlessDriver>();
        LevelPlayback::forgetRunState();
        engine::Scene* root = GameScene::createScene(level_);
        engine::SceneDirector::instance()->runScene(root);
        driver_->run(1);
        scene_ = nullptr;
        for (engine::Node* child : root->children()) {
            if (auto* layer = dynamic_cast<GameScene*>(child)) scene_ = layer;
        }
        if (scene_ != nullptr) scene_->unscheduleUpdate();
        frame_ = 0;
    }

    // One frame as the game plays it: the hero runs right and jumps now and
    // then (unless play is false); the level starts again when it ends.
    // Returns the seconds the frame loop itself took.
    double frame(bool play = true) {
        DataStub& data = *DataStub::getInstance();
        if (scene_ == nullptr) return 0.0;
        if (scene_->exiting || scene_->player->isDying || data.paused) start();
        if (play) {
            data.rightPressed = true;
            if (frame_ % kJumpEveryFrames == 0) data.jumpBtnPressedCommon();
            if (frame_ % kJumpEveryFrames == kJumpHoldFrames) data.jumpHeld = false;
        }
        ++frame_;
        driver_->run(1);  // input, actions, armatures
        const Clock::time_point t0 = Clock::now();
        scene_->update(kFrameSeconds);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

    GameScene* scene() const { return scene_; }

private:
    static constexpr long kJumpEveryFrames = 45;
    static constexpr long kJumpHoldFrames = 14;

    int level_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    GameScene* scene_ = nullptr;
    long frame_ = 0;
};

void BM_FrameLoopBusiestLevel(benchmark::State& state) {
    preparedData();
    const int level = busiestShippedLevel();
    RunningLevel running(level);
    if (running.scene() == nullptr) {
        state.SkipWithError("the level does not build");
        return;
    }
    for (auto _ : state) state.SetIterationTime(running.frame());
    state.SetLabel("level " + std::to_string(level) + ", " +
                   std::to_string(DataStub::getInstance()->characters.size()) + " characters");
}
BENCHMARK(BM_FrameLoopBusiestLevel)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

// One frame of a level drawn by SDL's software renderer at the default
// window size (1136 x 640), standing (range 1 = 0) or running right and
// jumping, redrawing what changed (range 2 = 1) or the whole frame: only the
// drawing is timed.
void BM_DrawLevelFrameSoftware(benchmark::State& state) {
    preparedData();
    engine::OffscreenCanvas canvas;  // before the level: its labels lay out with the real fonts
    canvas.setDamageTracking(state.range(2) != 0);
    RunningLevel running(static_cast<int>(state.range(0)));
    if (running.scene() == nullptr) {
        state.SkipWithError("the level does not build");
        return;
    }
    const bool walking = state.range(1) != 0;
    for (int i = 0; i < kDrawWarmUpFrames; ++i) running.frame(walking);
    std::string error;
    double redrawn = 0.0;
    for (auto _ : state) {
        running.frame(walking);
        const Clock::time_point t0 = Clock::now();
        if (!canvas.draw(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        redrawn += canvas.lastFrameStats().damagedShare();
    }
    const engine::DrawStats stats = canvas.lastFrameStats();
    state.counters["calls"] = static_cast<double>(stats.drawCalls);
    state.counters["blended"] = stats.blendedScreens();
    state.counters["redrawn"] = redrawn / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_DrawLevelFrameSoftware)
    ->ArgNames({"level", "walking", "damage"})
    ->Args({2, 0, 0})
    ->Args({2, 0, 1})
    ->Args({2, 1, 0})
    ->Args({2, 1, 1})
    ->Args({5, 1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

// N walkers on screen, all active, with the hero among them.
void BM_FrameLoopActiveCharacters(benchmark::State& state) {
    DataStub* data = preparedData();
    const int count = static_cast<int>(state.range(0));
    RunningLevel running(kStressLevel);
    GameScene* scene = running.scene();
    if (scene == nullptr) {
        state.SkipWithError("the level does not build");
        return;
    }
    for (Character* c : data->characters) c->toRemove = true;
    running.frame();
    for (int i = 0; i < count; ++i) {
        const float x = kTile * static_cast<float>(3 + i % kStressColumns);
        const float y = kTile * static_cast<float>(2 + (i / kStressColumns) % 8);
        data->tileMapLayer->createSpAtPos(SpriteType::Normal1, engine::Vec2(x, y), engine::Vec2(), engine::Vec2());
    }
    // The hero hovers above them, out of reach, so the level goes on.
    for (auto _ : state) {
        scene->player->setPosition(kHeroHover);
        state.SetIterationTime(running.frame(false));
    }
    int active = 0;
    for (Character* c : data->characters) active += c->isActive ? 1 : 0;
    state.counters["active"] = active;
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrameLoopActiveCharacters)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    // Short enough that the walkers, at 1 point a frame, stay in the window.
    ->Iterations(500)
    ->Complexity(benchmark::oN);

// Level 1 from the start to its gate, played by its recorded route, as a
// headless run plays it (the pre-level screen included).
void BM_WholeLevelHeadless(benchmark::State& state) {
    preparedData();
    const std::string path = std::string(QUARN_SOURCE_DIR) + "/tests/routes/levels/1.txt";
    long frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SettingsStore::closeShared();
        const std::filesystem::path save = std::filesystem::temp_directory_path() / "quarn-game-bench-run";
        std::filesystem::remove_all(save);
        engine::setSaveFolderOption(save.string());
        ScriptedInput script;
        std::string error;
        if (!script.load(path, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        LevelPlayback playback(kFirstShippedLevel);
        const RunSummary summary = playback.run(script, kMostRunFrames);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        frames = summary.frames;
        benchmark::DoNotOptimize(summary.playerPosition);
        if (summary.outcome != "FirstCompleted") {
            state.SkipWithError(("the script did not reach the gate: " + summary.outcome).c_str());
            return;
        }
    }
    const double framesPlayed = static_cast<double>(frames) * static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["us_per_frame"] = 1e6 * seconds / framesPlayed;
    state.counters["x_real_time"] = framesPlayed * kFrameSeconds / seconds;
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
