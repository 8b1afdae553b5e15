/*
 * Turns gamepad buttons and stick positions into key presses and releases. HeldKeys counts the
 * holders of each key and calls the sink only for the first press and the last release, so several
 * sources can share a key. GamepadKeys remembers what it has pressed, so repeated events add no
 * holders, and it merges the D-pad and the stick into one holder per direction.
 */
#include "engine/gamepad_keys.h"

namespace engine {

void HeldKeys::press(KeyCode code) {
    if (code == KeyCode::None) return;
    // The count rises even without a sink, which keeps later releases balanced.
    if (holders_[code]++ == 0 && sink_) sink_(code, true);
}

void HeldKeys::release(KeyCode code) {
    auto found = holders_.find(code);
    // A release without a matching press is ignored, so the count cannot fall below zero.
    if (found == holders_.end() || found->second == 0) return;
    if (--found->second == 0 && sink_) sink_(code, false);
}

void HeldKeys::releaseAll() {
    for (auto& entry : holders_) {
        // A key with several holders gets a single release here; the late releases of those
        // holders then find zero and do nothing.
        if (entry.second > 0 && sink_) sink_(entry.first, false);
        entry.second = 0;
    }
}

bool HeldKeys::isHeld(KeyCode code) const {
    auto found = holders_.find(code);
    return found != holders_.end() && found->second > 0;
}

KeyCode GamepadKeys::keyOf(PadButton button) {
    switch (button) {
        case PadButton::DpadLeft: return KeyCode::PadLeft;
        case PadButton::DpadRight: return KeyCode::PadRight;
        case PadButton::DpadUp: return KeyCode::PadUp;
        case PadButton::DpadDown: return KeyCode::PadDown;
        case PadButton::South: return KeyCode::PadSouth;
        case PadButton::East: return KeyCode::PadEast;
        case PadButton::West: return KeyCode::PadWest;
        case PadButton::North: return KeyCode::PadNorth;
        case PadButton::Back: return KeyCode::PadBack;
        case PadButton::Start: return KeyCode::PadStart;
        case PadButton::LeftShoulder: return KeyCode::PadLeftShoulder;
        case PadButton::RightShoulder: return KeyCode::PadRightShoulder;
        case PadButton::Other: break;
    }
    return KeyCode::None;
}

void GamepadKeys::update(Direction& d, KeyCode key) {
    const bool held = d.pad || d.stick;
    // Only a change of the combined state goes on to keys_. With D-pad and stick both left there
    // is one press, and letting go of the D-pad alone releases nothing.
    if (held == d.held) return;
    d.held = held;
    held ? keys_.press(key) : keys_.release(key);
}

void GamepadKeys::updateDirections() {
    update(left_, KeyCode::PadLeft);
    update(right_, KeyCode::PadRight);
    update(up_, KeyCode::PadUp);
    update(down_, KeyCode::PadDown);
}

void GamepadKeys::button(PadButton button, bool down) {
    switch (button) {
        case PadButton::DpadLeft: left_.pad = down; updateDirections(); return;
        case PadButton::DpadRight: right_.pad = down; updateDirections(); return;
        case PadButton::DpadUp: up_.pad = down; updateDirections(); return;
        case PadButton::DpadDown: down_.pad = down; updateDirections(); return;
        case PadButton::Other: return;
        default: break;
    }
    bool& held = buttons_[static_cast<int>(button)];
    // A repeated down event would otherwise add a second holder that a single up could not clear.
    if (held == down) return;
    held = down;
    down ? keys_.press(keyOf(button)) : keys_.release(keyOf(button));
}

namespace {

// A direction is taken past kStickPress and let go below kStickRelease.
bool stickHolds(bool holding, int along) {
    // The gap between the two thresholds keeps a stick that trembles near one of them from
    // pressing and releasing in turn.
    return holding ? along > GamepadKeys::kStickRelease : along > GamepadKeys::kStickPress;
}

}  // namespace

void GamepadKeys::leftStickX(int value) {
    // The sign is flipped so that each direction sees its own side as positive; on the y axis,
    // negative values mean up.
    left_.stick = stickHolds(left_.stick, -value);
    right_.stick = stickHolds(right_.stick, value);
    updateDirections();
}

void GamepadKeys::leftStickY(int value) {
    up_.stick = stickHolds(up_.stick, -value);
    down_.stick = stickHolds(down_.stick, value);
    updateDirections();
}

void GamepadKeys::releaseAll() {
    // Both sources have to be cleared before the update, or the remaining one would keep the
    // direction held.
    for (Direction* d : {&left_, &right_, &up_, &down_}) d->pad = d->stick = false;
    updateDirections();
    // Relies on the enum order: the plain buttons lie from South up to, but not including, Other.
    for (int b = static_cast<int>(PadButton::South); b < static_cast<int>(PadButton::Other); ++b) {
        button(static_cast<PadButton>(b), false);
    }
}

// Sends no releases and leaves the counts in keys_ as they are, so it fits only where those were
// already zeroed, as by HeldKeys::releaseAll; otherwise held keys would stay held.
void GamepadKeys::forget() {
    left_ = right_ = up_ = down_ = Direction();
    for (bool& held : buttons_) held = false;
}

}  // namespace engine
