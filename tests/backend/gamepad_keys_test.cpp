// Controllers and the keyboard as the game's keys: what the game sees when
// several sources hold one key, the stick's hysteresis, unplugging.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gamepad_keys.h"

namespace engine {
namespace {

class GamepadKeysTest : public ::testing::Test {
protected:
    GamepadKeysTest() : held_([this](KeyCode k, bool down) { seen_.push_back((down ? "+" : "-") + std::string(keyName(k))); }) {}

    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(seen_);
        return out;
    }
    using Seen = std::vector<std::string>;

    std::vector<std::string> seen_;
    HeldKeys held_;
};

TEST_F(GamepadKeysTest, ButtonsMapToTheGamesKeys) {
    GamepadKeys pad(held_);
    struct Case {
        PadButton button;
        const char* key;
    };
    const Case cases[] = {{PadButton::DpadLeft, "Left"},  {PadButton::DpadRight, "Right"},
                          {PadButton::South, "Space"},    {PadButton::West, "LeftShift"},
                          {PadButton::Back, "Escape"},    {PadButton::DpadUp, "Up"},
                          {PadButton::DpadDown, "Down"},  {PadButton::Start, "Pause"},
                          {PadButton::LeftShoulder, "PageUp"}, {PadButton::RightShoulder, "PageDown"}};
    for (const Case& c : cases) {
        pad.button(c.button, true);
        pad.button(c.button, false);
        EXPECT_EQ(take(), (Seen{std::string("+") + c.key, std::string("-") + c.key}));
    }
    pad.button(PadButton::Other, true);
    EXPECT_TRUE(take().empty());
}

TEST_F(GamepadKeysTest, DpadAndStickHoldOneKeyUntilBothLetGo) {
    GamepadKeys pad(held_);
    pad.button(PadButton::DpadLeft, true);
    pad.leftStickX(-30000);
    pad.button(PadButton::DpadLeft, false);
    EXPECT_EQ(take(), (Seen{"+Left"})) << "the stick still holds it";
    pad.leftStickX(0);
    EXPECT_EQ(take(), (Seen{"-Left"}));
}

TEST_F(GamepadKeysTest, StickHasHysteresis) {
    GamepadKeys pad(held_);
    struct Step {
        int value;
        Seen seen;
    };
    const Step steps[] = {
        {12000, {}},                // short of the press threshold
        {20000, {"+Right"}},        // past it
        {12000, {}},                // still above the release threshold: held
        {4000, {"-Right"}},         // below it
        {-20000, {"+Left"}},
        {30000, {"-Left", "+Right"}},  // straight across
    };
    for (const Step& s : steps) {
        pad.leftStickX(s.value);
        EXPECT_EQ(take(), s.seen) << "stick at " << s.value;
    }
}

TEST_F(GamepadKeysTest, TheStickUpAndDownAreTheArrows) {
    GamepadKeys pad(held_);
    pad.leftStickY(-30000);
    pad.leftStickY(30000);
    pad.leftStickY(0);
    EXPECT_EQ(take(), (Seen{"+Up", "-Up", "+Down", "-Down"}));
}

TEST_F(GamepadKeysTest, KeyboardAndPadShareAKey) {
    GamepadKeys pad(held_);
    held_.press(KeyCode::Space);           // keyboard
    pad.button(PadButton::South, true);    // jump on the pad too
    held_.release(KeyCode::Space);
    EXPECT_EQ(take(), (Seen{"+Space"}));
    pad.button(PadButton::South, false);
    EXPECT_EQ(take(), (Seen{"-Space"}));
    // A release of a key pressed before the window had the focus is not passed on.
    held_.release(KeyCode::Left);
    EXPECT_TRUE(take().empty());
}

TEST_F(GamepadKeysTest, UnpluggedPadReleasesWhatItHeld) {
    GamepadKeys pad(held_);
    GamepadKeys other(held_);
    pad.button(PadButton::West, true);
    pad.leftStickX(25000);
    other.button(PadButton::DpadRight, true);
    take();
    pad.releaseAll();
    EXPECT_EQ(take(), (Seen{"-LeftShift"})) << "Right is still held by the other pad";
    EXPECT_TRUE(held_.isHeld(KeyCode::Right));
    other.releaseAll();
    EXPECT_EQ(take(), (Seen{"-Right"}));
}

TEST_F(GamepadKeysTest, FocusLossReleasesEverythingOnce) {
    GamepadKeys pad(held_);
    held_.press(KeyCode::A);
    pad.button(PadButton::DpadLeft, true);
    take();
    held_.releaseAll();
    pad.forget();
    Seen seen = take();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Seen{"-A", "-Left"}));
    // Back in focus, the pad starts from nothing held.
    pad.button(PadButton::DpadLeft, true);
    EXPECT_EQ(take(), (Seen{"+Left"}));
}

}  // namespace
}  // namespace engine
