// runPlatform without a window: launch, frame counting, scripted input,
// screenshots and exit codes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/color_layer.h"
#include "engine/events.h"
#include "engine/platform.h"
#include "engine/resources/audio_engine.h"
#include "engine/scene.h"
#include "engine/scene_director.h"

namespace engine {
namespace {

// The scene it builds counts updates and notes key presses in the app's own fields, so a test can
// read them after runPlatform returns. Both callbacks capture this, so they may run only while the
// app is alive.
class CountingApp : public Application {
public:
    bool onLaunched() override {
        SceneDirector& director = *SceneDirector::instance();
        // Read during launch, so the size test also shows that the window options reach the
        // director before onLaunched is called.
        launchedFrameSize = director.frameSize();
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Color4{10, 20, 30, 255}));
        KeyListener* keys = KeyListener::create();
        keys->onPressed = [this](KeyCode code) {
            // While input is delivered, frameNumber() still counts finished frames, so the frame
            // in progress is one more: a press in frame 3 reads 2 and is stored as 3.
            keysAt.emplace_back(static_cast<long>(SceneDirector::instance()->frameNumber()) + 1, code);
        };
        director.inputDispatcher().addListenerWithSceneGraphPriority(keys, scene);
        scene->schedule([this](float) {
            ++updates;
            // The equality makes this fire on one update only, the one that reaches endAfter. With
            // 0 the game never ends itself.
            if (endAfter > 0 && updates == endAfter) SceneDirector::instance()->end();
        }, "count");
        director.runScene(scene);
        return launch;
    }

    bool launch = true;
    int endAfter = 0;  // updates, then the game ends
    int updates = 0;
    Size launchedFrameSize;
    std::vector<std::pair<long, KeyCode>> keysAt;  // frame, key
};

class PlatformHeadless : public ::testing::Test {
protected:
    // The director is shared by the whole process; without a reset, the frame number and ended
    // state of one test would reach the next.
    void SetUp() override { SceneDirector::instance()->reset(); }
    void TearDown() override { SceneDirector::instance()->reset(); }
    // A negative count sets no limit, so a test passing -1 needs the game's end or the screenshot
    // to stop the run.
    PlatformOptions headless(long frames) {
        PlatformOptions o;
        o.headless = true;
        o.maxFrames = frames;
        return o;
    }
};

TEST_F(PlatformHeadless, RunsTheAskedFramesWithScriptedInput) {
    CountingApp app;
    PlatformOptions options = headless(10);
    options.windowWidth = 1024;
    options.windowHeight = 768;
    std::vector<long> hookFrames;
    options.beforeFrame = [&](long frame) {
        hookFrames.push_back(frame);
        if (frame == 3) SceneDirector::instance()->queueKey(KeyCode::Space, true);
    };
    EXPECT_EQ(runPlatform(app, options), 0);
    EXPECT_EQ(app.launchedFrameSize, Size(1024, 768));
    EXPECT_EQ(SceneDirector::instance()->frameNumber(), 10u);
    ASSERT_EQ(hookFrames.size(), 10u);
    // Frames are numbered from 1: index 0 holds frame 1 and index 9 holds frame 10.
    for (std::size_t i = 0; i < hookFrames.size(); ++i) EXPECT_EQ(hookFrames[i], static_cast<long>(i) + 1);
    // Queued before frame 3's input step, delivered in frame 3.
    ASSERT_EQ(app.keysAt.size(), 1u);
    EXPECT_EQ(app.keysAt[0].first, 3);
    EXPECT_EQ(app.keysAt[0].second, KeyCode::Space);
}

TEST_F(PlatformHeadless, EndsWhenTheGameEnds) {
    CountingApp app;
    app.endAfter = 7;
    EXPECT_EQ(runPlatform(app, headless(-1)), 0);
    EXPECT_EQ(app.updates, 7);
    EXPECT_TRUE(SceneDirector::instance()->isEnded());
}

TEST_F(PlatformHeadless, AFailedLaunchIsExitCodeOne) {
    CountingApp app;
    app.launch = false;
    EXPECT_EQ(runPlatform(app, headless(5)), 1);
    // onLaunched has already handed its scene to the director when it returns false, so zero
    // updates shows that no frame was stepped afterwards.
    EXPECT_EQ(app.updates, 0);
}

TEST_F(PlatformHeadless, ScreenshotRunStopsOnceTheFrameIsWritten) {
    CountingApp app;
    PlatformOptions options = headless(-1);
    options.screenshotPath = ::testing::TempDir() + "quarn_platform_shot.png";
    options.screenshotFrame = 4;
    // A picture left by an earlier run would satisfy the fopen check below even if this run wrote
    // nothing.
    std::remove(options.screenshotPath.c_str());
    EXPECT_EQ(runPlatform(app, options), 0);
    EXPECT_EQ(SceneDirector::instance()->frameNumber(), 4u);
    std::FILE* written = std::fopen(options.screenshotPath.c_str(), "rb");
    EXPECT_NE(written, nullptr);
    if (written) std::fclose(written);
}

TEST_F(PlatformHeadless, ScreenshotProblemsAreExitCodeTwo) {
    struct Case {
        const char* what;
        std::string path;
        long frame, maxFrames;
    };
    // The first run stops at its limit of 5, before frame 20 is due. The second reaches frame 2,
    // but the file cannot be written.
    const Case cases[] = {
        {"frame never reached", ::testing::TempDir() + "quarn_never.png", 20, 5},
        {"unwritable folder", "/no/such/folder/shot.png", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp covers only the first case; the second also has to start counting frames from
        // zero.
        SceneDirector::instance()->reset();
        CountingApp app;
        PlatformOptions options = headless(c.maxFrames);
        options.screenshotPath = c.path;
        options.screenshotFrame = c.frame;
        EXPECT_EQ(runPlatform(app, options), 2);
    }
}

TEST_F(PlatformHeadless, HeadlessAndMutedRunsUseTheSilentAudioEngine) {
    CountingApp app;
    PlatformOptions options = headless(1);
    options.beforeFrame = [](long) {
        // A pointer cast yields null for another engine type instead of throwing, and the hook
        // makes the check while the run is in progress.
        EXPECT_NE(dynamic_cast<SilentAudioEngine*>(&AudioEngine::instance()), nullptr);
    };
    EXPECT_EQ(runPlatform(app, options), 0);
}

}  // namespace
}  // namespace engine
