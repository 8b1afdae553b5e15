// The visual check scene in a real window. Needs a display, so it runs only
// when QUARN_WINDOW_CHECK is set: scripts/check-window.sh sets it under Xvfb
// and, with xdotool, types a, A, Left and Space, clicks at window pixel
// (100, 80), moves the focus away and back, presses F12, resizes the window
// to 960 x 640 and clicks at its centre, then presses F11.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/visual_scene.h"
#include "engine/application.h"
#include "engine/offscreen.h"
#include "engine/platform.h"
#include "engine/scene_director.h"

namespace engine {
namespace {

constexpr long kPatienceFrames = 60 * 40;  // logic steps before giving up on the first input
constexpr long kRestFrames = 60 * 8;       // after it, for the rest of the script
constexpr long kFullScreenFrames = 90;     // after the resize click, for F11 to show

class WindowApp : public Application {
public:
    bool onLaunched() override {
        SceneDirector& director = *SceneDirector::instance();
        director.setDesignResolution(visual::designFor(director.frameSize()), ResolutionPolicy::NoBorder);
        director.runScene(visual::build(&log).scene);
        return true;
    }
    void onEnterBackground() override { ++backgrounds; }
    void onEnterForeground() override { ++foregrounds; }

    bool sawFirstInput() const {
        const auto count = [this](KeyCode k) { return std::count(log.pressed.begin(), log.pressed.end(), k); };
        return count(KeyCode::A) >= 2 && count(KeyCode::Left) >= 1 && count(KeyCode::Space) >= 1 &&
               !log.touchesEnded.empty();
    }
    bool resizedTo(const Size& s) const { return std::find(sizes.begin(), sizes.end(), s) != sizes.end(); }

    visual::InputLog log;
    int backgrounds = 0, foregrounds = 0;
    std::vector<Size> sizes;  // frame sizes the resize hook saw
};

TEST(WindowCheck, OpensAndReactsToKeysClicksFocusAndResizing) {
    if (!std::getenv("QUARN_WINDOW_CHECK")) GTEST_SKIP() << "needs a display: scripts/check-window.sh";
    SceneDirector::instance()->reset();
    WindowApp app;
    PlatformOptions options;
    options.maxFrames = kPatienceFrames + kRestFrames;
    const char* shot = std::getenv("QUARN_WINDOW_SHOT");
    if (shot) {
        // The frame option works with a window too.
        options.screenshotPath = std::string(shot) + ".frame30.png";
        options.screenshotFrame = 30;
    }
    options.onFrameResized = [&app](const Size& pixels) {
        app.sizes.push_back(pixels);
        SceneDirector::instance()->setDesignResolution(visual::designFor(pixels), ResolutionPolicy::NoBorder);
    };
    long lastFrame = 0, inputAt = 0, resizeClickAt = 0;
    options.beforeFrame = [&](long frame) {
        lastFrame = frame;
        if (inputAt == 0 && frame > kPatienceFrames) SceneDirector::instance()->end();
        if (inputAt == 0 && app.sawFirstInput()) {
            inputAt = frame;
            if (shot) {
                // How the scene shows the input it got.
                OffscreenCanvas canvas;
                std::string error;
                if (!canvas.savePng(shot, error)) std::printf("window check: %s\n", error.c_str());
            }
        }
        if (resizeClickAt == 0 && app.log.touchesEnded.size() >= 2) resizeClickAt = frame;
        const bool done = resizeClickAt > 0 && frame > resizeClickAt + kFullScreenFrames;
        if (inputAt > 0 && (done || frame > inputAt + kRestFrames)) SceneDirector::instance()->end();
    };
    const int code = runPlatform(app, options);

    std::printf("window check: %ld frames; keys:", lastFrame);
    for (KeyCode k : app.log.pressed) std::printf(" %s", keyName(k));
    for (const Vec2& p : app.log.touchesBegan) std::printf("; touch at (%.1f, %.1f)", p.x, p.y);
    std::printf("; background %d, foreground %d; sizes:", app.backgrounds, app.foregrounds);
    for (const Size& s : app.sizes) std::printf(" %gx%g", s.width, s.height);
    std::printf("\n");

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(app.sawFirstInput()) << "not every key and click arrived";
    ASSERT_FALSE(app.log.touchesBegan.empty());
    // Window pixel (100, 80) of a 1136 x 640 window is design point (100, 560).
    EXPECT_NEAR(app.log.touchesBegan[0].x, 100.f, 1.f);
    EXPECT_NEAR(app.log.touchesBegan[0].y, 560.f, 1.f);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_TRUE(app.resizedTo(Size(960, 640)));
    ASSERT_GE(app.log.touchesBegan.size(), 2u);
    // The centre of a 960 x 640 window shows the middle of the 1136 x 640 design.
    EXPECT_NEAR(app.log.touchesBegan[1].x, 568.f, 1.f);
    EXPECT_NEAR(app.log.touchesBegan[1].y, 320.f, 1.f);
    // F11 and F12 are the platform's: the game never sees them.
    EXPECT_EQ(std::count(app.log.pressed.begin(), app.log.pressed.end(), KeyCode::F11), 0);
    EXPECT_EQ(std::count(app.log.pressed.begin(), app.log.pressed.end(), KeyCode::F12), 0);
    SceneDirector::instance()->reset();
}

}  // namespace
}  // namespace engine
