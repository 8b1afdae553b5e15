// The result panel over any running scene: what it shows for each outcome,
// the review-tip record and the interstitial.
#include <cmath>
#include <ostream>
#include <string>

#include "characters/player.h"
#include "engine/resources/armature.h"
#include "screens/stage_scene.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Shows the result panel over an empty scene, with no level behind it. What the panel reports
// therefore comes from game data that a test sets before calling show: the gems picked, the hero,
// the time left. show sets the level, asks for the panel, steps one frame and returns the first
// panel in the tree, so a test that shows several must remove the old one before the next.
class StagePanelTest : public ScreensTest {
protected:
    void SetUp() override {
        // Has to run first, as it creates the driver and director that start relies on.
        ScreensTest::SetUp();
        start(engine::Scene::create());
    }

    StageScene* show(int level, StageType type, bool skipInterstitial = false) {
        data->setCurrentLevelNum(level);
        data->showStage(type, skipInterstitial);
        frame();
        return onScreen<StageScene>();
    }
};

struct ReviewTipCase {
    int level;
    StageType type;
    // Whether the tip is expected to be marked as shown afterwards.
    bool recorded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const ReviewTipCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << stageTypeName(c.type);
}

class ReviewTip : public StagePanelTest, public ::testing::WithParamInterface<ReviewTipCase> {};

TEST_P(ReviewTip, IsRecordedOnlyForAFirstWinFromLevelThree) {
    const ReviewTipCase& c = GetParam();
    ASSERT_NE(show(c.level, c.type), nullptr);
    EXPECT_EQ(data->reviewTipShowed, c.recorded);
    EXPECT_EQ(store().boolValue("review_tip_showed"), c.recorded);
}

// Levels 2 and 3 sit on either side of the limit. Level 5 is past it, so its two rows are refused
// for their outcome alone.
INSTANTIATE_TEST_SUITE_P(Levels, ReviewTip,
                         ::testing::Values(ReviewTipCase{1, StageType::FirstCompleted, false},
                                           ReviewTipCase{2, StageType::FirstCompleted, false},
                                           ReviewTipCase{3, StageType::FirstCompleted, true},
                                           ReviewTipCase{40, StageType::FirstCompleted, true},
                                           ReviewTipCase{5, StageType::Completed, false},
                                           ReviewTipCase{5, StageType::Failed, false}));

TEST_F(StagePanelTest, ARewardedVideoIsNotFollowedByAnInterstitial) {
    StageScene* afterVideo = show(4, StageType::Failed, true);
    ASSERT_NE(afterVideo, nullptr);
    EXPECT_FALSE(afterVideo->interstitialRequested());
    afterVideo->removeFromParent();

    StageScene* plain = show(4, StageType::Failed, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->interstitialRequested());
}

TEST_F(StagePanelTest, AWinShowsTheGemsTakenAndALossTheDeadHero) {
    data->gemPicked[0] = false;
    // Only the middle gem is taken: a panel that went by the number of gems would light the first
    // one instead.
    data->gemPicked[1] = true;
    data->gemPicked[2] = false;
    StageScene* won = show(8, StageType::Completed);
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(findNamed(won, "gemNode")->isVisible());
    EXPECT_FALSE(findNamed(won, "gem1Sp")->isVisible());
    EXPECT_TRUE(findNamed(won, "gem2Sp")->isVisible());
    EXPECT_FALSE(findNamed(won, "gem3Sp")->isVisible());
    EXPECT_EQ(soundCount("Level Complete"), 1);
    won->removeFromParent();

    StageScene* lost = show(8, StageType::TimeUp);
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(findNamed(lost, "gemNode")->isVisible());
    engine::Node* hero = findNode<engine::Armature>(lost);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->isVisible());
    // Thirty frames, enough for the hero to finish growing.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(hero->scaleX(), 1.5f) << "the dead hero did not grow to full size";
    // The requests were not cleared since the win, so a count still at one means the loss did not
    // play the sound.
    EXPECT_EQ(soundCount("Level Complete"), 1);
}

// The ribbon says what happened; a declined revive ends as Failed, so a
// death by the clock still reads as one.
TEST_F(StagePanelTest, TheRibbonSaysHowTheLevelEnded) {
    // The rows fix which reason wins for a Failed level: no time left comes first, then a hero
    // below the ground (-60), and anything else, even with no hero, reads as knocked out.
    const struct {
        StageType type;
        int timeLeft;
        float heroY;  // no hero when NAN
        const char* text;
    } cases[] = {
        {StageType::FirstCompleted, 40, NAN, "Level complete!"},
        {StageType::Completed, 40, NAN, "Level complete!"},
        {StageType::TimeUp, 0, 104.f, "Out of time!"},
        {StageType::Failed, 0, 104.f, "Out of time!"},
        {StageType::Failed, 40, -60.f, "You fell!"},
        {StageType::Failed, 40, 104.f, "Knocked out!"},
        {StageType::Failed, 40, NAN, "Knocked out!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::RefPtr<Player> hero;
        // NAN is unequal even to itself, so comparing with it could not find the rows without a
        // hero.
        if (!std::isnan(c.heroY)) {
            hero = Player::create();
            ASSERT_NE(hero.get(), nullptr);
            hero->setPosition(300.f, c.heroY);
        }
        data->player = hero.get();
        data->timeLeft = c.timeLeft;
        StageScene* panel = show(6, c.type);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->ribbonText(), c.text);
        panel->removeFromParent();
        // Cleared before the reference in this pass lets go of the hero, so the game data is not
        // left pointing at him.
        data->player = nullptr;
    }
}

// The lost hero stands on the filled panel: drawn over its fill, under the
// buttons.
TEST_F(StagePanelTest, TheLostHeroIsDrawnOverThePanelAndUnderTheButtons) {
    StageScene* lost = show(8, StageType::Failed);
    ASSERT_NE(lost, nullptr);
    engine::Node* hero = findNode<engine::Armature>(lost);
    engine::Node* fill = findNamed(lost, "panelSp");
    engine::Node* retry = findNamed(lost, "retryBtn");
    ASSERT_TRUE(hero != nullptr && fill != nullptr && retry != nullptr);
    // Local z-orders rank the children of one parent, so the hero and the fill can be compared
    // only if they share it.
    ASSERT_EQ(hero->parent(), fill->parent());
    EXPECT_GT(hero->localZOrder(), fill->localZOrder());
    EXPECT_LT(hero->localZOrder(), retry->localZOrder());
}

TEST_F(StagePanelTest, ThePanelFreezesTheGameAndStopsTheMusic) {
    // No level runs here to start its music, so a track is started by hand and checked; otherwise
    // the silence below would prove nothing.
    data->playMusic("music_4");
    frame();
    ASSERT_TRUE(musicPlaying());
    StageScene* panel = show(4, StageType::Failed);
    ASSERT_NE(panel, nullptr);
    // The revive offer carries the same tag.
    EXPECT_EQ(panel->tag(), 1);
    EXPECT_TRUE(data->paused);
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::Failed));
}

}  // namespace
}  // namespace screens_test
