// quarn-soak: plays levels headless in this process for a long time with
// random button input (seeded) and checks that long play neither leaks nor
// grows. Each level is played for a number of frames: the player dies, takes
// or declines the revive offer, wins now and then and retries from the result
// panel; then it leaves for the level select through the pause overlay or the
// result panel, and the next level starts from there.
//
// Checks, each failing the run with a message:
//  - every new attempt at a level starts with as many live engine objects
//    (outside the picture and frame caches) as the level's first attempt
//    with the same gems left to take (and the tutorial shown or not);
//  - after every level, once the level select has been left for an empty
//    scene and the level's lists are emptied (as the next level would), as
//    many live objects are left as after the first level;
//  - the heap bytes then in use do not grow from level to level once the
//    caches have seen every decoration theme, and over the second half of a
//    long run they stay all but flat.
//
// Usage: quarn-soak [--levels A-B] [--frames N] [--seed S] [--data DIR]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/data_stub.h"
#include "app/quarn_application.h"
#include "characters/broken_brick.h"
#include "characters/character.h"
#include "engine/headless.h"
#include "engine/ref.h"
#include "engine/resources/file_access.h"
#include "engine/resources/settings_store.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "game/game_scene.h"
#include "game/tutorial_layer.h"
#include "level/sp_info.h"
#include "random_player.h"
#include "screens/level_select_scene.h"
#include "screens/pre_scene.h"
#include "screens/scene_fade.h"
#include "soak_probe.h"

namespace {

constexpr int kLevelCount = 70;
constexpr long kLongestWayOut = 60 * 60;     // frames to reach the level select before giving up
constexpr int kThemeCount = 5;               // decoration themes, cached as levels meet them
constexpr std::size_t kHeapSlack = 2u << 20;  // bytes the heap may stand above its size once warm
// Over the second half of a long run (at least kTrendLevels levels) the heap
// may grow by this much in all: a record kept of every request grows faster.
constexpr int kTrendLevels = 20;
constexpr std::size_t kSecondHalfGrowth = 256u << 10;  // bytes
const engine::Size kWindowPixels(1136.f, 640.f);

struct Options {
    int firstLevel = 1;
    int lastLevel = kLevelCount;
    long frames = 36000;
    unsigned long long seed = 1;
    std::string dataDir = QUARN_RES_DIR;
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr) return false;
        ++i;
        if (arg == "--levels") {
            if (std::sscanf(value, "%d-%d", &o.firstLevel, &o.lastLevel) != 2) return false;
        } else if (arg == "--frames") {
            o.frames = std::atol(value);
        } else if (arg == "--seed") {
            o.seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--data") {
            o.dataDir = value;
        } else {
            return false;
        }
    }
    return o.firstLevel >= 1 && o.lastLevel <= kLevelCount && o.firstLevel <= o.lastLevel && o.frames > 0;
}

template <class T>
T* layerOf(engine::Scene* scene) {
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->children()) {
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

class SoakRun {
public:
    explicit SoakRun(const Options& options) : options_(options), player_(options.seed) {}

    bool run();

private:
    // Steps one frame with the player's input and checks a scene that has
    // just taken over; false once a check failed.
    bool step();
    bool checkNewScene(engine::Scene* scene);
    bool checkAttempt(const GameScene& game);
    // Leaves the level select for an empty scene, lets go of the level's
    // lists and checks what is left.
    bool checkBetweenLevels();
    bool leaveLevel(int level);
    bool fail(const std::string& message);

    const Options& options_;
    RandomPlayer player_;
    engine::HeadlessDriver driver_{kWindowPixels};
    engine::Scene* lastScene_ = nullptr;
    bool sceneChecked_ = true;
    int level_ = 0;
    long totalFrames_ = 0;
    long attempts_ = 0;
    // (level, gems taken, tutorial shown) -> live objects at the first such attempt
    std::map<std::tuple<int, int, bool>, long> attemptBaseline_;
    long betweenLevelsObjects_ = -1;
    std::vector<std::size_t> betweenLevelsHeap_;
    bool failed_ = false;
};

bool SoakRun::fail(const std::string& message) {
    std::fprintf(stderr, "quarn-soak: level %d, frame %ld: %s\n", level_, totalFrames_, message.c_str());
    failed_ = true;
    return false;
}

bool SoakRun::step() {
    player_.act(driver_);
    driver_.run(1);
    ++totalFrames_;
    engine::SceneDirector* director = engine::SceneDirector::instance();
    engine::Scene* scene = director->runningScene();
    if (scene != lastScene_) {
        lastScene_ = scene;
        sceneChecked_ = false;
    }
    // The scene that went is released at the end of the frame the fade ends in.
    if (!sceneChecked_ && !director->isFading()) {
        sceneChecked_ = true;
        return checkNewScene(scene);
    }
    return !failed_;
}

bool SoakRun::checkNewScene(engine::Scene* scene) {
    if (const GameScene* game = layerOf<GameScene>(scene)) return checkAttempt(*game);
    return !failed_;
}

bool SoakRun::checkAttempt(const GameScene& game) {
    if (game.level != level_) return !failed_;  // the live level 0 behind a menu
    const DataStub& data = *DataStub::getInstance();
    ++attempts_;
    const int gemsTaken = data.gemPicked[0] + data.gemPicked[1] + data.gemPicked[2];
    bool tutorial = false;
    for (engine::Node* child : game.children()) tutorial = tutorial || dynamic_cast<TutorialLayer*>(child) != nullptr;
    const long live = takeSoakSample().liveObjects;
    const auto key = std::make_tuple(level_, gemsTaken, tutorial);
    const auto found = attemptBaseline_.find(key);
    if (found == attemptBaseline_.end()) {
        attemptBaseline_[key] = live;
        return true;
    }
    if (live != found->second) {
        return fail("attempt " + std::to_string(attempts_) + " starts with " + std::to_string(live) +
                    " live objects, the first attempt with " + std::to_string(gemsTaken) + " gems taken had " +
                    std::to_string(found->second));
    }
    return true;
}

bool SoakRun::checkBetweenLevels() {
    engine::RefPtr<engine::Scene> empty(engine::Scene::create());
    fadeToScene(empty.get());
    engine::SceneDirector* director = engine::SceneDirector::instance();
    for (long i = 0; i < kLongestWayOut; ++i) {
        if (!step()) return false;
        if (director->runningScene() == empty.get() && sceneChecked_) break;
    }
    empty.reset();
    // What a new game scene does first; done here so that what is left is
    // what outlives every level.
    DataStub::getInstance()->clearLevelObjects();
    engine::ReleasePool::drain();
    const SoakSample sample = takeSoakSample();
    if (betweenLevelsObjects_ < 0) betweenLevelsObjects_ = sample.liveObjects;
    if (sample.liveObjects != betweenLevelsObjects_) {
        return fail(std::to_string(sample.liveObjects) + " live objects outlive the level, " +
                    std::to_string(betweenLevelsObjects_) + " outlived the first");
    }
    betweenLevelsHeap_.push_back(sample.heapBytes);
    // Every theme's decorations have been cached once kThemeCount levels ran.
    if (betweenLevelsHeap_.size() > static_cast<std::size_t>(kThemeCount)) {
        const std::size_t warm = betweenLevelsHeap_[kThemeCount - 1];
        if (sample.heapBytes > warm + kHeapSlack) {
            return fail("heap in use between levels grew from " + std::to_string(warm) + " to " +
                        std::to_string(sample.heapBytes) + " bytes");
        }
    }
    std::printf("level %2d: %ld frames so far, %ld attempts, %ld live objects and %zu heap bytes outlive it\n",
                level_, totalFrames_, attempts_, sample.liveObjects, sample.heapBytes);
    std::fflush(stdout);
    return true;
}

bool SoakRun::leaveLevel(int level) {
    player_.setLeaving(true);
    for (long i = 0; i < kLongestWayOut; ++i) {
        if (!step()) return false;
        engine::SceneDirector* director = engine::SceneDirector::instance();
        if (sceneChecked_ && !director->isFading() && layerOf<LevelSelectScene>(director->runningScene())) {
            player_.setLeaving(false);
            return checkBetweenLevels();
        }
    }
    return fail("level " + std::to_string(level) + " did not lead back to the level select");
}

bool SoakRun::run() {
    QuarnApplication* app = QuarnApplication::install(std::make_unique<QuarnApplication>(options_.firstLevel));
    app->onLaunched();
    for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) {
        level_ = level;
        if (level != options_.firstLevel) fadeToScene(PreScene::createScene(level));
        const long start = totalFrames_;
        while (totalFrames_ - start < options_.frames) {
            if (!step()) return false;
        }
        if (!leaveLevel(level)) return false;
    }
    const std::size_t levels = betweenLevelsHeap_.size();
    if (levels >= static_cast<std::size_t>(kTrendLevels)) {
        const std::size_t middle = betweenLevelsHeap_[levels / 2 - 1];
        if (betweenLevelsHeap_.back() > middle + kSecondHalfGrowth) {
            return fail("heap in use between levels grew from " + std::to_string(middle) + " to " +
                        std::to_string(betweenLevelsHeap_.back()) + " bytes over the second half of the run");
        }
    }
    std::printf("soak: levels %d-%d, %ld frames, %ld attempts, %ld revives asked, %ld offers declined, "
                "%ld retries, peak resident memory %ld KiB\n",
                options_.firstLevel, options_.lastLevel, totalFrames_, attempts_, player_.revivesAsked(),
                player_.offersDeclined(), player_.retries(), peakResidentKilobytes());
    return !failed_;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: quarn-soak [--levels A-B] [--frames N] [--seed S] [--data DIR]\n");
        return 2;
    }
    // Videos close on their own after the reward, so revives need no taps on the card.
    setenv("QUARN_ADS_PROFILE", "watches-to-end", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "quarn-soak-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("quarn-soak: save folder");
        return 1;
    }
    engine::setSaveFolderOption(folder);
    engine::FileAccess::instance().setResourceRoot(options.dataDir);

    bool ok = false;
    {
        SoakRun run(options);
        ok = run.run();
    }
    engine::SettingsStore::closeShared();
    QuarnApplication::install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return ok ? 0 : 1;
}
