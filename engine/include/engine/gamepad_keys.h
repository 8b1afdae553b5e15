#pragma once

// Game controllers and the keyboard as the keys the game listens to. Several
// sources may hold one key (the keyboard's Left arrow, a pad's d-pad, its
// stick): the game sees the first press and the last release. The desktop
// backend feeds these from SDL's controller events (matched by instance id).

#include <functional>
#include <map>

#include "engine/events.h"

namespace engine {

/// Counts the sources holding each key and reports changes of the whole.
class HeldKeys {
public:
    /// sink(key, pressed) gets each press and release the game should see.
    explicit HeldKeys(std::function<void(KeyCode, bool)> sink) : sink_(std::move(sink)) {}

    void press(KeyCode code);
    /// A release without a press (the key went down before the window had
    /// the focus) is ignored.
    void release(KeyCode code);
    /// Releases every held key (focus lost).
    void releaseAll();
    bool isHeld(KeyCode code) const;

private:
    std::function<void(KeyCode, bool)> sink_;
    std::map<KeyCode, int> holders_;
};

enum class PadButton {
    DpadLeft, DpadRight, DpadUp, DpadDown, South, East, West, North, Back, Start, LeftShoulder, RightShoulder, Other
};

/// One controller as the pad's own keys (KeyCode::PadUp ...): the d-pad and
/// the left stick hold one direction key together, each button its key. What
/// they mean is the game's (its default bindings: the south button jumps and
/// presses a menu's button, the west one fires, Back goes back, Start
/// pauses, the shoulders turn pages).
class GamepadKeys {
public:
    /// Left stick: a direction is held past kStickPress and let go below
    /// kStickRelease (axis units of -32768..32767), so a stick resting near
    /// the threshold does not chatter.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 8000;

    /// The key a button holds (KeyCode::None for PadButton::Other).
    static KeyCode keyOf(PadButton button);

    explicit GamepadKeys(HeldKeys& keys) : keys_(keys) {}

    void button(PadButton button, bool down);
    void leftStickX(int value);
    /// Up is negative, as the controller reports it.
    void leftStickY(int value);
    /// The controller went away (or the focus did): let go of all it holds.
    void releaseAll();
    /// Forgets what it held without releasing (HeldKeys::releaseAll did).
    void forget();

private:
    void updateDirections();

    HeldKeys& keys_;
    // One direction held by the d-pad or the stick.
    struct Direction {
        bool pad = false, stick = false, held = false;
    };
    void update(Direction& d, KeyCode key);

    Direction left_, right_, up_, down_;
    // The buttons other than the d-pad held, by PadButton.
    bool buttons_[static_cast<int>(PadButton::Other)] = {};
};

}  // namespace engine
