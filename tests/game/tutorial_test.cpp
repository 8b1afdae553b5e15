// The first-level tutorial inside a real level-1 game scene: its three steps,
// what advances them, the hole it cuts around the controls, and its end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_constants.h"
#include "app/quarn_application.h"
#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/shape_node.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "game/tutorial_layer.h"
#include "screens/menu_focus.h"
#include "game_world.h"

namespace {

using engine::KeyCode;
using engine::Rect;
using engine::Vec2;
using game_test::flatLevel;
using game_test::GameWorld;

constexpr int kTutorialLevel = 1;
// Longer than any step's label animation and hole slide, frames.
constexpr int kSettleFrames = 60;
const Vec2 kMiddle(568.f, 320.f);

std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g) %g x %g", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}

class TutorialTest : public GameWorld {
protected:
    // Level 1 with nothing stored yet: the scene enters in the first frame
    // and announces the tutorial.
    TutorialLayer* playLevelOne() {
        if (play(flatLevel(), kTutorialLevel) == nullptr) return nullptr;
        return tutorial();
    }

    TutorialLayer* tutorial() const {
        if (scene == nullptr) return nullptr;
        for (engine::Node* child : scene->children()) {
            if (auto* t = dynamic_cast<TutorialLayer*>(child)) return t;
        }
        return nullptr;
    }

    // Steps frames until the flag is set; false when it never is.
    bool settle(const bool& ready) { return driver->runUntil([&ready] { return ready; }, kSettleFrames); }

    // Where the hole is on the screen (design points).
    static Rect holeOnScreen(const TutorialLayer& t) {
        Rect r;
        if (t.clipper == nullptr || !t.clipper->stencilWorldRect(t.clipper->nodeToWorldTransform(), &r)) {
            ADD_FAILURE() << "the hole is not one rectangle";
        }
        return r;
    }

    // The HUD button drawn at that HUD position, on the screen.
    Rect buttonOnScreen(const Vec2& centre) const {
        for (engine::Node* child : scene->hud->children()) {
            if (child->position() != centre) continue;
            const engine::Transform toWorld = scene->hud->nodeToWorldTransform();
            return toWorld.apply(child->boundingBox());
        }
        ADD_FAILURE() << "no button at (" << centre.x << ", " << centre.y << ")";
        return Rect();
    }

    static bool covers(const Rect& hole, const Rect& button) {
        return hole.minX() <= button.minX() && button.maxX() <= hole.maxX() && hole.minY() <= button.minY() &&
               button.maxY() <= hole.maxY();
    }

    // Is the pressed picture of the button at that HUD position showing?
    bool buttonShowsPressed(const Vec2& centre) const {
        int visible = 0;
        int shown = -1;
        int index = 0;
        for (engine::Node* child : scene->hud->children()) {
            if (child->position() != centre) continue;
            if (child->isVisible()) {
                ++visible;
                shown = index;
            }
            ++index;
        }
        EXPECT_EQ(visible, 1);
        return shown == 1;  // the pressed sprite is added after the normal one
    }

    // Waits for the step's label to settle, then taps.
    void dismissOneStep(const bool& ready) {
        ASSERT_TRUE(settle(ready));
        driver->tap(kMiddle);
        frame();
    }
};

TEST_F(TutorialTest, IsAddedAboveTheHudAlignedWithTheScreenAndWaits) {
    int announced = 0;
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();
    engine::CustomEventListener* spy =
        input.addCustomListener("MSG_SHOW_TUTORIAL", [&announced](const engine::CustomEvent&) { ++announced; });
    TutorialLayer* t = playLevelOne();
    input.removeListener(spy);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(t->localZOrder(), 5);
    EXPECT_EQ(t->position().y, -scene->fgHeight);
    EXPECT_EQ(t->nodeToWorldSpace(Vec2()), Vec2());
    EXPECT_EQ(t->highlightMargin, 80);
    // The announcement paused the game with its sound and started step 1.
    EXPECT_TRUE(data->paused);
    EXPECT_EQ(soundCount("Pause On"), 1);
    EXPECT_TRUE(t->step1Started);
}

TEST_F(TutorialTest, TapsBeforeTheAnnouncementDoNothing) {
    // A level-1 scene that has not finished entering: the tutorial waits.
    engine::Scene* root = engine::Scene::create();
    TutorialLayer* t = TutorialLayer::create();
    ASSERT_NE(t, nullptr);
    root->addChild(t);
    engine::SceneDirector::instance()->runScene(root);
    frame();
    driver->tap(kMiddle);
    frame();
    engine::SceneDirector::instance()->inputDispatcher().dispatchCustomEvent("MSG_NEXT_TUTORIAL");
    frame(kSettleFrames);
    EXPECT_FALSE(t->step1Started || t->step2Started || t->step3Started);
    EXPECT_EQ(t->label, nullptr);
    EXPECT_EQ(t->clipper, nullptr);
    EXPECT_FALSE(data->paused);

    engine::SceneDirector::instance()->inputDispatcher().dispatchCustomEvent("MSG_SHOW_TUTORIAL");
    EXPECT_TRUE(t->step1Started);
    EXPECT_TRUE(data->paused);
    ASSERT_NE(t->label, nullptr);
    EXPECT_EQ(t->label->text(), tutorialText1);
}

// Each step in turn: a tap while its label still animates is ignored, the
// first tap after it settles moves on. Steps 1 and 3 are left with a tap,
// step 2 with a key (the HUD passes key presses on).
TEST_F(TutorialTest, TapsDuringALabelAnimationAreIgnoredAndTheNextOneAdvances) {
    TutorialLayer* t = playLevelOne();
    ASSERT_NE(t, nullptr);
    engine::RefPtr<TutorialLayer> keep(t);

    const struct {
        const char* text;
        bool TutorialLayer::*ready;
        bool TutorialLayer::*nextStarted;  // null for the last step
        bool byKey;
    } steps[] = {
        {tutorialText1, &TutorialLayer::step1Ready, &TutorialLayer::step2Started, false},
        {tutorialText2, &TutorialLayer::step2Ready, &TutorialLayer::step3Started, true},
        {tutorialText3, &TutorialLayer::step3Ready, nullptr, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        frame();
        ASSERT_FALSE(t->*s.ready) << "the label should still be animating";
        driver->tap(kMiddle);
        frame();
        if (s.nextStarted != nullptr) {
            EXPECT_FALSE(t->*s.nextStarted);
        }
        EXPECT_EQ(t->parent(), scene);

        ASSERT_TRUE(settle(t->*s.ready));
        ASSERT_NE(t->label, nullptr);
        EXPECT_EQ(t->label->text(), s.text);
        EXPECT_EQ(t->label->scaleX(), 1.f);
        EXPECT_EQ(t->label->opacity(), 255);
        if (s.byKey) {
            driver->keyDown(KeyCode::Space);
            frame();
            driver->keyUp(KeyCode::Space);
        } else {
            driver->tap(kMiddle);
        }
        frame();
        if (s.nextStarted != nullptr) {
            EXPECT_TRUE(t->*s.nextStarted);
        }
    }
    EXPECT_EQ(t->parent(), nullptr);
}

TEST_F(TutorialTest, EachStepCutsTheHoleAroundItsControls) {
    TutorialLayer* t = playLevelOne();
    ASSERT_NE(t, nullptr);
    engine::RefPtr<TutorialLayer> keep(t);
    ASSERT_NE(t->clipper, nullptr);
    EXPECT_TRUE(t->clipper->isInverted());
    ASSERT_EQ(t->clipper->children().size(), 1u);
    auto* dark = dynamic_cast<engine::ColorLayer*>(t->clipper->children()[0]);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->opacity(), 220);
    EXPECT_EQ(dark->color(), (engine::Color3{0, 0, 0}));
    ASSERT_NE(t->label, nullptr);
    EXPECT_EQ(t->label->position(), kMiddle);
    EXPECT_EQ(t->label->fontSize(), 36.f);
    EXPECT_EQ(t->label->widthLimit(), 600.f);
    EXPECT_EQ(t->label->hAlign(), engine::HAlign::Left);

    const Vec2 rightButton = data->moveButtonsPos;
    const Vec2 leftButton = rightButton - Vec2(200.f, 0.f);
    // On the 1136 x 640 view: where the hole enters, where it stops, and the
    // buttons it must uncover.
    const struct {
        const char* name;
        bool TutorialLayer::*ready;
        Rect entering, settled;
        Vec2 buttons[2];
        int buttonCount;
    } steps[] = {
        {"move", &TutorialLayer::step1Ready, Rect(-390, 10, 390, 160), Rect(0, 10, 390, 160),
         {leftButton, rightButton}, 2},
        {"jump", &TutorialLayer::step2Ready, Rect(1136, 30, 220, 160), Rect(916, 30, 220, 160),
         {data->jumpButtonPos}, 1},
        {"fire", &TutorialLayer::step3Ready, Rect(1136, 210, 200, 160), Rect(936, 210, 200, 160),
         {data->fireButtonPos}, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The slide takes 0.3 s, 18 frames, the first of which has passed.
        const Rect entering = holeOnScreen(*t);
        EXPECT_EQ(entering.size, s.entering.size) << describe(entering);
        EXPECT_EQ(entering.minY(), s.entering.minY()) << describe(entering);
        const float firstFrame = (s.settled.minX() - s.entering.minX()) / 18.f;
        EXPECT_NEAR(entering.minX(), s.entering.minX() + firstFrame, 0.01f) << describe(entering);
        frame(kSettleFrames);
        ASSERT_TRUE(t->*s.ready);
        const Rect settled = holeOnScreen(*t);
        EXPECT_EQ(settled, s.settled) << describe(settled);
        for (int i = 0; i < s.buttonCount; ++i) {
            const Rect button = buttonOnScreen(s.buttons[i]);
            EXPECT_TRUE(covers(settled, button)) << describe(settled) << " vs " << describe(button);
        }
        driver->tap(kMiddle);
        frame();
    }
}

TEST_F(TutorialTest, TheThirdStepRecordsItAndLevelOneThenStartsWithout) {
    TutorialLayer* t = playLevelOne();
    ASSERT_NE(t, nullptr);
    engine::RefPtr<TutorialLayer> keep(t);
    dismissOneStep(t->step1Ready);
    dismissOneStep(t->step2Ready);
    EXPECT_FALSE(engine::SettingsStore::shared().boolValue("tutorial_showed"));
    EXPECT_TRUE(data->paused);
    const std::string music = data->currentMusicName;
    dismissOneStep(t->step3Ready);

    EXPECT_TRUE(engine::SettingsStore::shared().boolValue("tutorial_showed"));
    EXPECT_TRUE(data->tutorialShowed);
    EXPECT_EQ(t->parent(), nullptr);
    EXPECT_EQ(t->clipper, nullptr);
    EXPECT_EQ(t->label, nullptr);
    EXPECT_FALSE(data->paused);
    EXPECT_EQ(soundCount("Pause Off"), 1);
    EXPECT_NE(data->currentMusicName, "");
    // Nothing of it answers any more.
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();
    input.dispatchCustomEvent("MSG_SHOW_TUTORIAL");
    input.dispatchCustomEvent("MSG_NEXT_TUTORIAL");
    EXPECT_FALSE(data->paused);
    keep = nullptr;

    // The level runs on: the hero moves.
    const float x = scene->player->position().x;
    data->rightPressed = true;
    frame(30);
    EXPECT_GT(scene->player->position().x, x);

    // A new start of level 1, as a new process would read the settings.
    forgetState();
    engine::SettingsStore::closeShared();
    ASSERT_NE(play(flatLevel(), kTutorialLevel), nullptr);
    EXPECT_EQ(tutorial(), nullptr);
    for (engine::Node* child : scene->children()) EXPECT_LT(child->localZOrder(), 5);
    EXPECT_FALSE(data->paused);
}

TEST_F(TutorialTest, NeverConsumesATouchTheJumpButtonStillJumps) {
    TutorialLayer* t = playLevelOne();
    ASSERT_NE(t, nullptr);
    engine::RefPtr<TutorialLayer> keep(t);
    dismissOneStep(t->step1Ready);
    ASSERT_TRUE(t->step2Started);
    ASSERT_TRUE(settle(t->step2Ready));

    // The game paused as the scene entered, before the hero's first step, so
    // it has not landed yet; stand it so that the jump itself goes through.
    scene->player->onGroundFlag = true;
    // Held on the jump button: the HUD presses jump at once.
    const Vec2 jump = data->jumpButtonPos;
    const int jumpSounds = soundCount("Jump Small");
    driver->touchBegan(0, jump);
    frame();
    EXPECT_TRUE(data->jumpHeld);
    EXPECT_TRUE(buttonShowsPressed(jump));
    EXPECT_EQ(soundCount("Jump Small"), jumpSounds + 1);
    EXPECT_FALSE(t->step3Started);
    // Lifted: the HUD lets go and the same touch moves the tutorial on.
    driver->touchEnded(0, jump);
    frame();
    EXPECT_FALSE(data->jumpHeld);
    EXPECT_FALSE(buttonShowsPressed(jump));
    EXPECT_TRUE(t->step3Started);

    // The move buttons too, and a finger on each at once.
    driver->touchBegan(1, data->moveButtonsPos);
    driver->touchBegan(2, data->fireButtonPos);
    frame();
    EXPECT_TRUE(data->rightPressed);
    EXPECT_TRUE(data->firePressed);
    driver->touchEnded(1, data->moveButtonsPos);
    driver->touchEnded(2, data->fireButtonPos);
    frame();
    EXPECT_FALSE(data->rightPressed);
    EXPECT_FALSE(data->firePressed);
}

TEST_F(TutorialTest, LeavingTheSceneHalfwayLeavesItUnseenAndDeaf) {
    TutorialLayer* t = playLevelOne();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(settle(t->step1Ready));
    engine::SceneDirector::instance()->replaceScene(engine::Scene::create());
    frame();
    scene = nullptr;  // gone with its scene, the tutorial too
    // Its listeners went with it: these reach nothing that is gone.
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();
    input.dispatchCustomEvent("MSG_NEXT_TUTORIAL");
    input.dispatchCustomEvent("MSG_SHOW_TUTORIAL");
    driver->tap(kMiddle);
    frame();
    EXPECT_FALSE(engine::SettingsStore::shared().boolValue("tutorial_showed"));

    forgetState();
    ASSERT_NE(play(flatLevel(), kTutorialLevel), nullptr);
    EXPECT_NE(tutorial(), nullptr);
}

// VisibleRect keeps the first area it reads for the life of the process, so
// the narrower view is checked in a process of its own (a fresh run of this
// test alone, which reads nothing before the view is set).
TEST_F(TutorialTest, OnANarrowerViewTheFireHoleStopsAtTheDesignWidthLessItsWidth) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine::SceneDirector::instance()->setFrameSize(engine::Size(960, 640));
            applyDesignResolution(engine::Size(960, 640));  // visible (88, 0) 960 x 640
            std::string problems;
            TutorialLayer* t = playLevelOne();
            if (t == nullptr) problems += "no tutorial; ";
            if (t != nullptr) {
                for (bool* ready : {&t->step1Ready, &t->step2Ready}) {
                    if (!settle(*ready)) problems += "a step never settled; ";
                    driver->tap(kMiddle);
                    frame();
                }
                if (!settle(t->step3Ready)) problems += "step 3 never settled; ";
                frame(kSettleFrames);
                const float right = 88.f + 960.f;
                // 200 wide from 1136 - 200, which leaves only 32 of the 120
                // points it keeps left of the fire button on a full view.
                const int w = static_cast<int>(right - data->fireButtonPos.x + 80.f + 40.f);
                const Rect hole = holeOnScreen(*t);
                const Rect expected(1136.f - static_cast<float>(w), data->fireButtonPos.y - 80.f, 200.f, 160.f);
                if (w != 200 || hole != expected) problems += "fire hole " + describe(hole) + "; ";
                if (data->fireButtonPos.x - hole.minX() != 32.f) problems += "margin left of fire; ";
            }
            std::fprintf(stderr, "%s", problems.c_str());
            TearDown();
            std::_Exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Started while keys (or a pad) are in use, the steps name the bound keys (or
// buttons) and cut no hole where the touch buttons are hidden; by touch they
// speak of the buttons on the screen. The fire key that dismisses the last
// step fires nothing.
TEST_F(TutorialTest, TheStepsNameTheKeysThatStartedItAndTheLastOneFiresNothing) {
    const struct {
        const char* by;
        bool keys;
        KeyCode last;     // the key pressed before level 1 started
        KeyCode dismiss;  // the key that dismisses each step (None: a tap on the fire button)
        const char* texts[3];
    } cases[] = {
        {"touch", false, KeyCode::None, KeyCode::None, {tutorialText1, tutorialText2, tutorialText3}},
        {"keyboard",
         true,
         KeyCode::Right,
         KeyCode::LeftShift,
         {"Move hero left and right with Left and Right!", "Hold Space down for higher jumps!",
          "Shoot at enemies with Left Shift!"}},
        {"pad",
         true,
         KeyCode::PadRight,
         KeyCode::PadWest,
         {"Move hero left and right with D-pad Left and D-pad Right!", "Hold Pad A down for higher jumps!",
          "Shoot at enemies with Pad X!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        freshSettings();
        forgetState();
        MenuFocus::noteInput(c.keys);
        MenuFocus::noteKeySource(c.last);
        TutorialLayer* t = playLevelOne();
        ASSERT_NE(t, nullptr);
        engine::RefPtr<TutorialLayer> keep(t);
        data->initBulletNum();
        const int bullets = data->bulletNum;
        const bool* ready[3] = {&t->step1Ready, &t->step2Ready, &t->step3Ready};
        for (int step = 0; step < 3; ++step) {
            ASSERT_TRUE(settle(*ready[step]));
            ASSERT_NE(t->label, nullptr);
            EXPECT_EQ(t->label->text(), c.texts[step]);
            if (!c.keys) {
                EXPECT_GT(holeOnScreen(*t).size.width, 0.f);
            } else {
                Rect hole;
                const bool drawn = t->clipper->stencilWorldRect(t->clipper->nodeToWorldTransform(), &hole);
                EXPECT_TRUE(!drawn || hole.size.width <= 0.f) << "a hole where no button shows: " << describe(hole);
            }
            if (c.dismiss == KeyCode::None) {
                driver->tap(data->fireButtonPos);
            } else {
                driver->keyDown(c.dismiss);
                frame();
                driver->keyUp(c.dismiss);
            }
            frame();
        }
        EXPECT_EQ(t->parent(), nullptr) << "the last step was not dismissed";
        EXPECT_FALSE(data->paused);
        frame(30);
        EXPECT_EQ(data->bulletNum, bullets) << "the key that ended the tutorial fired";
        EXPECT_EQ(soundCount("Fireball"), 0);
        keep = nullptr;
    }
}

}  // namespace
