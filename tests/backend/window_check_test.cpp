// The visual check scene in a real window. Needs a display, so it runs only
// when QUARN_WINDOW_CHECK is set (scripts/check-window.sh sets it under Xvfb
// and types and clicks into the window): it waits for the keys a, A, Left
// and Space and a click at window pixel (100, 80), then a little longer for
// the focus to leave and come back, and checks what arrived.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/visual_scene.h"
#include "engine/application.h"
#include "engine/offscreen.h"
#include "engine/platform.h"
#include "engine/scene_director.h"

namespace engine {
namespace {

constexpr long kPatienceFrames = 60 * 40;  // logic steps before giving up
constexpr long kFocusFrames = 60 * 4;      // after the input, for the focus round trip

class WindowApp : public Application {
public:
    bool onLaunched() override {
        SceneDirector& director = *SceneDirector::instance();
        director.setDesignResolution(Size(visual::kWidth, visual::kHeight), ResolutionPolicy::NoBorder);
        director.runScene(visual::build(&log).scene);
        return true;
    }
    void onEnterBackground() override { ++backgrounds; }
    void onEnterForeground() override { ++foregrounds; }

    bool sawEverything() const {
        const auto count = [this](KeyCode k) { return std::count(log.pressed.begin(), log.pressed.end(), k); };
        return count(KeyCode::A) >= 2 && count(KeyCode::Left) >= 1 && count(KeyCode::Space) >= 1 &&
               !log.touchesEnded.empty();
    }

    visual::InputLog log;
    int backgrounds = 0, foregrounds = 0;
};

TEST(WindowCheck, OpensAndReactsToKeysAndClicks) {
    if (!std::getenv("QUARN_WINDOW_CHECK")) GTEST_SKIP() << "needs a display: scripts/check-window.sh";
    SceneDirector::instance()->reset();
    WindowApp app;
    PlatformOptions options;
    options.maxFrames = kPatienceFrames;
    const char* shot = std::getenv("QUARN_WINDOW_SHOT");
    if (shot) {
        // The frame option works with a window too.
        options.screenshotPath = std::string(shot) + ".frame30.png";
        options.screenshotFrame = 30;
    }
    long lastFrame = 0, inputDoneAt = 0;
    options.beforeFrame = [&](long frame) {
        lastFrame = frame;
        if (inputDoneAt == 0 && app.sawEverything()) {
            inputDoneAt = frame;
            if (shot) {
                // How the scene shows the input it got.
                OffscreenCanvas canvas;
                std::string error;
                if (!canvas.savePng(shot, error)) std::printf("window check: %s\n", error.c_str());
            }
        }
        const bool focusBack = app.backgrounds > 0 && app.foregrounds > 0;
        if (inputDoneAt > 0 && (focusBack || frame > inputDoneAt + kFocusFrames)) SceneDirector::instance()->end();
    };
    const int code = runPlatform(app, options);

    std::printf("window check: %ld frames, keys:", lastFrame);
    for (KeyCode k : app.log.pressed) std::printf(" %s", keyName(k));
    for (const Vec2& p : app.log.touchesBegan) std::printf("; touch began at (%.1f, %.1f)", p.x, p.y);
    std::printf("; background %d, foreground %d\n", app.backgrounds, app.foregrounds);

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(app.sawEverything()) << "not every key and click arrived";
    ASSERT_FALSE(app.log.touchesBegan.empty());
    // Window pixel (100, 80) of a 1136 x 640 window is design point (100, 560).
    EXPECT_NEAR(app.log.touchesBegan[0].x, 100.f, 1.f);
    EXPECT_NEAR(app.log.touchesBegan[0].y, 560.f, 1.f);
    SceneDirector::instance()->reset();
}

}  // namespace
}  // namespace engine
