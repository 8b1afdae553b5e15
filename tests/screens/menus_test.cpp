// The title, the level select, the pre-level screen and the final screen.
#include <functional>
#include <string>
#include <vector>

#include "app/first_scene.h"
#include "app/quarn_application.h"
#include "engine/resources/web_address.h"
#include "engine/text_label.h"
#include "game/game_scene.h"
#include "screens/begin_scene.h"
#include "screens/con_scene.h"
#include "screens/level_select_scene.h"
#include "screens/menu_focus.h"
#include "screens/pre_scene.h"
#include "screens/quit_confirm_layer.h"
#include "screens/screen_on_display.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Adds to the screens fixture a clean-up of the web launcher and a way to reach a level's tile by
// its number.
class MenusTest : public ScreensTest {
protected:
    void TearDown() override {
        // The launcher is set through a free function and would outlive the test. The privacy
        // test's launcher refers to a local vector of that test, so it has to be gone before
        // another test runs.
        engine::setWebAddressLauncher({});
        ScreensTest::TearDown();
    }

    // The tile button of a level in the level select.
    static engine::Button* levelButton(LevelSelectScene* select, int level) {
        engine::PageView* view = select->pageView();
        // Levels count from 1, pages and tiles from 0. With ten levels to a page, level 15 is tile
        // 14 % 10 = 4 on page 14 / 10 = 1. This relies on the tiles being the page's children in
        // level order.
        const int index = (level - 1) % LevelSelectScene::kLevelsPerPage;
        engine::Node* tile = view->page(static_cast<std::size_t>((level - 1) / LevelSelectScene::kLevelsPerPage))
                                 ->children()
                                 .at(static_cast<std::size_t>(index));
        // Null when the tile has no child of that name that is a button; the reach test checks for
        // this on every level.
        return dynamic_cast<engine::Button*>(tile->childByName("levelBtn"));
    }
};

// ---- Start-up ----

TEST_F(MenusTest, TheGameStartsAtTheTitleOrAtTheLevelAskedFor) {
    start(createFirstScene(kStartAtTitle));
    EXPECT_NE(onScreen<BeginScene>(), nullptr);

    // The second start replaces the title, so the search below sees only the scene made for level
    // 4.
    start(createFirstScene(4));
    PreScene* pre = onScreen<PreScene>();
    ASSERT_NE(pre, nullptr) << "a level asked for opens through its pre-level screen";
    EXPECT_EQ(pre->level, 4);
}

// ---- Title ----

TEST_F(MenusTest, TheSoundSwitchShowsItsMarkerAndSilencesTheNextEffect) {
    start(BeginScene::createScene());
    BeginScene* title = onScreen<BeginScene>();
    ASSERT_NE(title, nullptr);
    engine::Node* marker = findNamed(title, "soundDisableSp");
    EXPECT_FALSE(marker->isVisible());

    tapNode(findNamed(title, "soundBtn"));
    EXPECT_FALSE(data->playSoundOn);
    // The switch is written to the store as well as to the running data, so both are checked.
    EXPECT_FALSE(store().boolValue("play_sound"));
    EXPECT_TRUE(marker->isVisible());
    EXPECT_TRUE(findNamed(title, "startBtn")->isVisible());
    // The click is requested while sound is still on, which is why one is counted although the
    // same tap turns sound off.
    EXPECT_EQ(soundCount("Button"), 1) << "the switch's own click comes before the switch";

    // A request made with the switch off must not reach the audio at all, so the count stays at 0.
    data->playSound("Coin");
    EXPECT_EQ(soundCount("Coin"), 0);

    tapNode(findNamed(title, "soundBtn"));
    EXPECT_TRUE(data->playSoundOn);
    EXPECT_FALSE(marker->isVisible());
}

TEST_F(MenusTest, TheMusicSwitchStopsAndStartsTheTitleTrack) {
    start(BeginScene::createScene());
    frame();
    EXPECT_EQ(data->currentMusicName, "music_1");
    EXPECT_TRUE(musicPlaying());
    BeginScene* title = onScreen<BeginScene>();

    // The stop is checked right after the tap, the start further down only after a frame has run.
    tapNode(findNamed(title, "musicBtn"));
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(findNamed(title, "musicDisableSp")->isVisible());
    EXPECT_FALSE(store().boolValue("play_music"));

    tapNode(findNamed(title, "musicBtn"));
    frame();
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(data->currentMusicName, "music_1");
}

TEST_F(MenusTest, TheTitleWithMusicOffStaysSilent) {
    // Set before the title is created, so the title has to honour a switch that was already off,
    // not one turned off while it is shown.
    data->setPlayMusicOn(false);
    start(BeginScene::createScene());
    frame();
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(findNamed(onScreen<BeginScene>(), "musicDisableSp")->isVisible());
}

// Escape on the title asks first; the question answers to keys and touches.
TEST_F(MenusTest, TheBackKeyOnTheTitleAsksBeforeTheGameEnds) {
    using engine::KeyCode;
    // One way of answering the question: the keys are pressed in order, then at most one of the
    // two buttons is tapped.
    struct Case {
        const char* answer;
        std::vector<KeyCode> keys;  // after the Escape that asks
        bool tapYes, tapNo;
        bool ends;
    };
    // Escape both asks and declines: the first press opens the question, a second one closes it
    // and leaves the game running.
    const Case cases[] = {
        {"Return", {KeyCode::Enter}, false, false, true},
        {"Y", {KeyCode::Y}, false, false, true},
        {"Escape again", {KeyCode::Escape}, false, false, false},
        {"N", {KeyCode::N}, false, false, false},
        {"tap on Yes", {}, true, false, true},
        {"tap on No", {}, false, true, false},
    };
    for (const Case& c : cases) {
        start(BeginScene::createScene());
        key(KeyCode::Escape);
        auto* question = onScreen<QuitConfirmLayer>();
        ASSERT_NE(question, nullptr) << c.answer;
        // Asking alone must not end anything; this is checked before any answer is given.
        EXPECT_FALSE(director()->isEnded()) << c.answer;
        for (KeyCode k : c.keys) key(k);
        if (c.tapYes) tapNode(question->yesButton());
        if (c.tapNo) tapNode(question->noButton());
        EXPECT_EQ(director()->isEnded(), c.ends) << c.answer;
        if (!c.ends) {
            EXPECT_EQ(onScreen<QuitConfirmLayer>(), nullptr) << c.answer << ": the question stays";
            EXPECT_NE(onScreen<BeginScene>(), nullptr) << c.answer;
        }
        // Some answers end the director. A new one for every case keeps that ended state away from
        // the next.
        restartDirector();
    }
}

// Escape (the pad's Back) leads one screen back, as the screen's own button
// does; from the pre-level screen the level then never opens.
TEST_F(MenusTest, TheBackKeyGoesBackOneScreen) {
    provideLevel(3);
    struct Case {
        const char* screen;
        // A function, not a finished scene, so that each scene is created when its turn comes,
        // after the director was restarted for it.
        std::function<engine::Scene*()> make;
        const char* back;
        float wait;  // seconds on the screen before Escape
    };
    const Case cases[] = {
        {"levels", [] { return LevelSelectScene::createScene(); }, "title", 0.f},
        // The level would open while the screen fades out.
        {"pre-level", [] { return PreScene::createScene(3); }, "levels", 1.9f},
        {"final", [] { return ConScene::createScene(); }, "levels", 0.f},
    };
    for (const Case& c : cases) {
        start(c.make());
        // The pre-level screen opens its level after 2 seconds. Waiting 1.9 leaves 0.1, so that
        // moment falls within the fade started by Escape.
        seconds(c.wait);
        EXPECT_EQ(screenOnDisplay(), c.screen);
        key(engine::KeyCode::Escape);
        finishFade();
        EXPECT_EQ(screenOnDisplay(), c.back) << c.screen;
        // Long enough for an opening that was still pending to show itself: the screen reached by
        // Escape has to be the one that stays.
        seconds(3.f);
        EXPECT_EQ(screenOnDisplay(), c.back) << c.screen << ": the screen went on";
        restartDirector();
    }
}

// A key pressed during a fade and held past its end counts as pressed on the
// new screen, but a menu acts only on keys pressed while it was shown.
TEST_F(MenusTest, AKeyHeldThroughAFadeDoesNotActOnTheNextScreen) {
    start(LevelSelectScene::createScene());
    key(engine::KeyCode::Escape);
    // A few frames into the fade from the level select to the title. The assertion makes sure the
    // next press really falls inside it.
    frame(5);
    ASSERT_TRUE(director()->isFading());
    // Press and release are sent separately, so that the key is still down when the title takes
    // over.
    driver().keyDown(engine::KeyCode::Escape);
    finishFade();
    ASSERT_NE(onScreen<BeginScene>(), nullptr);
    driver().keyUp(engine::KeyCode::Escape);
    frame();
    EXPECT_EQ(onScreen<QuitConfirmLayer>(), nullptr) << "the held Escape asked to quit";
    // A fresh press on the same title does ask, which shows that the earlier one was ignored for
    // its timing and not because the key does nothing.
    key(engine::KeyCode::Escape);
    EXPECT_NE(onScreen<QuitConfirmLayer>(), nullptr);
}

TEST_F(MenusTest, StartLeadsToTheLevelSelectAndTheTitleTrackPlaysOn) {
    start(BeginScene::createScene());
    frame();
    // Comparing ids is stricter than asking whether music plays: a title track started again would
    // also be playing, but under another id.
    const int track = data->currentMusicId;
    tapNode(findNamed(onScreen<BeginScene>(), "startBtn"));
    finishFade();
    EXPECT_NE(onScreen<LevelSelectScene>(), nullptr);
    EXPECT_EQ(onScreen<BeginScene>(), nullptr);
    EXPECT_EQ(data->currentMusicId, track);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(MenusTest, TheDemoLevelBehindTheTitleGetsNoTouches) {
    start(BeginScene::createScene());
    // The title holds a real GameScene running level 0, so the search that finds played levels
    // finds this one too.
    GameScene* demo = onScreen<GameScene>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->level, 0);
    tap(engine::Vec2(300.f, 300.f));
    EXPECT_NE(onScreen<BeginScene>(), nullptr);
    // A tap that got through could start a change of screen, so the absence of a fade is checked
    // along with the title still being there.
    EXPECT_FALSE(director()->isFading());
}

TEST_F(MenusTest, PrivacyPolicyOpensTheConfiguredWebPage) {
    std::vector<std::string> opened;
    // Takes the place of the real launcher, so no browser opens; it records the address and
    // reports success.
    engine::setWebAddressLauncher([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    start(BeginScene::createScene());
    BeginScene* title = onScreen<BeginScene>();
    ASSERT_NE(title->privacyText(), nullptr);
    EXPECT_EQ(title->privacyText()->text(), "Privacy Policy");
    tapNode(title->privacyText());
    // An assertion and not an expectation, because the lines after it read the first entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], BeginScene::privacyPolicyAddress());
    EXPECT_TRUE(engine::isOpenableWebAddress(opened[0]));
}

// ---- Level select ----

struct ReachCase {
    int reach;
    // Counted from 0: reached level 15 lies on page (15 - 1) / 10 = 1.
    std::size_t openPage;
    bool leftEnabled;
    bool rightEnabled;
};

class LevelSelectReach : public MenusTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(LevelSelectReach, OpensOnThePageOfTheHighestLevelReached) {
    const ReachCase& c = GetParam();
    // Has to come before the scene is created, as the opening page and the locks are worked out
    // from it.
    data->setReachLevelNum(c.reach);
    start(LevelSelectScene::createScene());
    LevelSelectScene* select = onScreen<LevelSelectScene>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->pageView()->pageCount(), 7u);
    EXPECT_EQ(select->pageView()->currentPage(), c.openPage);
    EXPECT_EQ(select->leftPageButton()->isEnabled(), c.leftEnabled);
    EXPECT_EQ(select->rightPageButton()->isEnabled(), c.rightEnabled);

    // Walks through all seven pages, not only the one on display, so locks on pages out of sight
    // are checked too.
    for (int level = 1; level <= 70; ++level) {
        engine::Button* button = levelButton(select, level);
        ASSERT_NE(button, nullptr) << level;
        auto* text = dynamic_cast<engine::TextWidget*>(button->childByName("levelTxt"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), std::to_string(level));
        // A locked tile shows its padlock, not its number over it.
        EXPECT_EQ(text->isVisible(), level <= c.reach) << "level " << level;
        EXPECT_EQ(button->isEnabled(), level <= c.reach) << "level " << level;
        EXPECT_EQ(button->childByName("gemBlank1Sp")->isVisible(), level <= c.reach) << "level " << level;
        // Only the highest level reached has an action running; tiles before and after it stand
        // still.
        EXPECT_EQ(button->numberOfRunningActions() > 0, level == c.reach) << "wobble on level " << level;
    }
}

// Where a node is on the screen, design points.
engine::Rect onScreenBox(engine::Node* node) {
    // The node's own rectangle starts at its origin; the world transform adds the position and
    // scale of all its parents, so boxes from different depths can be compared.
    return node->nodeToWorldTransform().apply(engine::Rect(engine::Vec2(), node->contentSize()));
}

bool inside(const engine::Rect& box, const engine::Rect& area) {
    // Tolerates rounding in the transforms, so a box that ends exactly at the edge still counts as
    // inside.
    constexpr float kSlack = 0.5f;  // points
    return box.minX() >= area.minX() - kSlack && box.maxX() <= area.maxX() + kSlack &&
           box.minY() >= area.minY() - kSlack && box.maxY() <= area.maxY() + kSlack;
}

// The window changes shape one after the other (a resize, full screen): the
// level select opened afterwards has its return and page buttons, both rows
// of tiles and the page dots on the screen.
TEST_F(MenusTest, TheLevelSelectFitsTheWindowAfterEachChangeOfShape) {
    start(BeginScene::createScene());
    // From nearly square to very wide: 1024 / 768 is about 1.33, 1600 / 720 about 2.22.
    const engine::Size windows[] = {{1024, 768}, {1080, 720}, {1152, 720}, {1280, 720}, {1560, 720}, {1600, 720}};
    for (const engine::Size& window : windows) {
        SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
        director()->setFrameSize(window);
        // The design resolution is applied before the level select is created, since the screen is
        // laid out for the shape it finds. Here a new screen is opened for each window instead of
        // one on display being adapted.
        applyDesignResolution(window);
        start(LevelSelectScene::createScene());
        LevelSelectScene* select = onScreen<LevelSelectScene>();
        ASSERT_NE(select, nullptr);
        const engine::Rect visible = director()->visibleRect();
        EXPECT_TRUE(inside(onScreenBox(select->leftPageButton()), visible));
        EXPECT_TRUE(inside(onScreenBox(select->rightPageButton()), visible));
        // The page dots stand at the bottom middle of the page view.
        const engine::Rect pages = onScreenBox(select->pageView());
        EXPECT_GE(pages.minY(), visible.minY() - 0.5f) << "the page dots are off the screen";
        EXPECT_LE(pages.maxY(), visible.maxY() + 0.5f);
        for (int level = 1; level <= LevelSelectScene::kLevelsPerPage; ++level) {
            EXPECT_TRUE(inside(onScreenBox(levelButton(select, level)), visible)) << "level " << level;
        }
        // The return button is found by elimination: it is the direct child that is a button but
        // neither page arrow. The tiles' buttons lie deeper, below the page view, and do not get
        // in the way. Another button added directly to the screen would make this search
        // ambiguous.
        engine::Node* back = nullptr;
        for (engine::Node* child : select->children()) {
            if (dynamic_cast<engine::Button*>(child) != nullptr && child != select->leftPageButton() &&
                child != select->rightPageButton()) {
                back = child;
            }
        }
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(inside(onScreenBox(back), visible)) << "the return button";
    }
}

// The values sit at the edges of pages: 1 and 10 are the ends of the first page, 61 and 70 those
// of the last, 15 lies in between. Each end page has the arrow pointing outwards disabled.
INSTANTIATE_TEST_SUITE_P(Reach, LevelSelectReach,
                         ::testing::Values(ReachCase{1, 0, false, true}, ReachCase{10, 0, false, true},
                                           ReachCase{15, 1, true, true}, ReachCase{61, 6, true, false},
                                           ReachCase{70, 6, true, false}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) {
                             return "reach" + std::to_string(info.param.reach);
                         });

// A hand-edited reached level outside 1 to 70 opens the nearest page; at the
// bottom of int the page was computed from reach - 1 (undefined behaviour).
TEST_F(MenusTest, LevelSelectTakesAnyStoredReachedLevel) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so it
    // cannot simply be negated.
    const struct {
        int reach;
        std::size_t openPage;
    } cases[] = {{-2147483647 - 1, 0}, {-15, 0}, {0, 0}, {71, 6}, {2147483647, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        // Written straight to the store, past the setter, as an edited save would be.
        store().setBool("reach_level_num_has_key", true);
        store().setInt("reach_level_num", c.reach);
        // Makes the next read go to the store again; otherwise the value already loaded would be
        // used and the edited one never seen.
        data->reachLevelNumLoaded = false;
        start(LevelSelectScene::createScene());
        LevelSelectScene* select = onScreen<LevelSelectScene>();
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->pageView()->currentPage(), c.openPage);
        // Only the page is brought into range by these checks: at 0 or below even level 1 is
        // locked, while at 71 and above level 70 is open.
        EXPECT_EQ(levelButton(select, 1)->isEnabled(), c.reach >= 1);
        EXPECT_EQ(levelButton(select, 70)->isEnabled(), c.reach >= 70);
    }
}

TEST_F(MenusTest, LevelSelectShowsTheGemsTakenInEachLevel) {
    data->setReachLevelNum(3);
    // Level 2, gem 3. The checks below make sure that neither the other gems of that level nor the
    // same gem of level 1 light up.
    data->setGemPicked(2, 3);
    start(LevelSelectScene::createScene());
    LevelSelectScene* select = onScreen<LevelSelectScene>();
    engine::Button* two = levelButton(select, 2);
    EXPECT_FALSE(two->childByName("gem1Sp")->isVisible());
    EXPECT_FALSE(two->childByName("gem2Sp")->isVisible());
    EXPECT_TRUE(two->childByName("gem3Sp")->isVisible());
    EXPECT_FALSE(levelButton(select, 1)->childByName("gem3Sp")->isVisible());
}

// A level last won with an assist on says so on its tile; won again without,
// it no longer does.
TEST_F(MenusTest, LevelSelectMarksTheLevelsLastWonWithAnAssist) {
    data->setReachLevelNum(4);
    data->setAssistedWin(2, true);
    // Level 3 is marked and then unmarked, so the later win has to replace the earlier one; level
    // 1 was never marked.
    data->setAssistedWin(3, true);
    data->setAssistedWin(3, false);
    start(LevelSelectScene::createScene());
    LevelSelectScene* select = onScreen<LevelSelectScene>();
    ASSERT_NE(select, nullptr);
    auto marked = [&](int level) {
        // The label is not inside the button but next to it in the tile, so the search goes
        // through the children of the button's parent.
        for (engine::Node* child : levelButton(select, level)->parent()->children()) {
            auto* label = dynamic_cast<engine::TextLabel*>(child);
            if (label != nullptr && label->text() == "assist") return true;
        }
        return false;
    };
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
}

TEST_F(MenusTest, AnUnlockedLevelOpensItsPreLevelScreenAndALockedOneNothing) {
    data->setReachLevelNum(3);
    start(LevelSelectScene::createScene());
    LevelSelectScene* select = onScreen<LevelSelectScene>();
    // Level 4 is the first locked one when 3 is reached, the closest a tap can come to an open
    // level without opening anything.
    tapNode(levelButton(select, 4));
    frame();
    EXPECT_FALSE(director()->isFading());

    tapNode(levelButton(select, 2));
    finishFade();
    PreScene* pre = onScreen<PreScene>();
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(pre->level, 2);
    // One click for two taps: the locked tile makes no sound either.
    EXPECT_EQ(soundCount("Button"), 1);
}

TEST_F(MenusTest, PageButtonsTurnPagesAndStopAtTheEnds) {
    // Opens on page 1, so the left arrow has one page to turn before it reaches the end.
    data->setReachLevelNum(15);
    start(LevelSelectScene::createScene());
    LevelSelectScene* select = onScreen<LevelSelectScene>();
    tapNode(select->leftPageButton());
    EXPECT_EQ(select->pageView()->currentPage(), 0u);
    EXPECT_FALSE(select->leftPageButton()->isEnabled());
    EXPECT_TRUE(select->rightPageButton()->isEnabled());
    // Lets the page finish turning before the next tap; the page number and the arrows were
    // already right directly after the tap.
    seconds(0.5f);
    // Exactly six turns lead from page 0 to page 6, the last.
    for (int i = 0; i < 6; ++i) {
        tapNode(select->rightPageButton());
        seconds(0.5f);
    }
    EXPECT_EQ(select->pageView()->currentPage(), 6u);
    EXPECT_FALSE(select->rightPageButton()->isEnabled());
    EXPECT_TRUE(select->leftPageButton()->isEnabled());
    EXPECT_EQ(soundCount("Button"), 0) << "the page buttons make no sound";
}

TEST_F(MenusTest, ReturnGoesToTheTitle) {
    start(LevelSelectScene::createScene());
    // Called directly instead of through a tap on the button; the click is still expected, so it
    // belongs to going back itself.
    onScreen<LevelSelectScene>()->goBack();
    finishFade();
    EXPECT_NE(onScreen<BeginScene>(), nullptr);
    EXPECT_EQ(soundCount("Button"), 1);
}

// The keyboard's focus on the menus: it shows at the first key, starts on
// the title's start and on the level to play next, passes over locked
// levels, turns pages with Page Up / Page Down and hides at a touch.
TEST_F(MenusTest, TheFocusMovesByKeysOverThePressableButtons) {
    using engine::KeyCode;
    start(BeginScene::createScene());
    // Starts from a hidden focus, whatever input came before, so that the next key has something
    // to show.
    tap(engine::Vec2(5.f, 5.f));
    EXPECT_FALSE(MenuFocus::isShown()) << "a touch hides the focus";
    key(KeyCode::Down);
    EXPECT_TRUE(MenuFocus::isShown());
    MenuFocus* focus = findNode<MenuFocus>(running());
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->focused(), findNamed(running(), "startBtn")) << "the first key only shows the focus";
    key(KeyCode::Down);
    EXPECT_NE(focus->focused(), findNamed(running(), "startBtn"));
    // Back up to the start button, so that Enter presses it and the title fades out.
    key(KeyCode::Up);
    key(KeyCode::Enter);
    finishFade();

    // The level select is started afresh although Enter has just led to one, because the reached
    // level has to be set before the screen is built.
    data->setReachLevelNum(3);
    start(LevelSelectScene::createScene());
    LevelSelectScene* select = onScreen<LevelSelectScene>();
    ASSERT_NE(select, nullptr);
    // Every screen has its own focus, so the title's pointer is not used any further.
    focus = findNode<MenuFocus>(select);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->focused(), levelButton(select, 3));
    key(KeyCode::Left);
    EXPECT_EQ(focus->focused(), levelButton(select, 2));
    // The first Right returns from 2 to 3. The second finds level 4 locked and goes on to the page
    // arrow.
    key(KeyCode::Right);
    key(KeyCode::Right);
    EXPECT_EQ(focus->focused(), select->rightPageButton()) << "the locked level 4 took the focus";
    key(KeyCode::Down);
    // Going down must not land on a locked tile either, so all the locked ones on this page, 4 to
    // 10, are ruled out.
    for (int level = 4; level <= 10; ++level) EXPECT_NE(focus->focused(), levelButton(select, level)) << level;

    key(KeyCode::PageDown);
    seconds(1.f);
    EXPECT_EQ(select->pageView()->currentPage(), 1u);
    key(KeyCode::PageUp);
    seconds(1.f);
    EXPECT_EQ(select->pageView()->currentPage(), 0u);
    // Returning to a page puts the focus on its first open level, not on level 3, where it stood
    // when the screen opened.
    EXPECT_EQ(focus->focused(), levelButton(select, 1)) << "the page's first open level";
    key(KeyCode::Right);
    key(KeyCode::Enter);
    finishFade();
    PreScene* pre = onScreen<PreScene>();
    ASSERT_NE(pre, nullptr) << "Return on a level tile opens its pre-level screen";
    EXPECT_EQ(pre->level, 2);

    tap(engine::Vec2(5.f, 5.f));
    EXPECT_FALSE(MenuFocus::isShown());
}

// Paged by keys or the pad's shoulder onto a page of locked levels (browsed
// to see what lies ahead), the focus waits on the page arrow that goes on,
// or at the last page on the one that goes back: never on the return button,
// where Return would leave the screen. The arrows stay as a finger finds them.
TEST_F(MenusTest, OnAPageOfLockedLevelsTheFocusWaitsOnAPageArrow) {
    using engine::KeyCode;
    // The reached level decides the page the screen opens on; in all three cases the page after it
    // holds nothing but locked levels.
    struct Case {
        int reach;
        KeyCode nextPage;
        bool rightArrow;  // the arrow the focus is expected on
    };
    // Reached levels 1 and 7 open on page 0 and lead to page 1, with more pages after it. Reached
    // level 55 opens on page 5 and leads to page 6, where there is no further page and the right
    // arrow is of no use.
    const Case cases[] = {
        {1, KeyCode::PageDown, true},
        {7, KeyCode::PadRightShoulder, true},
        {55, KeyCode::PageDown, false},  // the next page is the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reached level " + std::to_string(c.reach));
        data->setReachLevelNum(c.reach);
        start(LevelSelectScene::createScene());
        LevelSelectScene* select = onScreen<LevelSelectScene>();
        ASSERT_NE(select, nullptr);
        MenuFocus* focus = findNode<MenuFocus>(select);
        ASSERT_NE(focus, nullptr);
        const std::size_t page = static_cast<std::size_t>((c.reach - 1) / LevelSelectScene::kLevelsPerPage);
        // Whether the focus is shown is shared by all screens and still holds from the case
        // before. Hiding it here makes the next key only show the focus again, without moving it.
        MenuFocus::noteInput(false);
        key(KeyCode::Down);
        ASSERT_EQ(focus->focused(), levelButton(select, c.reach)) << "the first key shows the level to play next";

        key(c.nextPage);
        seconds(1.f);
        ASSERT_EQ(select->pageView()->currentPage(), page + 1);
        engine::Button* arrow = c.rightArrow ? select->rightPageButton() : select->leftPageButton();
        EXPECT_EQ(focus->focused(), arrow);
        // From page 1, Enter on the arrow goes to page 2, which is locked too, so the focus stays
        // on the same arrow.
        if (c.rightArrow) {
            key(KeyCode::Enter);
            seconds(1.f);
            EXPECT_EQ(select->pageView()->currentPage(), page + 2) << "Return turns on";
            EXPECT_EQ(focus->focused(), arrow);
        }
        // Now the paging goes the other way. From page 2 this reaches page 1, still locked, so the
        // focus waits on the left arrow and a second press is needed to get to page 0. From page 6
        // a single press is enough to reach page 5.
        key(KeyCode::PageUp);
        seconds(1.f);
        if (c.rightArrow) {
            EXPECT_EQ(focus->focused(), select->leftPageButton()) << "back onto another locked page";
            key(KeyCode::PageUp);
            seconds(1.f);
        }
        // The division drops the place within the page: 55 gives 54 / 10 * 10 + 1 = 51, while 1
        // and 7 both give 1.
        EXPECT_EQ(focus->focused(), levelButton(select, (c.reach - 1) / 10 * 10 + 1)) << "the page's first open level";
        // Compares with the pointer from the beginning of the case, so leaving the screen and
        // coming back to a new one would fail as well.
        EXPECT_EQ(onScreen<LevelSelectScene>(), select) << "nothing left the level select";
    }

    // A finger still browses the locked pages.
    data->setReachLevelNum(1);
    start(LevelSelectScene::createScene());
    LevelSelectScene* select = onScreen<LevelSelectScene>();
    // Only level 1 is open, so everything on page 1 is locked; the arrow has to work and stay
    // enabled all the same.
    tapNode(select->rightPageButton());
    seconds(0.5f);
    EXPECT_EQ(select->pageView()->currentPage(), 1u);
    EXPECT_TRUE(select->rightPageButton()->isEnabled());
}

// ---- Pre-level screen ----

TEST_F(MenusTest, ThePreLevelScreenOpensItsLevelTwoSecondsLater) {
    start(PreScene::createScene(7));
    PreScene* pre = onScreen<PreScene>();
    ASSERT_NE(pre, nullptr);
    auto* text = dynamic_cast<engine::TextWidget*>(findNamed(pre, "levelTxt"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "7");

    // Stops two frames short of 2 seconds and then runs those two, so the fade has to begin within
    // that narrow gap. This catches a level opening too early as well as too late.
    frame(framesOf(2.0f) - 2);
    EXPECT_FALSE(director()->isFading()) << "the level opened before 2.0 s";
    frame(2);
    EXPECT_TRUE(director()->isFading());
    finishFade();
    GameScene* game = onScreen<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->level, 7);
}

TEST_F(MenusTest, ThePreLevelScreenRefillsHitPointsThatRanOutAndIsSilent) {
    // Runs out the hit points before the screen is created, which then has to fill them up to 2
    // and write that to the store.
    data->setBloodNum(0);
    // Music is running beforehand, so that the silence found below is the work of the pre-level
    // screen.
    data->playMusic("music_1");
    frame();
    start(PreScene::createScene(3));
    EXPECT_EQ(data->bloodNum, 2);
    EXPECT_EQ(store().intValue("blood_num"), 2);
    EXPECT_FALSE(musicPlaying());

    // The refill applies only to hit points that ran out: 3 stays 3 and is not set back to 2.
    data->setBloodNum(3);
    start(PreScene::createScene(3));
    EXPECT_EQ(data->bloodNum, 3);
}

TEST_F(MenusTest, ALevelThatCannotBeLoadedLeadsBackToTheLevelSelectWithAMessage) {
    // The level counts as reached below, so it is the failed loading, not a lock, that sends the
    // player back.
    breakLevel(9);
    data->setReachLevelNum(9);
    start(PreScene::createScene(9));
    // The failure shows only when the level is due to open, after the usual 2 seconds on the
    // pre-level screen.
    seconds(2.0f);
    finishFade();
    EXPECT_NE(onScreen<LevelSelectScene>(), nullptr);
    auto* notice = dynamic_cast<engine::TextLabel*>(findNamed(running(), "noticeTxt"));
    ASSERT_NE(notice, nullptr);
    // Only the level's number is looked for, so the rest of the message can be reworded without
    // touching this test.
    EXPECT_NE(notice->text().find("Level 9"), std::string::npos) << notice->text();
    seconds(5.f);
    EXPECT_EQ(findNamed(running(), "noticeTxt"), nullptr) << "the message stays for good";
}

// ---- Final screen ----

TEST_F(MenusTest, TheFinalScreenPlaysTheWinAndLeadsToTheLevelSelect) {
    // A level's track is playing when the final screen opens, so the check for silence means that
    // the screen stopped it.
    data->playMusic("music_5");
    frame();
    start(ConScene::createScene());
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(soundCount("Game Win"), 1);
    tapNode(findNamed(running(), "levelsBtn"));
    finishFade();
    EXPECT_NE(onScreen<LevelSelectScene>(), nullptr);
}

}  // namespace
}  // namespace screens_test
