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

enum class PadButton { DpadLeft, DpadRight, DpadUp, DpadDown, South, West, Back, Start, LeftShoulder, RightShoulder, Other };

/// One controller: d-pad and left stick to the arrows, the south button to
/// jump (Space, which also activates a menu's button), the west one to fire
/// (LeftShift), Back/Select to Escape, Start to Pause, the shoulder buttons
/// to Page Up / Page Down.
class GamepadKeys {
public:
    /// Left stick: a direction is held past kStickPress and let go below
    /// kStickRelease (axis units of -32768..32767), so a stick resting near
    /// the threshold does not chatter.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 8000;
    static constexpr KeyCode kJumpKey = KeyCode::Space;
    static constexpr KeyCode kFireKey = KeyCode::LeftShift;
    static constexpr KeyCode kBackKey = KeyCode::Escape;
    static constexpr KeyCode kStartKey = KeyCode::Pause;
    static constexpr KeyCode kPreviousPageKey = KeyCode::PageUp;
    static constexpr KeyCode kNextPageKey = KeyCode::PageDown;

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
    bool jump_ = false, fire_ = false, back_ = false, start_ = false, shoulderLeft_ = false, shoulderRight_ = false;
};

}  // namespace engine
