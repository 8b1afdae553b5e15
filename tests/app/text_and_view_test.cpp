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

// VisibleRect keeps the first non-empty area it reads for the life of the
// process, and launching the game (other tests) reads it, so the checks run in
// a process of their own that starts with nothing read (a fresh run of this
// test alone, not a fork).
TEST(VisibleRect, NinePointsOfTheVisibleArea) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine::SceneDirector* director = engine::SceneDirector::instance();
            director->reset();
            director->setFrameSize(engine::Size(960, 640));
            applyDesignResolution(engine::Size(960, 640));  // visible (88, 0) 960 x 640

            const bool all = VisibleRect::getVisibleRect() == engine::Rect(88, 0, 960, 640) &&
                             VisibleRect::left() == engine::Vec2(88, 320) &&
                             VisibleRect::right() == engine::Vec2(1048, 320) &&
                             VisibleRect::top() == engine::Vec2(568, 640) &&
                             VisibleRect::bottom() == engine::Vec2(568, 0) &&
                             VisibleRect::center() == engine::Vec2(568, 320) &&
                             VisibleRect::leftTop() == engine::Vec2(88, 640) &&
                             VisibleRect::rightTop() == engine::Vec2(1048, 640) &&
                             VisibleRect::leftBottom() == engine::Vec2(88, 0) &&
                             VisibleRect::rightBottom() == engine::Vec2(1048, 0);
            std::_Exit(all ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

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
              "\"gems\":10,\"outcome\":\"none\"}");
    s.outcome = "TimeUp";
    s.playerPosition.x = std::numeric_limits<float>::infinity();
    const std::string json = runSummaryJson(s);
    EXPECT_NE(json.find("\"x\":null"), std::string::npos);
    EXPECT_NE(json.find("\"outcome\":\"TimeUp\""), std::string::npos);
}

}  // namespace
