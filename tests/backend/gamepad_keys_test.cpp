// Controllers and the keyboard as the game's keys: what the game sees when
// several sources hold one key, the stick's hysteresis, unplugging.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gamepad_keys.h"

namespace engine {
namespace {

// Turns controller and keyboard events into a log of key changes and checks it. Each GamepadKeys
// in a test feeds the one shared HeldKeys, whose callback writes "+name" for a press and "-name"
// for a release to seen_; take() then hands over what has gathered. Because the log shows only
// what held_ passes on, a press or release that another source masks shows up as a missing entry.
class GamepadKeysTest : public ::testing::Test {
protected:
    GamepadKeysTest() : held_([this](KeyCode k, bool down) { seen_.push_back((down ? "+" : "-") + std::string(keyName(k))); }) {}

    // The swap leaves seen_ empty, so each call returns just the changes since the previous one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(seen_);
        return out;
    }
    using Seen = std::vector<std::string>;

    // Declared before held_, whose callback writes here: members are built in this order and
    // destroyed in reverse, so the log exists for as long as held_ does.
    std::vector<std::string> seen_;
    HeldKeys held_;
};

TEST_F(GamepadKeysTest, ButtonsAreThePadsOwnKeys) {
    GamepadKeys pad(held_);
    struct Case {
        PadButton button;
        const char* key;
    };
    const Case cases[] = {{PadButton::DpadLeft, "PadLeft"},  {PadButton::DpadRight, "PadRight"},
                          {PadButton::South, "PadSouth"},   {PadButton::West, "PadWest"},
                          {PadButton::East, "PadEast"},     {PadButton::North, "PadNorth"},
                          {PadButton::Back, "PadBack"},     {PadButton::DpadUp, "PadUp"},
                          {PadButton::DpadDown, "PadDown"}, {PadButton::Start, "PadStart"},
                          {PadButton::LeftShoulder, "PadLeftShoulder"},
                          {PadButton::RightShoulder, "PadRightShoulder"}};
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
    // Far enough left to press PadLeft a second time. The key is down already, so neither this nor
    // the D-pad's release adds an entry.
    pad.leftStickX(-30000);
    pad.button(PadButton::DpadLeft, false);
    EXPECT_EQ(take(), (Seen{"+PadLeft"})) << "the stick still holds it";
    pad.leftStickX(0);
    EXPECT_EQ(take(), (Seen{"-PadLeft"}));
}

TEST_F(GamepadKeysTest, StickHasHysteresis) {
    GamepadKeys pad(held_);
    struct Step {
        int value;
        Seen seen;
    };
    // One pad goes through the steps in order, so an expectation depends on the step before: 12000
    // changes nothing either time, first because the key is up, later because it is down. The
    // values place the press threshold between 12000 and 20000 and the release threshold between
    // 4000 and 12000.
    const Step steps[] = {
        {12000, {}},                // short of the press threshold
        {20000, {"+PadRight"}},     // past it
        {12000, {}},                // still above the release threshold: held
        {4000, {"-PadRight"}},      // below it
        {-20000, {"+PadLeft"}},
        {30000, {"-PadLeft", "+PadRight"}},  // straight across
    };
    for (const Step& s : steps) {
        pad.leftStickX(s.value);
        EXPECT_EQ(take(), s.seen) << "stick at " << s.value;
    }
}

TEST_F(GamepadKeysTest, TheStickUpAndDownAreThePadsDirections) {
    GamepadKeys pad(held_);
    // Negative is up. Swinging straight to 30000 has to release PadUp before it presses PadDown.
    pad.leftStickY(-30000);
    pad.leftStickY(30000);
    pad.leftStickY(0);
    EXPECT_EQ(take(), (Seen{"+PadUp", "-PadUp", "+PadDown", "-PadDown"}));
}

TEST_F(GamepadKeysTest, TwoPadsShareAKey) {
    GamepadKeys pad(held_);
    GamepadKeys other(held_);
    pad.button(PadButton::South, true);
    other.button(PadButton::South, true);
    pad.button(PadButton::South, false);
    EXPECT_EQ(take(), (Seen{"+PadSouth"}));
    other.button(PadButton::South, false);
    EXPECT_EQ(take(), (Seen{"-PadSouth"}));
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
    // Throws away the presses, so that the next check sees releases alone.
    take();
    pad.releaseAll();
    EXPECT_EQ(take(), (Seen{"-PadWest"})) << "the right is still held by the other pad";
    EXPECT_TRUE(held_.isHeld(KeyCode::PadRight));
    other.releaseAll();
    EXPECT_EQ(take(), (Seen{"-PadRight"}));
}

TEST_F(GamepadKeysTest, FocusLossReleasesEverythingOnce) {
    GamepadKeys pad(held_);
    held_.press(KeyCode::A);
    pad.button(PadButton::DpadLeft, true);
    take();
    held_.releaseAll();
    pad.forget();
    Seen seen = take();
    // The order in which held keys are let go is left open; sorting puts "-A" first. A second
    // release of either key would still show as an extra entry.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Seen{"-A", "-PadLeft"}));
    // Back in focus, the pad starts from nothing held.
    pad.button(PadButton::DpadLeft, true);
    EXPECT_EQ(take(), (Seen{"+PadLeft"}));
}

}  // namespace
}  // namespace engine
