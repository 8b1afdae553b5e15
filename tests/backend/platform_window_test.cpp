// runPlatform with a window on SDL's dummy video driver (no display needed)
// and an audio driver that does not exist: the windowed loop paces steps at
// 60 a second and the silent audio engine takes over.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/application.h"
#include "engine/color_layer.h"
#include "engine/platform.h"
#include "engine/resources/audio_engine.h"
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

TEST(PlatformWindow, DummyWindowRunsAtSixtyStepsASecondWithoutSound) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SceneDirector::instance()->reset();
    PlainApp app;
    PlatformOptions options;
    options.windowWidth = 640;
    options.windowHeight = 360;
    options.maxFrames = 30;
    // One file per process: several test runs may share the temporary folder.
    options.screenshotPath = ::testing::TempDir() + "quarn_dummy_window_" + std::to_string(getpid()) + ".png";
    options.screenshotFrame = 10;
    std::remove(options.screenshotPath.c_str());
    bool silent = true;
    options.beforeFrame = [&](long) { silent = silent && dynamic_cast<SilentAudioEngine*>(&AudioEngine::instance()); };

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runPlatform(app, options), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(app.launchedFrameSize, Size(640, 360));
    EXPECT_EQ(SceneDirector::instance()->frameNumber(), 30u);
    EXPECT_TRUE(silent) << "no audio device: the silent engine plays";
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

}  // namespace
}  // namespace engine
