// Pointer positions through the inverse of the design-resolution transform,
// cropped (no border) and letterboxed (show all), without a display.

#include <gtest/gtest.h>

#include <cmath>

#include "backend/visual_scene.h"
#include "engine/headless.h"
#include "engine/scene_director.h"
#include "engine/window_mapping.h"

namespace engine {
namespace {

void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST(WindowMapping, CroppedWindowsMapTheirEdgesToTheVisibleArea) {
    struct Case {
        Size window;       // pixels = window units
        Size design;       // from the game's rule
        Rect visible;      // design points on screen
    };
    const Case cases[] = {
        {{960, 640}, {1136, 640}, {88, 0, 960, 640}},        // 3:2: the sides are cropped
        {{1024, 768}, {1136, 720}, {88, 0, 960, 720}},       // 4:3: 80 points taller
        {{1136, 640}, {1136, 640}, {0, 0, 1136, 640}},       // the design shape
        {{1920, 1080}, {1136, 640}, {0, 0.5f, 1136, 639}},   // 16:9: a little height cropped
        {{2000, 1000}, {1136, 640}, {0, 36, 1136, 568}},     // 2:1: more height cropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        HeadlessDriver driver(c.window);
        SceneDirector& director = *SceneDirector::instance();
        const Size design = visual::designFor(c.window);
        EXPECT_EQ(design, c.design);
        director.setDesignResolution(design, ResolutionPolicy::NoBorder);

        const Size units = c.window;
        const Rect& v = c.visible;
        expectNear(windowPointToDesign(director, Vec2(0, 0), units), Vec2(v.minX(), v.maxY()), "top-left");
        expectNear(windowPointToDesign(director, Vec2(units.width, units.height), units), Vec2(v.maxX(), v.minY()),
                   "bottom-right");
        expectNear(windowPointToDesign(director, Vec2(units.width / 2, units.height / 2), units),
                   Vec2(design.width / 2, design.height / 2), "centre");
        expectNear(windowFractionToDesign(director, Vec2(0.25f, 0.75f)),
                   Vec2(v.minX() + 0.25f * v.size.width, v.minY() + 0.25f * v.size.height), "finger");
        // What is drawn at a design point is under the pointer at that point.
        const Vec2 point(500, 300);
        expectNear(windowPointToDesign(director, director.designToWindow(point), units), point, "round trip");
    }
}

TEST(WindowMapping, LetterboxedWindowPutsTheBarsOutsideTheDesign) {
    HeadlessDriver driver(Size(1136, 1136));
    SceneDirector& director = *SceneDirector::instance();
    director.setDesignResolution(Size(1136, 640), ResolutionPolicy::ShowAll);
    const Size units(1136, 1136);
    // Bars of 248 pixels above and below the 640-pixel picture.
    expectNear(windowPointToDesign(director, Vec2(0, 248), units), Vec2(0, 640), "picture top-left");
    expectNear(windowPointToDesign(director, Vec2(1136, 888), units), Vec2(1136, 0), "picture bottom-right");
    EXPECT_GT(windowPointToDesign(director, Vec2(568, 100), units).y, 640.f) << "top bar";
    EXPECT_LT(windowPointToDesign(director, Vec2(568, 1000), units).y, 0.f) << "bottom bar";
}

TEST(WindowMapping, HighDensityWindowsScaleUnitsToPixels) {
    // The window reports 568 x 320 units over a drawable of 1136 x 640 pixels.
    HeadlessDriver driver(Size(1136, 640));
    SceneDirector& director = *SceneDirector::instance();
    director.setDesignResolution(Size(1136, 640), ResolutionPolicy::NoBorder);
    const Size units(568, 320);
    expectNear(windowPointToDesign(director, Vec2(284, 160), units), Vec2(568, 320), "centre");
    expectNear(windowPointToDesign(director, Vec2(0, 0), units), Vec2(0, 640), "top-left");
    expectNear(windowPointToDesign(director, Vec2(568, 320), units), Vec2(1136, 0), "bottom-right");
}

}  // namespace
}  // namespace engine
