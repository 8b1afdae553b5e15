// The HUD: touch zones and the three touch handlers through the engine's
// input dispatch, keys, the clock, counters and hearts.
#include <gtest/gtest.h>

#include <string>

#include "engine/events.h"
#include "app/player_settings.h"
#include "app/visible_rect.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "game_world.h"
#include "screens/stage_type.h"

namespace {

using engine::KeyCode;
using engine::Vec2;
using game_test::flatLevel;
using game_test::GameWorld;

// Every test starts inside a running flat level, with hud pointing at that level's layer. Tests
// drive it in two ways: touches and keys through driver followed by frame(), or hud->step() called
// directly when single steps have to be counted.
class HudTest : public GameWorld {
protected:
    // The checks are fatal, and googletest skips the test body when SetUp fails fatally. That is
    // why the tests use hud and data->player without checking them again.
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_NE(play(flatLevel()), nullptr);
        hud = scene->hud;
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(data->player, nullptr);
    }

    // The pause button's centre on the screen.
    Vec2 pauseCentre() const {
        // The pause picture is a grandchild of the HUD, and its bounding box is relative to its
        // panel, so the panel's position is added. The sum holds only while neither the panel nor
        // the HUD is scaled.
        for (engine::Node* panel : hud->children()) {
            if (engine::Node* pause = panel->childByName("pauseSp")) {
                return panel->position() + pause->boundingBox().middle();
            }
        }
        // A fatal ASSERT cannot be used in a function that returns a value, so this records the
        // failure and lets the test run on with the origin.
        ADD_FAILURE() << "no pause button";
        return Vec2();
    }

    // The fire button's bounding box on the screen.
    engine::Rect fireBox() const {
        const Vec2 centre = data->fireButtonPos;
        for (engine::Node* child : hud->children()) {
            // The button is found by exact position, so the lookup still works after the layout
            // moves it. When several pictures share the place, the first child wins.
            if (child->position() == centre) return child->boundingBox();
        }
        ADD_FAILURE() << "no fire button";
        return engine::Rect();
    }

    // The touch buttons drawn now (their normal pictures, opaque and shown).
    int visibleButtons() const {
        // Adds up the shown pictures at four places, so 4 means each button is drawn once. Hidden
        // or fully transparent pictures at the same place do not count.
        int shown = 0;
        for (const Vec2& place : {data->moveButtonsPos, data->jumpButtonPos, data->fireButtonPos}) {
            for (engine::Node* child : hud->children()) {
                if (child->position() == place && child->isVisible() && child->opacity() > 0) ++shown;
            }
        }
        // The data holds no position of its own for the left button, so its place is written out
        // here. It fits the right-handed layout only; a left-handed test must not use this count.
        const Vec2 leftButton = VisibleRect::leftBottom() + Vec2(110.f, 90.f);
        for (engine::Node* child : hud->children()) {
            if (child->position() == leftButton && child->isVisible() && child->opacity() > 0) ++shown;
        }
        return shown;
    }

    // Belongs to the scene that is playing. A test that calls play() again must fetch it again, or
    // it keeps pointing at the previous level's layer.
    HudLayer* hud = nullptr;
};

TEST_F(HudTest, TouchesAtTheSplitPressNoMoveButton) {
    const int split = hud->splitX();
    EXPECT_EQ(split, static_cast<int>(VisibleRect::leftBottom().x + 210.f));
    // The dead band is three units wide around the split. With a split at 210, x = 208 presses
    // left, 209 to 211 press nothing and 212 presses right.
    const struct {
        float x;
        bool left, right;
    } cases[] = {
        {split - 2.f, true, false}, {split - 1.f, false, false}, {static_cast<float>(split), false, false},
        {split + 1.f, false, false}, {split + 2.f, false, true},  {10.f, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x);
        driver->touchBegan(0, Vec2(k.x, 300.f));
        frame();
        EXPECT_EQ(data->leftPressed, k.left);
        EXPECT_EQ(data->rightPressed, k.right);
        // Lifting the finger inside the loop lets the next row start with finger 0 free and both
        // flags clear.
        driver->touchEnded(0, Vec2(k.x, 300.f));
        frame();
        EXPECT_FALSE(data->leftPressed);
        EXPECT_FALSE(data->rightPressed);
    }
}

TEST_F(HudTest, SlidingBetweenMoveButtonsSwitchesAndTheDeadBandLetsGo) {
    const float split = static_cast<float>(hud->splitX());
    driver->touchBegan(0, Vec2(100.f, 100.f));
    frame();
    driver->touchMoved(0, Vec2(split + 50.f, 100.f));
    frame();
    EXPECT_TRUE(data->rightPressed);
    EXPECT_FALSE(data->leftPressed);
    // The split itself lies in the dead band, so the right button is let go although the finger is
    // still down.
    driver->touchMoved(0, Vec2(split, 100.f));
    frame();
    EXPECT_FALSE(data->rightPressed);
    EXPECT_FALSE(data->leftPressed);
    // Sliding on to the jump side does not press jump.
    driver->touchMoved(0, Vec2(900.f, 100.f));
    frame();
    EXPECT_FALSE(data->jumpHeld);
    driver->touchEnded(0, Vec2(900.f, 100.f));
    frame();
}

TEST_F(HudTest, TwoFingersActIndependently) {
    frame(3);  // the hero settles on the ground
    // Fatal, because the jump below is meant to start from the ground and not during the fall at
    // the level's start.
    ASSERT_TRUE(data->player->onSolid());
    driver->touchBegan(0, Vec2(100.f, 100.f));  // left
    driver->touchBegan(1, Vec2(900.f, 100.f));  // jump
    frame();
    EXPECT_TRUE(data->leftPressed);
    EXPECT_TRUE(data->jumpHeld);
    // The jump finger goes up first. Only its own flag may fall, which shows that the release
    // follows the finger's id.
    driver->touchEnded(1, Vec2(900.f, 100.f));
    frame();
    EXPECT_FALSE(data->jumpHeld);
    EXPECT_TRUE(data->leftPressed);
    driver->touchEnded(0, Vec2(100.f, 100.f));
    frame();
    EXPECT_FALSE(data->leftPressed);
}

TEST_F(HudTest, TheFireColumnBelowTheButtonJumps) {
    frame(3);
    data->initBulletNum();
    const int bullets = data->bulletNum;
    const engine::Rect box = fireBox();
    // One unit under the button's bottom edge. It is still in the fire button's column, but a
    // touch there counts as a jump.
    const Vec2 below(box.midX(), box.minY() - 1.f);
    ASSERT_TRUE(hud->inRightHalf(below));
    driver->touchBegan(0, below);
    frame();
    EXPECT_FALSE(data->firePressed);
    EXPECT_TRUE(data->jumpHeld);
    driver->touchEnded(0, below);
    frame();

    // The bottom edge itself already belongs to the button: minY fires, minY - 1 jumps.
    const Vec2 on(box.midX(), box.minY());
    driver->touchBegan(0, on);
    frame();
    EXPECT_TRUE(data->firePressed);
    // The count was taken before both touches, so this also proves that the jump touch below the
    // button spent no bullet.
    EXPECT_EQ(data->bulletNum, bullets - 1);
    driver->touchEnded(0, on);
    frame();
    EXPECT_FALSE(data->firePressed);
    // The column reaches one button width left of the button's middle.
    EXPECT_TRUE(hud->inFireZone(Vec2(box.midX() - box.size.width, box.maxY() + 100.f)));
    // With a button 100 wide and its middle at x = 800, x = 700 is still in the zone and 699 is
    // out. The check before it shows that the column also goes on above the button.
    EXPECT_FALSE(hud->inFireZone(Vec2(box.midX() - box.size.width - 1.f, box.maxY())));
}

TEST_F(HudTest, PauseButtonPausesOnceWhereverTheTouchBegan) {
    const Vec2 pause = pauseCentre();
    ASSERT_TRUE(hud->inPauseArea(pause));
    driver->touchBegan(0, pause);
    frame();
    // Pausing waits for the finger to lift; the touch going down must not do it yet.
    EXPECT_FALSE(data->paused);
    EXPECT_FALSE(data->leftPressed);  // the pause button presses nothing else
    driver->touchEnded(0, pause);
    frame();
    EXPECT_TRUE(data->paused);
    engine::Scene* running = engine::SceneDirector::instance()->runningScene();
    int overlays = 0;
    // The pause overlay is recognised by its z-order, 100000, among the direct children of the
    // running scene.
    for (engine::Node* child : running->children()) overlays += child->localZOrder() == 100000 ? 1 : 0;
    EXPECT_EQ(overlays, 1);
    // One touch passes through several handlers. If more than one of them paused, a second overlay
    // or a second sound would show up here.
    EXPECT_EQ(soundCount("Pause On"), 1);
}

TEST_F(HudTest, TouchEndingOnPauseReleasesWhatItsEndCoversThenPauses) {
    const Vec2 pause = pauseCentre();
    // The pause button lies within the left move zone, so the lifted finger covers both. The test
    // depends on this overlap.
    ASSERT_TRUE(hud->inLeftZone(pause));
    driver->touchBegan(0, Vec2(100.f, 100.f));
    frame();
    ASSERT_TRUE(data->leftPressed);
    driver->touchMoved(0, pause);
    // Move and end arrive with no frame between them, so the release cannot rely on a frame having
    // seen the finger on the pause button.
    driver->touchEnded(0, pause);
    frame();
    // No finger is left to clear this flag later, so it has to fall before the pause takes over.
    EXPECT_FALSE(data->leftPressed);
    EXPECT_TRUE(data->paused);
}

TEST_F(HudTest, PauseDuringTheDeathDelayDoesNotCoverTheResultToCome) {
    // The revive offer or the result panel follows 0.5 s after the death; a
    // pause overlay taken now would sit over it and resume the level music.
    data->player->letDying(StageType::Failed);
    const Vec2 pause = pauseCentre();
    driver->touchBegan(0, pause);
    // The whole tap falls within a single frame, well inside the half second before the result
    // appears.
    driver->touchEnded(0, pause);
    frame();
    EXPECT_EQ(soundCount("Pause On"), 0);
    engine::Scene* running = engine::SceneDirector::instance()->runningScene();
    for (engine::Node* child : running->children()) EXPECT_NE(child->localZOrder(), 100000);
}

TEST_F(HudTest, KeysPressTheButtonsAndAdvanceTheTutorial) {
    int next = 0;
    engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();
    // The lambda holds a reference to the local counter, so the listener must be removed before
    // this function returns.
    engine::CustomEventListener* listener =
        input.addCustomListener("MSG_NEXT_TUTORIAL", [&next](const engine::CustomEvent&) { ++next; });
    const struct {
        KeyCode key;
        // A pointer to member lets each row name the flag it expects; data->*k.flag reads it from
        // the current data.
        bool DataStub::*flag;
    } cases[] = {
        {KeyCode::Left, &DataStub::leftPressed},  {KeyCode::A, &DataStub::leftPressed},
        {KeyCode::Right, &DataStub::rightPressed}, {KeyCode::D, &DataStub::rightPressed},
        {KeyCode::LeftShift, &DataStub::firePressed}, {KeyCode::K, &DataStub::firePressed},
        {KeyCode::Space, &DataStub::jumpHeld},     {KeyCode::J, &DataStub::jumpHeld},
        {KeyCode::PadLeft, &DataStub::leftPressed}, {KeyCode::PadRight, &DataStub::rightPressed},
        {KeyCode::PadWest, &DataStub::firePressed}, {KeyCode::PadSouth, &DataStub::jumpHeld},
    };
    frame(3);
    int expected = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(engine::keyName(k.key));
        driver->keyDown(k.key);
        frame();
        EXPECT_TRUE(data->*k.flag);
        // Each press sends exactly one tutorial event and the release sends none: after the
        // twelfth row, next is 12. An event on key-up would break the count in the following row.
        EXPECT_EQ(next, ++expected);
        driver->keyUp(k.key);
        frame();
        EXPECT_FALSE(data->*k.flag);
        frame(30);  // back on the ground after a jump
    }
    // Q is bound to no action here, so it must not advance the tutorial either.
    driver->keyDown(KeyCode::Q);
    frame();
    EXPECT_EQ(next, expected);
    input.removeListener(listener);
}

// A key bound in the settings takes the action over; the key it replaced
// does nothing any more, and a refused binding changes nothing.
TEST_F(HudTest, BoundKeysDriveTheHeroInsteadOfTheirDefaults) {
    // bind() returns an empty text on success and a reason on refusal. Slot 0 of jump held Space,
    // which stops working; J sits in the other slot and keeps working.
    ASSERT_EQ(PlayerSettings::bind(PlayAction::Jump, 0, KeyCode::W), "");
    ASSERT_EQ(PlayerSettings::bind(PlayAction::Fire, PlayerSettings::kPadSlot, KeyCode::PadEast), "");
    // W already serves jump, so the binding is refused. The last row below checks that A still
    // runs left afterwards.
    EXPECT_NE(PlayerSettings::bind(PlayAction::Left, 1, KeyCode::W), "") << "W is jump's now";
    frame(3);
    const struct {
        KeyCode key;
        bool DataStub::*flag;
        bool acts;
    } cases[] = {
        {KeyCode::W, &DataStub::jumpHeld, true},
        {KeyCode::Space, &DataStub::jumpHeld, false},
        {KeyCode::J, &DataStub::jumpHeld, true},
        {KeyCode::PadEast, &DataStub::firePressed, true},
        {KeyCode::PadWest, &DataStub::firePressed, false},
        {KeyCode::A, &DataStub::leftPressed, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(engine::keyName(k.key));
        driver->keyDown(k.key);
        frame();
        EXPECT_EQ(data->*k.flag, k.acts);
        driver->keyUp(k.key);
        // Thirty frames let a jump end before the next key is tried.
        frame(30);
    }
}

// Automatic: the four buttons go at the first key or pad press and come back
// at the first touch; the setting can keep them either way.
TEST_F(HudTest, TouchButtonsHideWhileKeysAreInUseUnlessTheSettingSaysOtherwise) {
    const struct {
        TouchButtons mode;
        bool afterKey, afterTouch;
    } cases[] = {
        {TouchButtons::Automatic, false, true},
        {TouchButtons::Always, true, true},
        {TouchButtons::Never, false, false},
    };
    const Vec2 middle = VisibleRect::center();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The mode changes while the level runs, without a restart, so the HUD has to pick it up
        // by itself.
        PlayerSettings::setTouchButtons(c.mode);
        driver->keyDown(KeyCode::PadRight);
        driver->keyUp(KeyCode::PadRight);
        frame();
        EXPECT_EQ(HudLayer::touchButtonsShown(), c.afterKey);
        // Checks the drawn pictures as well as the HUD's own answer, since the two could drift
        // apart.
        EXPECT_EQ(visibleButtons(), c.afterKey ? 4 : 0);
        driver->tap(middle);
        frame(30);
        EXPECT_EQ(HudLayer::touchButtonsShown(), c.afterTouch);
        EXPECT_EQ(visibleButtons(), c.afterTouch ? 4 : 0);
    }
}

// Left-handed, jump and fire stand at the left and the move buttons at the
// right, and each answers to touches where it is drawn; size and opacity
// follow the settings, also when they change during the level.
TEST_F(HudTest, TheLeftHandedLayoutMirrorsTheButtonsAndTheirZones) {
    const float middle = VisibleRect::center().x;
    // Kept from before the mirroring, for the height check and for the way back at the end.
    const Vec2 rightHandedJump = data->jumpButtonPos;
    PlayerSettings::setLeftHanded(true);
    PlayerSettings::setTouchButtonSize(150);
    PlayerSettings::setTouchButtonOpacity(50);
    // The HUD takes up the changed settings in the next frame; positions read earlier would still
    // be the old ones.
    frame();
    EXPECT_LT(data->jumpButtonPos.x, middle);
    EXPECT_LT(data->fireButtonPos.x, middle);
    EXPECT_GT(data->moveButtonsPos.x, middle);
    EXPECT_EQ(data->jumpButtonPos.y, rightHandedJump.y);
    // moveButtonsPos is the place of the right button, and the left one stands 200 units to its
    // left in this layout too.
    const Vec2 leftButton = data->moveButtonsPos - Vec2(200.f, 0.f);  // the move buttons keep their order
    const struct {
        const char* what;
        Vec2 at;
        bool DataStub::*flag;
    } touches[] = {
        {"jump", data->jumpButtonPos, &DataStub::jumpHeld},
        {"fire", data->fireButtonPos, &DataStub::firePressed},
        {"right", data->moveButtonsPos, &DataStub::rightPressed},
        {"left", leftButton, &DataStub::leftPressed},
    };
    for (const auto& t : touches) {
        SCOPED_TRACE(t.what);
        driver->touchBegan(0, t.at);
        frame();
        EXPECT_TRUE(data->*t.flag);
        driver->touchEnded(0, t.at);
        frame(30);
    }
    int opaqueHalf = 0;
    for (engine::Node* child : hud->children()) {
        if (child->position() == data->jumpButtonPos && child->isVisible()) {
            EXPECT_FLOAT_EQ(child->scaleX(), 1.5f);
            // 50 percent of 255 is 127.5, cut down to 127. Several pictures may share this place,
            // but only one may be drawn at that opacity.
            if (child->opacity() == 127) ++opaqueHalf;
        }
    }
    EXPECT_EQ(opaqueHalf, 1);
    PlayerSettings::setLeftHanded(false);
    frame();
    // The size is still 150 percent here, so the exact match also shows that the button's place
    // does not depend on its size.
    EXPECT_EQ(data->jumpButtonPos, rightHandedJump);
}

// The fire finger lies inside the jump half: lifting it must not cut short a
// high jump another finger still holds.
TEST_F(HudTest, EachFingerReleasesOnlyWhatItPressed) {
    frame(3);
    ASSERT_TRUE(data->player->onSolid());
    const engine::Rect fire = fireBox();
    const Vec2 onFire(fire.midX(), fire.midY());
    const Vec2 onJump(data->jumpButtonPos);
    driver->touchBegan(0, onJump);
    frame();
    ASSERT_TRUE(data->jumpHeld);
    driver->touchBegan(1, onFire);
    frame();
    EXPECT_TRUE(data->firePressed);
    driver->touchEnded(1, onFire);
    frame();
    EXPECT_FALSE(data->firePressed);
    EXPECT_TRUE(data->jumpHeld) << "the fire finger let go of the jump";

    // A finger sliding off the fire button releases fire, not the jump.
    driver->touchBegan(2, onFire);
    frame();
    // A new touch at this point would jump, as it lies below the button in the fire column. Finger
    // 2 slid there, so it only lets go of fire.
    driver->touchMoved(2, Vec2(fire.midX(), fire.minY() - 20.f));
    frame();
    EXPECT_FALSE(data->firePressed);
    EXPECT_TRUE(data->jumpHeld);
    driver->touchEnded(2, Vec2(fire.midX(), fire.minY() - 20.f));
    driver->touchEnded(0, onJump);
    frame();
    EXPECT_FALSE(data->jumpHeld);

    // Two fingers on one move button: it stays pressed until both are up.
    driver->touchBegan(0, Vec2(60.f, 100.f));
    driver->touchBegan(1, Vec2(120.f, 100.f));
    frame();
    // Both fingers are left of the split. The first one up must not clear the flag that the second
    // still holds.
    driver->touchEnded(0, Vec2(60.f, 100.f));
    frame();
    EXPECT_TRUE(data->leftPressed);
    driver->touchEnded(1, Vec2(120.f, 100.f));
    frame();
    EXPECT_FALSE(data->leftPressed);
}

// Keys act on the level only where a touch could: not under an overlay, and
// nothing shoots while the level stands still or the hero is dead.
TEST_F(HudTest, KeysDoNothingUnderOverlaysAndNothingShootsWhileTheLevelStands) {
    enum class Standing { Paused, ResultPanel, ReviveOffer, HeroDying };
    const struct {
        const char* situation;
        Standing standing;
        bool overlay;
    } cases[] = {
        {"paused", Standing::Paused, true},
        {"under the result panel", Standing::ResultPanel, true},
        {"under the revive offer", Standing::ReviveOffer, true},
        {"while the hero dies", Standing::HeroDying, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.situation);
        // A new level for each row, so that no overlay or death carries over. The old hud pointer
        // is replaced right after.
        ASSERT_NE(play(flatLevel()), nullptr);
        hud = scene->hud;
        frame(3);
        data->initBulletNum();
        // Bullets must be in stock, or the unchanged count below would prove nothing.
        data->addBulletNum(3);
        const int bullets = data->bulletNum;
        switch (k.standing) {
            case Standing::Paused:
                driver->tap(pauseCentre());
                break;
            case Standing::ResultPanel:
                data->showStage(StageType::TimeUp, true);
                break;
            case Standing::ReviveOffer:
                data->player->letDying(StageType::Failed);
                // The offer is opened directly after the death, without waiting for the delay.
                data->showRevive();
                break;
            case Standing::HeroDying:
                // The checks below take 8 frames: one after the switch, six for the three shots
                // and one for the Right key. At 60 frames a second the half-second delay lasts 30,
                // so no panel has opened yet.
                data->player->letDying(StageType::Failed);
                break;
        }
        frame();
        // Drops the sounds made while setting up, so that only the three presses below are
        // counted.
        audio->clearRequests();
        for (int i = 0; i < 3; ++i) {
            driver->keyDown(KeyCode::LeftShift);
            frame();
            driver->keyUp(KeyCode::LeftShift);
            frame();
        }
        EXPECT_EQ(data->bulletNum, bullets);
        EXPECT_EQ(soundCount("Fireball"), 0);
        driver->keyDown(KeyCode::Right);
        frame();
        // A dying hero has no overlay above him, so the key still sets the flag in that row
        // although shooting is barred.
        EXPECT_EQ(data->rightPressed, !k.overlay);
        driver->keyUp(KeyCode::Right);
        frame();
    }
}

// Holding jump keeps the upward speed for jumpKeepFrames + 1 frames at most.
TEST_F(HudTest, HeldJumpIsKeptForALimitedNumberOfFrames) {
    scene->entered = false;  // the test steps the HUD itself
    data->jumpHeld = true;
    data->jumpKeepFrames = 13;
    int kept = 0;
    // The limit of 30 ends the loop even if the HUD never lets go of the jump.
    for (int i = 0; i < 30 && data->jumpHeld; ++i) {
        // With the speed cleared before each step, a 12 afterwards can only have been set by that
        // step.
        data->player->velocity.y = 0.f;
        hud->step();
        kept += data->player->velocity.y == 12.f ? 1 : 0;
    }
    // jumpKeepFrames is 13, so the speed is set 13 + 1 = 14 times. The counter must be back at 0
    // for the next jump.
    EXPECT_EQ(kept, 14);
    EXPECT_EQ(hud->jumpKeepCount, 0);
}

TEST_F(HudTest, ClockWarnsInTheLastFiveSecondsAndHurriesOnce) {
    // Stops the scene from stepping the HUD, so that the clock moves only with the calls below.
    scene->entered = false;
    ASSERT_NE(hud->clockTxt, nullptr);
    auto secondPasses = [&] {
        // The clock loses one second every 60 steps.
        for (int i = 0; i < 60; ++i) hud->step();
    };
    data->timeLeft = 7;
    // Starts at the beginning of a second, so that each call of secondPasses() holds exactly one
    // tick at its end.
    hud->frameCount = 0;
    secondPasses();
    EXPECT_EQ(data->timeLeft, 6);
    EXPECT_FALSE(hud->clockTxt->isVisible());
    secondPasses();
    EXPECT_EQ(data->timeLeft, 5);
    EXPECT_TRUE(hud->clockTxt->isVisible());
    EXPECT_TRUE(hud->clockBg->isVisible());
    EXPECT_EQ(hud->clockTxt->text(), "5");
    EXPECT_EQ(hud->clockTxt->scaleX(), 2.f);

    audio->clearRequests();
    // Four seconds take the clock from hurryTime + 2 through hurryTime down to hurryTime - 2, so
    // the sound has one chance to start and two more to repeat wrongly.
    data->timeLeft = data->hurryTime + 2;
    for (int i = 0; i < 4; ++i) secondPasses();
    EXPECT_EQ(soundCount("Hurry"), 1);
    EXPECT_FALSE(hud->clockTxt->isVisible());
}

// After a time-up revive (or a clock pick-up in the last seconds) the big
// warning number must not linger until the next tick.
TEST_F(HudTest, TheWarningGoesAsSoonAsTheClockIsRaised) {
    const struct {
        const char* how;
        bool revive;
    } cases[] = {{"revive after the clock ran out", true}, {"clock pick-up", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        ASSERT_NE(play(flatLevel()), nullptr);
        hud = scene->hud;
        frame(3);
        // One tick brings the clock to 0, which kills the hero, or to 2 for the pick-up. Both
        // values are in the warning range.
        data->timeLeft = k.revive ? 1 : 3;
        // The next step is the sixtieth, so a single frame makes the clock tick.
        hud->frameCount = 59;
        frame();
        ASSERT_TRUE(hud->clockTxt->isVisible());
        if (k.revive) {
            ASSERT_TRUE(data->player->isDying);
            data->revivePlayer();
        } else {
            hud->addClock();
        }
        // Only one frame passes and the next tick is far off, so the warning must go without
        // waiting for it.
        frame();
        EXPECT_GT(data->timeLeft, 5);
        EXPECT_FALSE(hud->clockTxt->isVisible());
        EXPECT_FALSE(hud->clockBg->isVisible());
    }
}

TEST_F(HudTest, ClockRunningOutKillsThePlayer) {
    scene->entered = false;
    data->timeLeft = 1;
    hud->frameCount = 59;
    hud->step();
    EXPECT_TRUE(data->player->isDying);
    // The outcome comes half a second after the death, 30 frames, plus one to be past it. This
    // delay runs on although the HUD is no longer stepped by the scene.
    frame(31);
    EXPECT_EQ(data->lastOutcome, static_cast<int>(StageType::TimeUp));
}

// The assist's stopped clock: a whole level's time and more goes by and the
// level stays unlost.
TEST_F(HudTest, WithTheClockStoppedTheLevelOutlastsItsTime) {
    PlayerSettings::setClockStopped(true);
    data->timeLeft = 2;
    // 171 seconds of steps, where two would be enough to lose if the clock ran. No frame() is
    // called, so nothing else steps the HUD.
    for (int i = 0; i < 171 * 60; ++i) hud->step();
    EXPECT_EQ(data->timeLeft, 2);
    EXPECT_FALSE(data->player->isDying);
    PlayerSettings::setClockStopped(false);
    // 120 steps hold two ticks wherever frameCount stood, enough to take the clock from 2 to 0.
    for (int i = 0; i < 2 * 60; ++i) hud->step();
    EXPECT_TRUE(data->player->isDying) << "the clock runs again once the assist is off";
}

TEST_F(HudTest, ShowGemTakesOnlyTheThreeGemNames) {
    // The names are compared exactly: a number past the third gem, a missing number or a capital
    // letter must change nothing.
    for (const char* name : {"gem4", "", "gem", "Gem1"}) {
        hud->showGem(name);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(data->gemPicked[i]) << name;
        EXPECT_FALSE(hud->gem1Sp->isVisible());
    }
    hud->showGem("gem3");
    // Names count from 1 and the array from 0, so gem3 sets index 2.
    EXPECT_TRUE(data->gemPicked[2]);
    EXPECT_TRUE(hud->gem3Sp->isVisible());
    EXPECT_FALSE(hud->gem2Sp->isVisible());
}

TEST_F(HudTest, HeartsBlinkOnlyOnAGain) {
    scene->entered = false;
    engine::Node* hearts[3] = {hud->heart1Sp, hud->heart2Sp, hud->heart3Sp};
    for (engine::Node* h : hearts) ASSERT_NE(h, nullptr);
    auto blinking = [&] {
        int n = 0;
        // A heart counts as blinking while any action runs on it.
        for (engine::Node* h : hearts) n += h->numberOfRunningActions() > 0 ? 1 : 0;
        return n;
    };
    data->setBloodNum(1);
    hud->step();
    EXPECT_EQ(blinking(), 0);
    EXPECT_TRUE(hearts[0]->isVisible());
    EXPECT_FALSE(hearts[1]->isVisible());

    data->setBloodNum(3);
    hud->step();
    // Going from 1 to 3 blinks all three hearts, including the one that was already there.
    EXPECT_EQ(blinking(), 3);
    for (engine::Node* h : hearts) EXPECT_TRUE(h->isVisible());
    frame(120);  // the blink is over
    // Fatal, because a blink still running would spoil the next check, which expects none after a
    // loss.
    ASSERT_EQ(blinking(), 0);

    data->setBloodNum(2);
    hud->step();
    EXPECT_EQ(blinking(), 0);
    EXPECT_FALSE(hearts[2]->isVisible());
    data->setBloodNum(0);
    hud->step();
    for (engine::Node* h : hearts) EXPECT_FALSE(h->isVisible());
}

TEST_F(HudTest, GemsAlreadyTakenInTheRunShowFromTheStart) {
    data->gemPicked[0] = true;
    // The flag is set before the layer is built, because this test is about what create() reads at
    // the start.
    HudLayer* fresh = HudLayer::create(kScratchLevel);
    ASSERT_NE(fresh, nullptr);
    // This second layer is added to no scene, so the reference held here keeps it alive during the
    // checks.
    engine::RefPtr<HudLayer> keep(fresh);
    EXPECT_TRUE(fresh->gem1Sp->isVisible());
    EXPECT_FALSE(fresh->gem2Sp->isVisible());
    EXPECT_FALSE(data->gemPicked[1]);
}

}  // namespace
