// runPlatform with a window on SDL's dummy video driver (no display needed)
// and an audio driver that does not exist: the windowed loop paces steps at
// 60 a second and the silent audio engine takes over.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <filesystem>

#include <SDL.h>
#include <unistd.h>

#include "engine/application.h"
#include "engine/color_layer.h"
#include "engine/platform.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/late_audio_engine.h"
#include "engine/resources/settings_store.h"
#include "engine/scene.h"
#include "engine/scene_director.h"

namespace engine {
namespace {

class PlainApp : public Application {
public:
    bool onLaunched() override {
        launchedFrameSize = SceneDirector::instance()->frameSize();
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Color4{200, 30, 30, 255}));
        SceneDirector::instance()->runScene(scene);
        return true;
    }
    Size launchedFrameSize;
};

// A window on the dummy video driver and no audio device, for `frames` steps.
PlatformOptions dummyWindow(int width, int height, long frames) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SceneDirector::instance()->reset();
    PlatformOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.maxFrames = frames;
    return options;
}

TEST(PlatformWindow, DummyWindowRunsAtSixtyStepsASecondWithoutSound) {
    PlatformOptions options = dummyWindow(640, 360, 30);
    PlainApp app;
    // One file per process: several test runs may share the temporary folder.
    options.screenshotPath = ::testing::TempDir() + "quarn_dummy_window_" + std::to_string(getpid()) + ".png";
    options.screenshotFrame = 10;
    std::remove(options.screenshotPath.c_str());
    // The sound opens once the first frame is shown; a stand-in waits until then.
    bool silent = true;
    uint64_t standInFrames = 0;
    options.beforeFrame = [&](long) {
        if (dynamic_cast<LateAudioEngine*>(&AudioEngine::instance())) {
            ++standInFrames;
            silent = silent && standInFrames == SceneDirector::instance()->frameNumber() + 1;
        } else {
            silent = silent && dynamic_cast<SilentAudioEngine*>(&AudioEngine::instance());
        }
    };

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runPlatform(app, options), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(app.launchedFrameSize, Size(640, 360));
    EXPECT_EQ(SceneDirector::instance()->frameNumber(), 30u);
    EXPECT_TRUE(silent) << "no audio device: the silent engine plays";
    EXPECT_LE(standInFrames, 1u) << "the sound opens after the first frame is shown";
    // Paced, not as fast as possible: 30 steps cannot take much less than half a second.
    EXPECT_GT(seconds, 0.9 * 30.0 / 60.0);
    std::FILE* shot = std::fopen(options.screenshotPath.c_str(), "rb");
    EXPECT_NE(shot, nullptr) << "the screenshot option works with a window";
    if (shot) std::fclose(shot);
    std::remove(options.screenshotPath.c_str());
    SceneDirector::instance()->reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}

// F12's picture goes beside the settings in use, not into the default data
// folder, when "--save-dir" names another folder.
TEST(PlatformWindow, F12SavesItsPictureInTheSaveFolderInUse) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::path(::testing::TempDir()) / ("quarn_f12_" + std::to_string(getpid()));
    fs::remove_all(scratch);
    const fs::path saveDir = scratch / "save";
    const fs::path dataHome = scratch / "data-home";
    fs::create_directories(dataHome);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    SettingsStore::closeShared();
    setSaveFolderOption(saveDir.string());
    PlatformOptions options = dummyWindow(320, 180, 12);
    PlainApp app;
    options.beforeFrame = [](long frame) {
        if (frame != 5) return;
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = SDLK_F12;
        press.key.keysym.scancode = SDL_SCANCODE_F12;
        SDL_PushEvent(&press);
    };
    EXPECT_EQ(runPlatform(app, options), 0);

    auto pictures = [](const fs::path& folder) {
        int n = 0;
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
            n += entry.path().extension() == ".png" ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(pictures(saveDir), 1);
    EXPECT_EQ(pictures(dataHome), 0);
    SceneDirector::instance()->reset();
    SettingsStore::closeShared();
    setSaveFolderOption("");
    unsetenv("XDG_DATA_HOME");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace engine
