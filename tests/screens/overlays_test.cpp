// The pause overlay's switches and retry, the revive offer's count-down and
// close button, and reviving the hero.
#include <string>
#include <vector>

#include "game/game_scene.h"
#include "screens/pause_layer.h"
#include "screens/pre_scene.h"
#include "screens/revive_layer.h"
#include "screens/stage_scene.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Plays real levels headless and puts the pause overlay, the revive offer or the result panel over
// them. The helpers build on each other: play must come first, because pause adds its layer to the
// running scene and offerRevive needs the hero that the level made. The tests then tap nodes found
// by name or send keys, step frames, and compare the nodes on screen with the shared game data,
// the settings store and the recorded sounds.
class OverlaysTest : public ScreensTest {
protected:
    GameScene* play(int level) {
        engine::Scene* scene = GameScene::createScene(level);
        start(scene);
        frame();
        return findNode<GameScene>(scene);
    }

    PauseLayer* pause() {
        data->gamePause(true);
        PauseLayer* layer = PauseLayer::create();
        running()->addChild(layer, PauseLayer::kZOrder);
        frame();
        return layer;
    }

    // The hero has died and a rewarded video is ready: the offer is up, as
    // the death flow opens it.
    ReviveLayer* offerRevive() {
        // No death is played here, so the flag is set by hand; revivePlayer leaves a hero who is
        // not dying alone.
        data->player->isDying = true;
        data->showRevive();
        frame();
        return onScreen<ReviveLayer>();
    }

    std::string shownTime(ReviveLayer* offer) {
        // A missing node gives null, and the cast passes null through, so a lost label reads as an
        // empty text instead of crashing the test.
        auto* text = dynamic_cast<engine::TextWidget*>(findNamed(offer, "timeTxt"));
        return text == nullptr ? "" : text->text();
    }
};

TEST_F(OverlaysTest, PauseWithMusicOffShowsTheMarkerAndTurningItOnWaitsForResume) {
    play(3);
    // Switched off before the overlay is built, so the marker has to be right from the start and
    // not only after a tap.
    data->setPlayMusicOn(false);
    PauseLayer* layer = pause();
    EXPECT_TRUE(findNamed(layer, "musicDisableSp")->isVisible());
    EXPECT_FALSE(findNamed(layer, "soundDisableSp")->isVisible());

    audio->clearRequests();
    tapNode(findNamed(layer, "musicBtn"));
    EXPECT_TRUE(data->playMusicOn);
    EXPECT_TRUE(store().boolValue("play_music"));
    EXPECT_FALSE(findNamed(layer, "musicDisableSp")->isVisible());
    // The switch only changes and saves the setting; the track itself starts once the level
    // resumes.
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(soundCount("music_3"), 0);

    tapNode(findNamed(layer, "resumeBtn"));
    frame();
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(data->currentMusicName, "music_3");
}

TEST_F(OverlaysTest, PauseSwitchesTurnSoundAndMusicOff) {
    play(3);
    PauseLayer* layer = pause();
    tapNode(findNamed(layer, "soundBtn"));
    EXPECT_FALSE(data->playSoundOn);
    EXPECT_FALSE(store().boolValue("play_sound"));
    EXPECT_TRUE(findNamed(layer, "soundDisableSp")->isVisible());

    // A track is started by hand so that the button has something to stop. With nothing playing,
    // the last check would pass whatever the button did.
    data->playMusic("music_3");
    frame();
    ASSERT_TRUE(musicPlaying());
    tapNode(findNamed(layer, "musicBtn"));
    EXPECT_FALSE(data->playMusicOn);
    EXPECT_TRUE(findNamed(layer, "musicDisableSp")->isVisible());
    EXPECT_FALSE(musicPlaying());
}

TEST_F(OverlaysTest, PauseRetryLeadsToThePreLevelScreenOfTheSameLevel) {
    play(4);
    tapNode(findNamed(pause(), "retryBtn"));
    finishFade();
    PreScene* pre = onScreen<PreScene>();
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(pre->level, 4);
    // Nothing is tapped on this screen: after its delay it moves on to the level by itself.
    seconds(PreScene::kRetryDelaySeconds);
    finishFade();
    GameScene* game = onScreen<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->level, 4);
}

TEST_F(OverlaysTest, PauseLevelsButtonLeadsToTheLevelSelect) {
    play(4);
    tapNode(findNamed(pause(), "levelsBtn"));
    finishFade();
    EXPECT_NE(findNamed(running(), "levelBtn"), nullptr);
}

// Escape, P, Pause and the pad's Start and Back pause a running level and,
// pressed again, resume it; the jump key on the pause overlay does not jump.
TEST_F(OverlaysTest, ThePauseKeysPauseAndResumeTheLevel) {
    for (engine::KeyCode k : {engine::KeyCode::Escape, engine::KeyCode::P, engine::KeyCode::Pause,
                              engine::KeyCode::PadStart, engine::KeyCode::PadBack}) {
        play(3);
        // The game data outlives restartDirector, so a pause left over from the previous key would
        // show up here.
        ASSERT_FALSE(data->paused) << engine::keyName(k);
        key(k);
        EXPECT_TRUE(data->paused) << engine::keyName(k);
        ASSERT_NE(onScreen<PauseLayer>(), nullptr) << engine::keyName(k);
        const int clock = data->timeLeft;
        // J is one of the first jump bindings, pressed while the overlay is up.
        key(engine::KeyCode::J);
        seconds(2.f);
        EXPECT_EQ(data->timeLeft, clock) << engine::keyName(k) << ": the clock ran under the overlay";
        EXPECT_FALSE(data->jumpHeld) << engine::keyName(k);
        key(k);
        EXPECT_EQ(onScreen<PauseLayer>(), nullptr) << engine::keyName(k);
        EXPECT_FALSE(data->paused) << engine::keyName(k);
        restartDirector();
    }
}

// Escape on the revive offer declines it, on the result panel it leads to
// the level select.
TEST_F(OverlaysTest, TheBackKeyAnswersTheReviveOfferAndTheResultPanel) {
    play(2);
    ASSERT_NE(offerRevive(), nullptr);
    key(engine::KeyCode::Escape);
    EXPECT_EQ(onScreen<ReviveLayer>(), nullptr);
    StageScene* result = onScreen<StageScene>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->stageType, StageType::Failed);
    key(engine::KeyCode::Escape);
    finishFade();
    EXPECT_NE(findNamed(running(), "levelBtn"), nullptr) << "not on the level select";
}

TEST_F(OverlaysTest, AnOfferAfterTimeUpCountsEightToZeroAndEndsAsFailedNineSecondsLater) {
    play(2);
    data->timeLeft = 0;
    // Starts as TimeUp so that the last check can tell that declining rewrote the outcome to
    // Failed.
    data->lastOutcome = static_cast<int>(StageType::TimeUp);
    ReviveLayer* offer = offerRevive();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->tag(), 1);
    // The layer leaves the scene when the count ends, but its label is still read after that, so
    // the test holds a reference of its own.
    engine::RefPtr<ReviveLayer> keep(offer);

    std::vector<std::string> shown;
    // Nine seconds are 540 frames. One frame ran in offerRevive and the loop runs 538 more, which
    // stops at frame 539, the last with the offer still open; the single frame after the loop is
    // the 540th.
    const int lastOpenFrame = 9 * kFramesPerSecond - 1;
    for (int f = 1; f < lastOpenFrame; ++f) {  // frame 1 ran in offerRevive
        const std::string before = shownTime(offer);
        frame();
        // Only changes are noted, so the text shown at the opening is not in the list. With a step
        // every 60 frames, "8" comes at frame 60 and "1" at frame 480.
        if (shownTime(offer) != before) shown.push_back(shownTime(offer));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_NE(onScreen<ReviveLayer>(), nullptr) << "the offer ended before 9 s";
    EXPECT_EQ(onScreen<StageScene>(), nullptr);

    frame();
    EXPECT_EQ(shownTime(offer), "0");
    EXPECT_EQ(onScreen<ReviveLayer>(), nullptr);
    StageScene* result = onScreen<StageScene>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->stageType, StageType::Failed);
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::Failed));
}

TEST_F(OverlaysTest, CloseEndsAsFailedAfterATimeUpDeath) {
    play(2);
    data->lastOutcome = static_cast<int>(StageType::TimeUp);
    ReviveLayer* offer = offerRevive();
    ASSERT_NE(offer, nullptr);
    tapNode(findNamed(offer, "closeBtn"));
    EXPECT_EQ(onScreen<ReviveLayer>(), nullptr);
    StageScene* result = onScreen<StageScene>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->stageType, StageType::Failed);
    // No video was watched, so the panel must not be told to leave out its interstitial.
    EXPECT_FALSE(result->skipInterstitial);
    // Longer than the nine seconds of the count-down, so a count still running after the close
    // would have put up a second panel by now.
    seconds(10.f);
    int panels = 0;
    for (engine::Node* child : running()->children()) panels += dynamic_cast<StageScene*>(child) != nullptr;
    EXPECT_EQ(panels, 1) << "the closed offer's count-down went on";
}

TEST_F(OverlaysTest, ReviveTakesTheOfferAwayAndResumes) {
    play(2);
    ASSERT_NE(offerRevive(), nullptr);
    data->paused = true;
    // Forgets the sounds of the level's start, so the count below covers the revival alone.
    audio->clearRequests();
    data->revivePlayer();
    frame();
    EXPECT_EQ(onScreen<ReviveLayer>(), nullptr);
    EXPECT_FALSE(data->paused);
    EXPECT_FALSE(data->player->isDying);
    EXPECT_EQ(soundCount("Pause Off"), 1);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(OverlaysTest, ReviveDoesNothingWhileTheHeroLives) {
    play(2);
    data->showStage(StageType::Failed, false);
    frame();
    // Cleared after the panel is up, so its own sounds do not count and an empty list means that
    // revivePlayer asked for nothing.
    audio->clearRequests();
    data->revivePlayer();
    EXPECT_NE(onScreen<StageScene>(), nullptr);
    EXPECT_TRUE(data->paused);
    EXPECT_TRUE(audio->requests().empty());
}

}  // namespace
}  // namespace screens_test
