/*
 * Checks how the view is fitted to a screen, what DataStub has loaded before a game starts, and
 * how the application launches, goes to the background and back, is replaced and reports a run.
 * The resolution tests use no fixture but share the single SceneDirector, so they reset it before
 * each screen and once at the end. The start-up tests stand on AppTest, which supplies an empty
 * store and a recording audio engine. Where frames matter, a HeadlessDriver is built before the
 * application and returns how many frames really ran, which shows whether the loop is going.
 */
#include <cmath>
#include <memory>
#include <string>

#include "ads/noti_layer.h"
#include "app/design_resolution.h"
#include "app/game_constants.h"
#include "app/quarn_application.h"
#include "app/run_summary.h"
#include "app_fixture.h"
#include "engine/headless.h"
#include "engine/resources/armature.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/scene_director.h"

namespace quarn_test {
namespace {

using engine::Size;

TEST(DesignResolution, NarrowScreensGetMoreHeightAndTheMiddle960PointsStayVisible) {
    // The visible sizes fit a scale that is the larger of the two screen-to-design ratios, so the
    // design fills the screen and the rest is cropped. For 4:3 the ratios are 1024 / 1136 = 0.90
    // and 768 / 720 = 1.067; the larger one shows 1024 / 1.067 = 960 by 720 points. For 2:1 the
    // width decides, and 640 / 1.127 leaves 568 points of height.
    const struct {
        const char* name;
        Size screen;
        Size design;
        Size visible;
    } cases[] = {
        {"3:2", Size(960, 640), Size(1136, 640), Size(960, 640)},
        {"4:3", Size(1024, 768), Size(1136, 720), Size(960, 720)},
        {"16:9", Size(1920, 1080), Size(1136, 640), Size(1136, 639.0f)},
        {"2:1", Size(1280, 640), Size(1136, 640), Size(1136, 568)},
    };
    engine::SceneDirector* director = engine::SceneDirector::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(designResolutionFor(c.screen), c.design);

        // The director is one object for the whole process, so what the previous screen set has to
        // go before the next one is measured.
        director->reset();
        director->setFrameSize(c.screen);
        applyDesignResolution(c.screen);
        EXPECT_EQ(director->designResolution(), c.design);
        const Size visible = director->visibleSize();
        EXPECT_NEAR(visible.width, c.visible.width, 0.01f);
        EXPECT_NEAR(visible.height, c.visible.height, 0.5f);
        // Cropped equally on both sides.
        EXPECT_NEAR(director->visibleOrigin().x, (c.design.width - visible.width) / 2, 0.01f);
        // For 2:1 this is (640 - 568) / 2 = 36 points; for 4:3 the full height is visible and the
        // origin stays at 0.
        EXPECT_NEAR(director->visibleOrigin().y, (c.design.height - visible.height) / 2, 0.5f);
    }
    director->reset();
}

TEST(DesignResolution, ExtraHeightIsCutToWholePoints) {
    // 800 x 1280: 1280 * 960 / 800 - 640 = 896 exactly; 720 x 1280: 1066.67 -> 1066.
    EXPECT_EQ(designResolutionFor(Size(800, 1280)), Size(1136, 640 + 896));
    EXPECT_EQ(designResolutionFor(Size(720, 1280)), Size(1136, 640 + 1066));
    // The formula above divides by the screen's width, so a screen without a size needs an answer
    // of its own: the plain design size.
    EXPECT_EQ(designResolutionFor(Size(0, 0)), designSize);
}

using StartUpTest = AppTest;

// No application is launched here. The test relies on AppTest::SetUp() having called
// DataStub::getInstance(), which must leave the sheets, armatures and tile table behind.
TEST_F(StartUpTest, DataStubLoadsEverySheetAndArmatureAndTheTileTable) {
    EXPECT_TRUE(engine::SpriteSheetCache::instance().isSheetLoaded("images.plist"));
    EXPECT_TRUE(engine::SpriteSheetCache::instance().isSheetLoaded("res/pics.plist"));
    EXPECT_EQ(data->frameCache, &engine::SpriteSheetCache::instance());
    for (const char* name : armatureNames) EXPECT_TRUE(engine::ArmatureLibrary::instance().contains(name)) << name;
    for (const char* name : armatureNames2) EXPECT_TRUE(engine::ArmatureLibrary::instance().contains(name)) << name;

    // The total catches an entry added or dropped that the sampled ids below would miss. Id 18 is
    // one that must stay without a type.
    EXPECT_EQ(data->tileTypeMap.size(), 73u);
    EXPECT_EQ(data->tileTypeMap.at(45), SpriteType::HeroStart);
    EXPECT_EQ(data->tileTypeMap.at(88), SpriteType::Bridge);
    EXPECT_EQ(data->tileTypeMap.at(19), SpriteType::Solid);
    EXPECT_EQ(data->tileTypeMap.at(4), SpriteType::Solid2);
    EXPECT_EQ(data->tileTypeMap.count(18), 0u);
}

TEST_F(StartUpTest, LaunchSetsUpTheViewAndRunsTheFirstScene) {
    // A 4:3 screen is used because its design height, 720, differs from the usual 640: the check
    // below then proves that launching took the size from this screen.
    engine::HeadlessDriver driver(Size(1024, 768));
    QuarnApplication app(3);
    EXPECT_TRUE(app.onLaunched());
    engine::SceneDirector* director = engine::SceneDirector::instance();
    EXPECT_EQ(director->designResolution(), Size(1136, 720));
    EXPECT_EQ(director->frameInterval(), 1.0 / 60.0);
    EXPECT_NE(dynamic_cast<NotiLayer*>(director->notificationNode()), nullptr);
    EXPECT_EQ(driver.run(2), 2u);
    EXPECT_NE(director->runningScene(), nullptr);

    const auto paths = engine::FileAccess::instance().searchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_NE(paths.back().find("res"), std::string::npos);
    EXPECT_NE(paths.front(), paths.back());  // appended after the root

    const engine::ContextAttributes context = app.contextAttributes();
    // Only the sum is checked, so the split of the 32 bits among the four channels is left open.
    EXPECT_EQ(context.redBits + context.greenBits + context.blueBits + context.alphaBits, 32);
    EXPECT_EQ(context.depthBits, 24);
    EXPECT_EQ(context.stencilBits, 8);
    EXPECT_FALSE(context.multisampling);
}

TEST_F(StartUpTest, BackgroundStopsTheLoopAndPausesAudioAndForegroundUndoesBoth) {
    engine::HeadlessDriver driver;
    QuarnApplication app;
    app.onLaunched();
    driver.run(1);
    // Drops whatever launching and the first frame asked for, so the two requests counted at the
    // end can only come from the pause and the resume.
    audio->clearRequests();

    app.onEnterBackground();
    EXPECT_EQ(driver.run(5), 0u);
    EXPECT_TRUE(audio->isPaused());

    app.onEnterForeground();
    EXPECT_EQ(driver.run(5), 5u);
    EXPECT_FALSE(audio->isPaused());
    ASSERT_EQ(audio->requests().size(), 2u);
    EXPECT_EQ(audio->requests()[0].kind, engine::SilentAudioEngine::RequestKind::PauseAll);
    EXPECT_EQ(audio->requests()[1].kind, engine::SilentAudioEngine::RequestKind::ResumeAll);
}

TEST_F(StartUpTest, TheStaticOwnerKeepsOneApplicationAndItsEndEndsTheAudio) {
    QuarnApplication* first = QuarnApplication::install(std::make_unique<QuarnApplication>(1));
    EXPECT_EQ(engine::Application::current(), first);
    // install() takes ownership and keeps a single application, so from here on the pointer in
    // first must not be used.
    QuarnApplication* second = QuarnApplication::install(std::make_unique<QuarnApplication>(2));
    EXPECT_EQ(QuarnApplication::installed(), second);
    EXPECT_EQ(second->firstLevel(), 2);
    QuarnApplication::install(nullptr);
    EXPECT_EQ(QuarnApplication::installed(), nullptr);
    EXPECT_EQ(audio->requests().back().kind, engine::SilentAudioEngine::RequestKind::End);
}

TEST_F(StartUpTest, TheRunSummaryReportsCountersAndHowTheLevelEnded) {
    // The store is empty, so 2, 3 and 10 are the defaults of a first load. The outcome is "none"
    // because SetUp() put lastOutcome back to -1.
    RunSummary summary = collectRunSummary(5, 100);
    EXPECT_EQ(summary.level, 5);
    EXPECT_EQ(summary.frames, 100);
    EXPECT_EQ(summary.blood, 2);
    EXPECT_EQ(summary.bullets, 3);
    EXPECT_EQ(summary.gems, 10);
    EXPECT_EQ(summary.outcome, "none");

    data->showStage(StageType::TimeUp, false);
    EXPECT_TRUE(data->paused);
    EXPECT_EQ(collectRunSummary(5, 100).outcome, "TimeUp");
}

}  // namespace
}  // namespace quarn_test
