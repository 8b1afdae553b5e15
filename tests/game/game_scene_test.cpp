// The game scene's assembly, its transitions and the end of a level.
#include <gtest/gtest.h>

#include <string>

#include "engine/events.h"
#include "engine/resources/armature.h"
#include "game/level_problem_layer.h"
#include "game_world.h"
#include "screens/stage_type.h"

namespace {

using engine::Vec2;
using game_test::flatLevel;
using game_test::GameWorld;

// Runs the real game scene in a headless director on a small flat level and checks what its
// assembly, its transitions and the end of a level leave behind. Most tests start with play(),
// which writes the level, runs its scene and steps one frame, then change the shared data or the
// hero and step further frames. Time is counted in frames, 60 to the second, so a delay of 1.5 is
// over after 90. A test that builds a second scene must fetch the scene pointer again before using
// it.
class GameSceneTest : public GameWorld {};

TEST_F(GameSceneTest, BuildsTheSceneGraphInDrawingOrder) {
    ASSERT_NE(play(flatLevel()), nullptr);
    EXPECT_EQ(data->currentLevelNum, kScratchLevel);
    EXPECT_EQ(scene->position(), Vec2(0.f, scene->fgHeight));
    ASSERT_NE(data->tileMapLayer, nullptr);
    EXPECT_EQ(data->tileMapLayer->parent(), scene);
    EXPECT_EQ(data->tileMapLayer->localZOrder(), 1);
    ASSERT_EQ(data->player, scene->player);
    EXPECT_EQ(scene->player->localZOrder(), 3);
    EXPECT_EQ(scene->player->anchor(), Vec2(0.5f, 0.f));
    // It starts with every character's leftward drift, which friction stops.
    EXPECT_NEAR(scene->player->position().x, data->tileMapLayer->heroStart.x, 1.f);
    // The height is compared exactly although a frame has passed: the hero starts standing on the
    // ground, so it must not fall at all.
    EXPECT_EQ(scene->player->position().y, data->tileMapLayer->heroStart.y);
    EXPECT_EQ(scene->player->revivePosition, data->tileMapLayer->heroStart);
    ASSERT_NE(scene->hud, nullptr);
    EXPECT_EQ(scene->hud->localZOrder(), 4);
    EXPECT_EQ(scene->hud->position().y, -scene->fgHeight);
    EXPECT_EQ(scene->levelEndX, data->tileMapLayer->goalPosition.x);
    // The backdrops share order 0, below the map at 1, the hero at 3 and the HUD at 4.
    for (engine::Sprite* bg : {scene->bg1Sprites[0], scene->bg1Sprites[1], scene->bg2Sprites[0], scene->bg2Sprites[1],
                               static_cast<engine::Sprite*>(scene->lightSprite)}) {
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->localZOrder(), 0);
    }
    EXPECT_EQ(scene->lightSprite->anchor(), Vec2(1.f, 1.f));
    // The HUD was stepped once while the scene was built.
    ASSERT_NE(scene->hud->timeTxt, nullptr);
    EXPECT_TRUE(scene->hud->heart1Sp->isVisible());
    EXPECT_NE(data->currentMusicName, "");
}

TEST_F(GameSceneTest, CreatingAScenePublishesANewAttempt) {
    // A spawn and a picked gem are left over on purpose before the scene exists, so creating it
    // has to clear both.
    data->addSp(SpriteType::Coin, Vec2(10.f, 10.f), Vec2());
    data->gemPicked[1] = true;
    ASSERT_NE(play(flatLevel()), nullptr);
    EXPECT_TRUE(data->pendingSpawns.empty());
    EXPECT_FALSE(data->gemPicked[1]);
    // Levels out of range are stored limited to 0..70.
    writeLevel(70, data->getCode64(flatLevel().text()));
    // Asking for 99 loads level 70, which is why a file was written for 70. This scene is never
    // run, so the RefPtr holds it for the rest of the test.
    engine::RefPtr<engine::Scene> high(GameScene::createScene(99));
    EXPECT_EQ(data->currentLevelNum, 70);
}

TEST_F(GameSceneTest, EnteringProtectsThePlayerForTwoSeconds) {
    ASSERT_NE(play(flatLevel()), nullptr);
    EXPECT_TRUE(scene->entered);
    EXPECT_TRUE(scene->player->isProtected);
    // Two seconds are 120 frames; 125 leaves a small margin.
    frame(125);
    EXPECT_FALSE(scene->player->isProtected);
}

TEST_F(GameSceneTest, LevelOneAnnouncesTheTutorialEvenWhenItIsDone) {
    int shown = 0;
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();
    engine::CustomEventListener* listener =
        input.addCustomListener("MSG_SHOW_TUTORIAL", [&shown](const engine::CustomEvent&) { ++shown; });
    data->setTutorialShowed(true);
    ASSERT_NE(play(flatLevel(), 1), nullptr);
    EXPECT_EQ(shown, 1);
    // The HUD has order 4, so this bound means that no child of the scene is placed above it.
    for (engine::Node* child : scene->children()) EXPECT_LT(child->localZOrder(), 5);
    // Clears the first level's objects and the loaded flags, so the second play() starts as a new
    // process would.
    forgetState();
    ASSERT_NE(play(flatLevel(), 2), nullptr);
    EXPECT_EQ(shown, 1);
    // The listener writes to the local counter by reference, so it has to go while the counter
    // still exists.
    input.removeListener(listener);
}

TEST_F(GameSceneTest, BackdropLevelHasNoMusicNoHudAndNoTutorial) {
    // Level 0 is created by hand because play() would first write a level file for it.
    engine::Scene* root = GameScene::createScene(0);
    ASSERT_NE(root, nullptr);
    engine::SceneDirector::instance()->runScene(root);
    frame(10);
    scene = gameSceneOf(root);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(data->currentMusicName, "");
    ASSERT_NE(scene->hud, nullptr);
    // The HUD layer still exists on the backdrop level, but without children.
    EXPECT_TRUE(scene->hud->children().empty());
    EXPECT_EQ(data->timeLeft, data->levelTime);  // no clock runs
}

TEST_F(GameSceneTest, UnusableLevelShowsTheProblemInsteadOfCrashing) {
    // The text is written as it is, without the getCode64 step play() applies to a real map.
    writeLevel(kScratchLevel, "this is not a level");
    engine::Scene* root = GameScene::createScene(kScratchLevel);
    ASSERT_NE(root, nullptr);
    engine::SceneDirector::instance()->runScene(root);
    frame(3);
    // Creation still returns a root scene; the problem layer is its child where the game scene
    // would be.
    EXPECT_EQ(gameSceneOf(root), nullptr);
    LevelProblemLayer* problem = nullptr;
    for (engine::Node* child : root->children()) {
        if (auto* p = dynamic_cast<LevelProblemLayer*>(child)) problem = p;
    }
    ASSERT_NE(problem, nullptr);
    EXPECT_NE(problem->message().find(std::to_string(kScratchLevel) + ".pvr.ccz"), std::string::npos)
        << problem->message();
    EXPECT_EQ(problem->message(), quarn::level::lastLevelError());
}

TEST_F(GameSceneTest, LeavingTheSceneStopsTheLevel) {
    ASSERT_NE(play(flatLevel()), nullptr);
    // Keeps the old game scene alive through the replacement, since it is read after the director
    // may have let go of it.
    engine::RefPtr<GameScene> keep(scene);
    engine::SceneDirector::instance()->replaceScene(engine::Scene::create(), 1.f, engine::Color3{0, 0, 0});
    // With right held, a hero that was still being stepped would move; without it, the unchanged
    // position would prove little.
    data->rightPressed = true;
    frame();
    EXPECT_TRUE(scene->exiting);
    const Vec2 heroAt = scene->player->position();
    const int timeLeft = data->timeLeft;
    // These frames fall within the one-second fade, while the transition is still under way.
    frame(25);
    EXPECT_EQ(scene->player->position(), heroAt);
    EXPECT_EQ(data->timeLeft, timeLeft);
}

// Progress moves forward only when the highest reached level is completed;
// the last level leads to the final screen instead of the result.
TEST_F(GameSceneTest, FinishRecordsProgressAndShowsTheOutcome) {
    // Completing 5 with 5 reached moves progress to 6, while replaying 3 leaves it at 5. Level 70
    // is the top, so progress stays at 70 even on a first completion.
    const struct {
        int level, reached;
        int reachedAfter;
        StageType outcome;
        bool finalScreen;
    } cases[] = {
        {5, 5, 6, StageType::FirstCompleted, false},
        {3, 5, 5, StageType::Completed, false},
        {69, 69, 70, StageType::FirstCompleted, false},
        {70, 70, 70, StageType::FirstCompleted, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "level " << k.level << " reached " << k.reached);
        forgetState();
        ASSERT_NE(play(flatLevel()), nullptr);
        // Holding the root keeps its address from being reused, so the pointer comparison at the
        // end can't mistake a new scene for it.
        engine::RefPtr<engine::Scene> gameRoot(engine::SceneDirector::instance()->runningScene());
        // Set after play(), so every case runs on the same scratch map and just the numbers that
        // finish() works with differ.
        data->setCurrentLevelNum(k.level);
        data->setReachLevelNum(k.reached);
        // The recorder outlives each case, so without this the gate sound of the previous case
        // would be counted too.
        audio->clearRequests();
        scene->finish(1.5f, "Reach Gate");
        EXPECT_TRUE(scene->exiting);
        // Progress is stored by finish() itself, before any frame of the delay has run.
        EXPECT_EQ(data->reachLevelNum, k.reachedAfter);
        EXPECT_EQ(data->settings().intValue("reach_level_num"), k.reachedAfter);
        frame();
        EXPECT_FALSE(scene->hud->isVisible());
        EXPECT_EQ(soundCount("Reach Gate"), 1);
        EXPECT_EQ(data->lastOutcome, -1);
        // With the frame before, this makes 90, exactly the delay of 1.5 seconds; after the first
        // frame the outcome was still -1.
        frame(89);
        EXPECT_EQ(data->lastOutcome, static_cast<int>(k.outcome));
        // The stand-in result only pauses the game; the final screen replaces it.
        EXPECT_EQ(data->paused, !k.finalScreen);
        frame(40);
        const bool replaced = engine::SceneDirector::instance()->runningScene() != gameRoot.get();
        EXPECT_EQ(replaced, k.finalScreen);
    }
}

TEST_F(GameSceneTest, SecondFinishDoesNothing) {
    ASSERT_NE(play(flatLevel()), nullptr);
    data->setCurrentLevelNum(4);
    data->setReachLevelNum(4);
    scene->finish(1.5f, "Reach Gate");
    frame();
    scene->finish(1.5f, "Reach Gate");
    EXPECT_EQ(data->reachLevelNum, 5);
    frame(100);
    EXPECT_EQ(soundCount("Reach Gate"), 1);
    // A second finish() that took effect would find level 4 below the reached 5 and report
    // Completed instead.
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::FirstCompleted));
}

// Gems taken in earlier, failed attempts count when the level is completed,
// and only once the delay is over.
TEST_F(GameSceneTest, GemsOfTheRunAreStoredAtTheEndOfTheDelay) {
    ASSERT_NE(play(flatLevel()), nullptr);
    data->setCurrentLevelNum(kScratchLevel);
    data->gemPicked[1] = true;
    GameScene::retryScene();
    frame(60);
    // The retry has built a new scene, so the old pointer must be replaced before finish() is
    // called.
    scene = gameSceneOf(engine::SceneDirector::instance()->runningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(data->gemPicked[1]);
    scene->finish(1.5f, "Reach Gate");
    frame(80);
    // Index 1 in gemPicked is gem number 2 here. After 80 of the 90 frames it is not yet stored;
    // ten more complete the delay.
    EXPECT_FALSE(data->getGemPickStatus(kScratchLevel, 2));
    frame(10);
    EXPECT_TRUE(data->getGemPickStatus(kScratchLevel, 2));
    EXPECT_FALSE(data->getGemPickStatus(kScratchLevel, 1));
    EXPECT_FALSE(data->getGemPickStatus(kScratchLevel, 3));
}

TEST_F(GameSceneTest, GateStopsTheHeroAndFadesItOut) {
    ASSERT_NE(play(flatLevel()), nullptr);
    // One point past the gate's x. The test never calls finish(), so the scene has to notice the
    // hero by itself.
    scene->player->setPosition(scene->levelEndX + 1.f, 52.f);
    frame();
    ASSERT_NE(scene->player->heroSkeleton, nullptr);
    EXPECT_FALSE(scene->player->heroSkeleton->isPlaying());
    // A fade-out starts again every frame at the gate, so the hero fades
    // ever more slowly until the result freezes the level.
    frame(95);
    EXPECT_LT(scene->player->heroSkeleton->opacity(), 128);
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::FirstCompleted));
}

// The clock running out in the frame the hero is at the gate: one outcome,
// and reaching the gate wins.
TEST_F(GameSceneTest, GateReachedAsTheClockRunsOutWins) {
    ASSERT_NE(play(flatLevel()), nullptr);
    data->setCurrentLevelNum(7);
    data->setReachLevelNum(7);
    data->setBloodNum(3);
    scene->player->setPosition(scene->levelEndX + 1.f, 52.f);
    data->timeLeft = 1;
    // The next step is the 60th of the second, which takes the last unit off the clock in the same
    // frame that finds the hero past the gate.
    scene->hud->frameCount = 59;
    frame();
    EXPECT_FALSE(scene->player->isDying);
    frame(120);
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::FirstCompleted));
    int panels = 0;
    for (engine::Node* child : engine::SceneDirector::instance()->runningScene()->children()) {
        // Counts the result panels by their tag; if the time-out had also ended the level, a
        // second one could appear.
        panels += child->tag() == 1 ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);
    // No life was lost to the clock.
    EXPECT_EQ(data->bloodNum, 3);
    EXPECT_EQ(data->reachLevelNum, 8);
}

}  // namespace
