// How a level ends, pauses, resumes and is revived, and where each screen
// leads, played through the real game scene.
#include <ostream>
#include <string>

#include "app/quarn_application.h"
#include "app/visible_rect.h"
#include "game/game_scene.h"
#include "game/hud_layer.h"
#include "game/tutorial_layer.h"
#include "screens/begin_scene.h"
#include "screens/con_scene.h"
#include "screens/pause_layer.h"
#include "screens/pre_scene.h"
#include "screens/revive_layer.h"
#include "screens/stage_scene.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// The helper below passes this delay to finish() and then waits exactly as long, so both uses have
// to stay the same value.
constexpr float kGateDelaySeconds = 1.5f;

// Tests begin with play(), which makes the level the running scene, and then look at whatever
// screen the level leads to.
class FlowTest : public ScreensTest {
protected:
    // The level running as the first scene, past its entering step.
    GameScene* play(int level) {
        // createScene() hands back the engine scene, with the GameScene a node inside it, hence
        // the search. EXPECT is used because gtest's ASSERT macros work only in functions that
        // return nothing.
        engine::Scene* scene = GameScene::createScene(level);
        start(scene);
        GameScene* game = findNode<GameScene>(scene);
        EXPECT_NE(game, nullptr) << "level " << level;
        return game;
    }

    // Searches anew at each call and gives null while no result panel is displayed, so a test can
    // also use it to show that none came up.
    StageScene* panel() { return onScreen<StageScene>(); }

    // The hero reaches the gate; the end of the level runs its course.
    void reachGate(GameScene* game) {
        // The delay has to run out before anything about the end can be checked. The one extra
        // frame leaves room for an end that falls due on the last step of the wait.
        game->finish(kGateDelaySeconds, "Reach Gate");
        seconds(kGateDelaySeconds);
        frame();
    }
};

TEST_F(FlowTest, WinningTheLastLevelGoesToTheFinalScreenWithoutAResultPanel) {
    provideLevel(70);
    // With the reached level already at 70, the win has nothing further to unlock: the last check
    // expects 70 again, not 71.
    data->setReachLevelNum(70);
    GameScene* game = play(70);
    reachGate(game);
    // Looked for both before and after the fade, as a panel could come up over the level being
    // left or over the final screen.
    EXPECT_EQ(panel(), nullptr);
    finishFade();
    EXPECT_NE(onScreen<ConScene>(), nullptr);
    EXPECT_EQ(onScreen<GameScene>(), nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(soundCount("Game Win"), 1);
    EXPECT_EQ(data->reachLevelNum, 70);
}

// Only the stage type tells the wins apart. The first is played with 12 as the reached level and
// raises it to 13; the second finds 13 already there, so it counts as Completed and leaves the
// number alone.
TEST_F(FlowTest, FirstAndRepeatedWinsOfALevelShowTheSamePanel) {
    provideLevel(12);
    data->setReachLevelNum(12);

    reachGate(play(12));
    StageScene* first = panel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stageType, StageType::FirstCompleted);
    EXPECT_EQ(first->tag(), 1);
    EXPECT_EQ(data->reachLevelNum, 13);
    EXPECT_TRUE(data->paused);
    EXPECT_TRUE(findNamed(first, "gemNode")->isVisible());

    // The retry fades to a new scene, so the game and the panel are both looked up again instead
    // of using the pointers of the first round.
    GameScene::retryScene();
    finishFade();
    reachGate(onScreen<GameScene>());
    StageScene* again = panel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stageType, StageType::Completed);
    EXPECT_EQ(data->reachLevelNum, 13);
    EXPECT_TRUE(findNamed(again, "gemNode")->isVisible());
    // Counts both rounds together, as the requests are not cleared between them.
    EXPECT_EQ(soundCount("Level Complete"), 2);
}

TEST_F(FlowTest, NextAfterWinningLevelFiveOpensLevelSix) {
    data->setReachLevelNum(5);
    reachGate(play(5));
    ASSERT_NE(panel(), nullptr);
    seconds(1.f);  // the panel's buttons grow in
    tapNode(findNamed(panel(), "nextBtn"));
    finishFade();
    PreScene* pre = onScreen<PreScene>();
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(pre->level, 6);
    // No tap is needed here: the pre-level screen opens its level by itself once this delay is
    // over.
    seconds(PreScene::kRetryDelaySeconds);
    finishFade();
    GameScene* game = onScreen<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->level, 6);
    EXPECT_EQ(data->currentLevelNum, 6);
}

TEST_F(FlowTest, NextIsDisabledAfterALoss) {
    play(5);
    // The loss is shown directly through the shared data, so the test does not depend on a way for
    // the hero to die.
    data->showStage(StageType::Failed, false);
    frame();
    StageScene* lost = panel();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->stageType, StageType::Failed);
    // findNamed() gives a plain node; the enabled state belongs to the widget.
    auto* next = dynamic_cast<engine::Widget*>(findNamed(lost, "nextBtn"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isEnabled());
    seconds(1.f);  // the panel's buttons grow in
    tapNode(next);
    // Gives a change of screen, had the tap started one, time to run before the panel is compared
    // with the one seen earlier.
    frame(kFadeFrames);
    EXPECT_EQ(panel(), lost) << "a disabled next button changed the screen";
}

TEST_F(FlowTest, PauseStopsTheMusicAndResumeRestartsTheLevelTrack) {
    GameScene* game = play(2);
    frame();
    ASSERT_TRUE(musicPlaying());
    EXPECT_EQ(data->currentMusicName, "music_2");
    // Each start of a track gets its own id, so a different id after resuming proves a fresh start
    // and not a continued track.
    const int firstTrackId = data->currentMusicId;

    tapNode(findNamed(game->hud, "pauseSp"));
    PauseLayer* pause = onScreen<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->localZOrder(), PauseLayer::kZOrder);
    EXPECT_TRUE(data->paused);
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(soundCount("Pause On"), 1);

    // Drops the sounds requested so far, so that the list compared below holds just what resuming
    // asks for, in that order: click, pause sound, level track.
    audio->clearRequests();
    tapNode(findNamed(pause, "resumeBtn"));
    frame();
    EXPECT_EQ(onScreen<PauseLayer>(), nullptr);
    EXPECT_FALSE(data->paused);
    const std::vector<std::string> expected = {"sound/Button.ogg", "sound/Pause Off.ogg", "sound/music_2.ogg"};
    EXPECT_EQ(played(), expected);
    EXPECT_TRUE(musicPlaying());
    EXPECT_NE(data->currentMusicId, firstTrackId) << "the track goes on instead of starting again";
}

// The tutorial keeps level 1 paused under its dark overlay; pausing and
// resuming on top of it must come back to that pause, and the pause tap is
// not one of the tutorial's taps.
TEST_F(FlowTest, ResumingDuringTheTutorialReturnsToTheTutorialsPause) {
    GameScene* game = play(1);
    auto* tutorial = findNode<TutorialLayer>(game);
    ASSERT_NE(tutorial, nullptr);
    seconds(1.f);  // step 1's label settles
    ASSERT_TRUE(tutorial->step1Ready);
    ASSERT_TRUE(data->paused);
    // The paused flag alone would not show that the level stands still, so the hero's place and
    // the clock are kept and compared after two more seconds.
    const engine::Vec2 heroAt = game->player->position();
    const int clock = data->timeLeft;

    tapNode(findNamed(game->hud, "pauseSp"));
    PauseLayer* pause = onScreen<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(tutorial->step2Started) << "the pause tap advanced the tutorial";
    key(engine::KeyCode::Right);  // keys under the pause overlay reach neither
    EXPECT_FALSE(tutorial->step2Started);

    tapNode(findNamed(pause, "resumeBtn"));
    frame();
    EXPECT_EQ(onScreen<PauseLayer>(), nullptr);
    EXPECT_TRUE(data->paused);
    EXPECT_FALSE(musicPlaying());
    seconds(2.f);
    EXPECT_EQ(data->timeLeft, clock);
    EXPECT_EQ(game->player->position(), heroAt);

    // Resuming has already played one "Pause Off". Clearing here makes the counts below belong to
    // the end of the tutorial alone.
    audio->clearRequests();
    // One tap per step, each after its label has settled; the third ends the tutorial and lifts
    // the pause.
    for (int step = 1; step <= 3; ++step) {
        seconds(1.f);  // the step's label settles
        tap(engine::Vec2(568.f, 320.f));
    }
    EXPECT_FALSE(data->paused);
    EXPECT_EQ(soundCount("Pause Off"), 1);
    EXPECT_EQ(soundCount("music_1"), 1) << "the tutorial's end starts the level music once";
}

// The window changes shape while a level is paused: the HUD and the pause
// overlay on display are laid out for the new shape at once.
TEST_F(FlowTest, TheScreensOnDisplayFollowANewWindowShape) {
    GameScene* game = play(2);
    frame();
    tapNode(findNamed(game->hud, "pauseSp"));
    PauseLayer* pause = onScreen<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    // One shape narrower and one wider: 1024 / 768 is about 1.33, 1600 / 720 about 2.22.
    for (const engine::Size window : {engine::Size(1024, 768), engine::Size(1600, 720)}) {
        SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
        // The frame size comes first, then the layout that follows it, then a frame. The visible
        // rectangle is read only after these, as it changes with the shape.
        director()->setFrameSize(window);
        followWindowShape(window);
        frame();
        const engine::Rect visible = director()->visibleRect();
        const engine::Vec2 pauseButton = middleOf(findNamed(game->hud, "pauseSp"));
        EXPECT_TRUE(visible.containsPoint(pauseButton)) << pauseButton.x << ", " << pauseButton.y;
        // The jump button keeps its distance from the corner, not its coordinates: with a right
        // edge at 1000 it stands at x = 860.
        EXPECT_NEAR(data->jumpButtonPos.x, visible.maxX() - 140.f, 0.5f);
        EXPECT_NEAR(data->jumpButtonPos.y, visible.minY() + 110.f, 0.5f);
        const engine::Vec2 resume = middleOf(findNamed(pause, "resumeBtn"));
        EXPECT_TRUE(visible.containsPoint(resume));
        EXPECT_NEAR(findNamed(pause, "panelSp")->parent()->position().y, visible.midY(), 0.5f);
    }
    // The title on display is built again for the new shape.
    start(BeginScene::createScene());
    director()->setFrameSize(engine::Size(1024, 768));
    followWindowShape(engine::Size(1024, 768));
    frame(2);
    // Searched for only after the change, because the rebuilt title has new nodes.
    engine::Node* startButton = findNamed(running(), "startBtn");
    ASSERT_NE(startButton, nullptr);
    EXPECT_NEAR(startButton->parent()->position().y, director()->visibleRect().midY(), 0.5f);
}

// Each overlay lies over a running level; a finger on the HUD's left button
// under it must not move the hero.
struct OverlayCase {
    // The name also ends up in the test's name, where gtest accepts only letters, digits and
    // underscores, and no duplicates.
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and get the data as
    // an argument.
    void (*show)(DataStub& data);
};

// gtest finds this through the namespace of OverlayCase; without it a failing case would be
// printed as raw bytes.
void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class OverlaySwallowsTouches : public FlowTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlaySwallowsTouches, TheHudUnderItDoesNotReact) {
    GameScene* game = play(2);
    frame();
    const engine::Vec2 leftButton = data->moveButtonsPos - engine::Vec2(200.f, 0.f);
    ASSERT_TRUE(game->hud->inLeftZone(leftButton));
    // A trial press without the overlay. If the finger missed the button, the check under the
    // overlay would pass for the wrong reason.
    touchDown(leftButton);
    ASSERT_TRUE(data->leftPressed) << "the finger misses the left button even without an overlay";
    touchUp(leftButton);
    ASSERT_FALSE(data->leftPressed);

    GetParam().show(*data);
    frame();
    touchDown(leftButton);
    EXPECT_FALSE(data->leftPressed);
    touchUp(leftButton);
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, OverlaySwallowsTouches,
    ::testing::Values(
        OverlayCase{"pause",
                    [](DataStub& d) {
                        // The pause needs two steps, the paused state and the layer on the running
                        // scene; the other two overlays come up from a single call on the data.
                        // The test calls this after play(), so a scene is running.
                        d.gamePause(true);
                        engine::SceneDirector::instance()->runningScene()->addChild(PauseLayer::create(),
                                                                                    PauseLayer::kZOrder);
                    }},
        OverlayCase{"result", [](DataStub& d) { d.showStage(StageType::Failed, false); }},
        OverlayCase{"revive", [](DataStub& d) { d.showRevive(); }}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screens_test
