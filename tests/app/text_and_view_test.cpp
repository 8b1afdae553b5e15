/*
 * Pins down the exact output of three small helpers: values turned into text, the visible part of
 * the design area, and the JSON line that sums up a run. The visible area is derived from state
 * held by the shared director, so those tests set the frame size, apply the design resolution and
 * only then read the rectangle. They reset the director before and after, so that no window size
 * leaks into another test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "app/patch_to_string.h"
#include "app/run_summary.h"
#include "app/visible_rect.h"
#include "app/design_resolution.h"
#include "app/quarn_application.h"
#include "engine/scene_director.h"

namespace {

// A default stream keeps six significant digits, so 383.0588 becomes 383.059 and 12345678 switches
// to exponent form. Enumerators come out as their number, which means reordering StageType would
// change the text.
TEST(PatchToString, WritesAsADefaultStreamDoes) {
    EXPECT_EQ(patch::to_string(0), "0");
    EXPECT_EQ(patch::to_string(-42), "-42");
    EXPECT_EQ(patch::to_string(70), "70");
    EXPECT_EQ(patch::to_string(0.5f), "0.5");
    EXPECT_EQ(patch::to_string(3.0f), "3");
    EXPECT_EQ(patch::to_string(383.0588f), "383.059");
    EXPECT_EQ(patch::to_string(12345678.f), "1.23457e+07");
    EXPECT_EQ(patch::to_string("levels/"), "levels/");
    EXPECT_EQ(patch::to_string(StageType::FirstCompleted), "0");
    EXPECT_EQ(patch::to_string(StageType::Failed), "3");
}

TEST(VisibleRect, NinePointsOfTheVisibleArea) {
    engine::SceneDirector* director = engine::SceneDirector::instance();
    director->reset();
    director->setFrameSize(engine::Size(960, 640));
    applyDesignResolution(engine::Size(960, 640));  // visible (88, 0) 960 x 640

    EXPECT_EQ(VisibleRect::getVisibleRect(), engine::Rect(88, 0, 960, 640));
    // The origin is not zero, so each point must add it: the right edge is 88 + 960 = 1048 and the
    // middle is 88 + 960 / 2 = 568. A helper using the size alone would fail here.
    EXPECT_EQ(VisibleRect::left(), engine::Vec2(88, 320));
    EXPECT_EQ(VisibleRect::right(), engine::Vec2(1048, 320));
    EXPECT_EQ(VisibleRect::top(), engine::Vec2(568, 640));
    EXPECT_EQ(VisibleRect::bottom(), engine::Vec2(568, 0));
    EXPECT_EQ(VisibleRect::center(), engine::Vec2(568, 320));
    EXPECT_EQ(VisibleRect::leftTop(), engine::Vec2(88, 640));
    EXPECT_EQ(VisibleRect::rightTop(), engine::Vec2(1048, 640));
    EXPECT_EQ(VisibleRect::leftBottom(), engine::Vec2(88, 0));
    EXPECT_EQ(VisibleRect::rightBottom(), engine::Vec2(1048, 0));
    director->reset();
}

// A resized window (or full screen) changes the visible area; every screen
// built afterwards must be laid out for the new shape.
TEST(VisibleRect, FollowsTheWindowWhenItIsResized) {
    const struct {
        engine::Size window;
        engine::Rect visible;
    } shapes[] = {
        {{1136, 640}, {0, 0, 1136, 640}},
        {{1024, 768}, {88, 0, 960, 720}},
        {{960, 640}, {88, 0, 960, 640}},
        {{2272, 1280}, {0, 0, 1136, 640}},
    };
    engine::SceneDirector* director = engine::SceneDirector::instance();
    director->reset();
    // There is no reset between shapes, so each one is a resize of the window before it. For 1024
    // x 768 the scale is 768 / 720, and 1024 divided by that gives the visible width of 960.
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.window.width << " x " << s.window.height);
        director->setFrameSize(s.window);
        applyDesignResolution(s.window);
        const engine::Rect r = VisibleRect::getVisibleRect();
        constexpr float kSlack = 0.01f;  // points; the scale is a float division
        EXPECT_NEAR(r.minX(), s.visible.minX(), kSlack);
        EXPECT_NEAR(r.minY(), s.visible.minY(), kSlack);
        EXPECT_NEAR(r.size.width, s.visible.size.width, kSlack);
        EXPECT_NEAR(r.size.height, s.visible.size.height, kSlack);
    }
    director->reset();
}

// Outcome, screen and assist are left unset, so the expected text also fixes their defaults. The
// comparison is exact, so key order and number format count too.
TEST(RunSummary, OneJsonLine) {
    RunSummary s;
    s.level = 3;
    s.frames = 600;
    s.playerPosition = engine::Vec2(1234.5f, 104);
    s.blood = 2;
    s.coins = 17;
    s.bullets = 3;
    s.gems = 10;
    EXPECT_EQ(runSummaryJson(s),
              "{\"level\":3,\"frames\":600,\"x\":1234.5,\"y\":104,\"blood\":2,\"coins\":17,\"bullets\":3,"
              "\"gems\":10,\"outcome\":\"none\",\"screen\":\"none\",\"assist\":false}");
    s.outcome = "TimeUp";
    // JSON has no way to write infinity, so a position that is not finite must become null to keep
    // the line parseable.
    s.playerPosition.x = std::numeric_limits<float>::infinity();
    const std::string json = runSummaryJson(s);
    EXPECT_NE(json.find("\"x\":null"), std::string::npos);
    EXPECT_NE(json.find("\"outcome\":\"TimeUp\""), std::string::npos);
}

}  // namespace
