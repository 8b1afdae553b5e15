/*
 * Checks how the scene director maps the design area onto a window and how it moves from one scene
 * to the next. Scene changes are only requested by a call and take effect in a later frame, so the
 * tests step the driver and compare hook logs, counters or recorded draw calls with exact frame
 * numbers. A fade of one second takes 60 frames, with the swap at the start of its second half.
 * The last tests cover stopping and ending the loop, and that the same input gives the same result
 * twice.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

using SceneFlow = CoreTest;

// The game's rule: narrow screens get extra design height, the middle 960
// design units of width always show.
Size gameDesignSize(float w, float h) {
    // Applies to screens narrower than 3:2; the cross-multiplied test avoids a division. For 1024
    // x 768, 768 * 960 / 1024 = 720, so 80 units are added and the design becomes 1136 x 720. At
    // exactly 960 x 640 both products are equal and nothing is added.
    float extra = 0.f;
    if (h * 960.f > w * 640.f) extra = std::trunc(h * 960.f / w - 640.f);
    return Size(1136.f, 640.f + extra);
}

struct ScreenCase {
    float w, h;
    Size design;
    Size visible;
};

class DesignResolution : public CoreTest, public ::testing::WithParamInterface<ScreenCase> {};

// The design is scaled by the larger of the two window ratios, so it fills the window and
// overflows along one axis. At 2000 x 1000 the width decides, 2000 / 1136; the visible height is
// 1000 divided by that, 568, and the other 72 units are cut as 36 below and 36 above.
TEST_P(DesignResolution, NoBorderCropsEquallyOnBothSides) {
    const ScreenCase c = GetParam();
    director().setFrameSize(Size(c.w, c.h));
    director().setDesignResolution(gameDesignSize(c.w, c.h), ResolutionPolicy::NoBorder);
    EXPECT_EQ(director().designResolution(), c.design);
    const Size visible = director().visibleSize();
    EXPECT_NEAR(visible.width, c.visible.width, 0.01f);
    EXPECT_NEAR(visible.height, c.visible.height, 0.01f);
    const Vec2 origin = director().visibleOrigin();
    EXPECT_NEAR(origin.x, (c.design.width - visible.width) / 2, 0.01f);
    EXPECT_NEAR(origin.y, (c.design.height - visible.height) / 2, 0.01f);
    // The visible corners are the window's corners.
    const Vec2 topLeft = director().designToWindow(Vec2(origin.x, origin.y + visible.height));
    // Design y grows upwards and window y downwards, so the visible top maps to window y 0 and the
    // visible bottom to the window's height.
    const Vec2 bottomRight = director().designToWindow(Vec2(origin.x + visible.width, origin.y));
    EXPECT_NEAR(topLeft.x, 0.f, 0.01f);
    EXPECT_NEAR(topLeft.y, 0.f, 0.01f);
    EXPECT_NEAR(bottomRight.x, c.w, 0.01f);
    EXPECT_NEAR(bottomRight.y, c.h, 0.01f);
    const Vec2 back = director().windowToDesign(Vec2(c.w / 2, c.h / 2));
    EXPECT_NEAR(back.x, c.design.width / 2, 0.01f);
    EXPECT_NEAR(back.y, c.design.height / 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DesignResolution,
    ::testing::Values(ScreenCase{960, 640, Size(1136, 640), Size(960, 640)},         // 3:2
                      ScreenCase{1024, 768, Size(1136, 720), Size(960, 720)},        // 4:3
                      ScreenCase{1920, 1080, Size(1136, 640), Size(1136, 639)},      // 16:9
                      ScreenCase{2000, 1000, Size(1136, 640), Size(1136, 568)}));    // 2:1

TEST_F(SceneFlow, RunSceneEntersAndFinishesAtOnceOnTheNextFrame) {
    HookLog& log = hooks;
    director().runScene(LoggingScene::create(&log, "a"));
    // The call only queues the scene; nothing runs until the next frame.
    EXPECT_EQ(director().runningScene(), nullptr);
    driver().run(1);
    director().replaceScene(LoggingScene::create(&log, "b"));
    driver().run(1);
    // In an unfaded change the old scene gets both exit hooks before the new one enters, and all
    // four fall in one frame.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.enter@1", "a.enterFinished@1", "a.exitStarting@2", "a.exit@2",
                                                     "b.enter@2", "b.enterFinished@2"}));
}

TEST_F(SceneFlow, OneSecondFadeHooksAndOpacity) {
    HookLog& log = hooks;
    director().runScene(LoggingScene::create(&log, "old"));
    driver().run(1);
    log.entries.clear();
    Scene* next = LoggingScene::create(&log, "new");
    director().replaceScene(next, 1.0f, Color3{0, 0, 0});
    std::vector<int> opacity;
    for (int i = 0; i < 60; ++i) {
        driver().run(1);
        opacity.push_back(director().fadeOpacity());
    }
    // Frame S = 2: fade out over 2..31, the swap at 32, the end at 61.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"old.exitStarting@2", "old.exit@32", "new.enter@32",
                                                     "new.enterFinished@61"}));
    // Index i is frame i + 2. The first half climbs in thirtieths of 255, from 8 in frame 2 to 255
    // in frame 31; the second starts at 246 in the swap frame and reaches 0 in frame 61.
    EXPECT_EQ(opacity[0], 255 / 30);
    EXPECT_EQ(opacity[29], 255);
    EXPECT_EQ(opacity[30], 255 * 29 / 30);
    EXPECT_EQ(opacity[59], 0);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(director().runningScene(), next);
}

TEST_F(SceneFlow, OldSceneKeepsUpdatingUntilTheSwap) {
    Scene* old = startScene();
    int updates = 0;
    old->schedule([&](float) { ++updates; }, "count");
    director().replaceScene(Scene::create(), 1.0f, Color3{0, 0, 0});
    driver().run(60);
    // The old scene updates in frames 2 to 31. The swap in frame 32 comes before the updates, so
    // there is no 31st.
    EXPECT_EQ(updates, 30);
}

TEST_F(SceneFlow, FadeColourIsDrawnOverTheSceneAndUnderTheNotificationNode) {
    startScene();
    Node* notice = Node::create();
    Sprite* badge = makeSprite(4, 4);
    notice->addChild(badge);
    director().setNotificationNode(notice);
    director().replaceScene(Scene::create(), 1.0f, Color3{10, 20, 30});
    // Thirty frames reach the end of the fade-out, where the colour is fully opaque and the swap
    // is one frame away.
    driver().run(30);
    ASSERT_GE(renderer_.calls.size(), 2u);
    const auto& fade = renderer_.calls[renderer_.calls.size() - 2];
    EXPECT_EQ(fade.color, (Color4{10, 20, 30, 255}));
    EXPECT_EQ(fade.bounds, director().visibleRect());
    EXPECT_EQ(renderer_.calls.back().source, badge);
}

TEST_F(SceneFlow, NotificationNodeSurvivesSceneChangesAndRuns) {
    startScene();
    Node* notice = Node::create();
    int polls = 0;
    notice->schedule([&](float) { ++polls; }, "poll");
    director().setNotificationNode(notice);
    // Checked before any frame is stepped: the node has to start running inside
    // setNotificationNode itself.
    EXPECT_TRUE(notice->isRunning());
    director().replaceScene(Scene::create(), 1.0f, Color3{0, 0, 0});
    // Seventy frames take in the whole 60-frame fade and ten more, with one poll expected in each.
    driver().run(70);
    EXPECT_EQ(polls, 70);
    director().replaceScene(Scene::create());
    driver().run(1);
    EXPECT_EQ(polls, 71);
    // Keeps the node alive past its removal, so that it can still be asked whether it runs.
    RefPtr<Node> held = notice;
    director().setNotificationNode(nullptr);
    EXPECT_EQ(director().notificationNode(), nullptr);
    EXPECT_FALSE(held->isRunning());
    driver().run(1);
    EXPECT_EQ(polls, 71);  // cleaned up: its schedule is gone
}

TEST_F(SceneFlow, ReplacementsWaitForTheFadeAndTheLastOneWins) {
    HookLog& log = hooks;
    director().runScene(LoggingScene::create(&log, "a"));
    driver().run(1);
    director().replaceScene(LoggingScene::create(&log, "b"), 0.5f, Color3{0, 0, 0});
    driver().run(5);
    director().replaceScene(LoggingScene::create(&log, "c"));
    director().replaceScene(LoggingScene::create(&log, "d"));
    // The fade to b takes 30 frames, 5 of them done, so 40 more finish it and leave time for the
    // waiting change. Only one request is kept: d takes the place of c, which never enters.
    driver().run(40);
    std::vector<std::string> whoEntered;
    // The "@" in the search text leaves out the "enterFinished" entries, which would otherwise
    // count a scene twice.
    for (const std::string& e : log.entries)
        if (e.find(".enter@") != std::string::npos) whoEntered.push_back(e.substr(0, 1));
    EXPECT_EQ(whoEntered, (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(SceneFlow, StoppedLoopDoesNotAdvanceAndEndTearsDown) {
    Scene* scene = startScene();
    RefPtr<Scene> held = scene;
    director().stopAnimation();
    // run returns the number of frames it really stepped: none while the loop is stopped and none
    // after end().
    EXPECT_EQ(driver().run(10), 0u);
    director().startAnimation();
    EXPECT_EQ(driver().run(10), 10u);
    director().end();
    EXPECT_TRUE(director().isEnded());
    EXPECT_FALSE(held->isRunning());
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(driver().run(1), 0u);
}

TEST_F(SceneFlow, SameScriptGivesSameFrames) {
    auto runOnce = [&]() {
        Scene* scene = Scene::create();
        director().runScene(scene);
        Node* mover = Node::create();
        scene->addChild(mover);
        auto* listener = TouchListener::create();
        listener->onBegan = [mover](const Touch& t) {
            // A move takes 18 steps, so the touch at 20 arrives while the move begun at 5 still
            // runs. Both then drive the same node for a few frames, and the later one must have
            // the last word.
            mover->runAction(MoveAction::to(0.3f, t.location));
            return true;
        };
        director().inputDispatcher().addListenerWithSceneGraphPriority(listener, mover);
        driver().touchBeganAt(5, 0, Vec2(100, 40));
        driver().touchEndedAt(9, 0, Vec2(100, 40));
        driver().touchBeganAt(20, 0, Vec2(-30, 7.5f));
        driver().run(40);
        return mover->position();
    };
    const Vec2 first = runOnce();
    director().reset();
    // Gives the second run the same window size that the fixture chose for the first.
    director().setFrameSize(Size(1136, 640));
    const Vec2 second = runOnce();
    // Checks the actual end point too, since two runs could agree on a wrong one.
    EXPECT_EQ(first, Vec2(-30, 7.5f));
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine_test
