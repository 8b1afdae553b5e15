#include "engine/gamepad_keys.h"

namespace engine {

void HeldKeys::press(KeyCode code) {
    if (code == KeyCode::None) return;
    if (holders_[code]++ == 0 && sink_) sink_(code, true);
}

void HeldKeys::release(KeyCode code) {
    auto found = holders_.find(code);
    if (found == holders_.end() || found->second == 0) return;
    if (--found->second == 0 && sink_) sink_(code, false);
}

void HeldKeys::releaseAll() {
    for (auto& entry : holders_) {
        if (entry.second > 0 && sink_) sink_(entry.first, false);
        entry.second = 0;
    }
}

bool HeldKeys::isHeld(KeyCode code) const {
    auto found = holders_.find(code);
    return found != holders_.end() && found->second > 0;
}

void GamepadKeys::updateDirections() {
    const bool left = padLeft_ || stickLeft_;
    const bool right = padRight_ || stickRight_;
    if (left != heldLeft_) {
        heldLeft_ = left;
        left ? keys_.press(KeyCode::Left) : keys_.release(KeyCode::Left);
    }
    if (right != heldRight_) {
        heldRight_ = right;
        right ? keys_.press(KeyCode::Right) : keys_.release(KeyCode::Right);
    }
}

void GamepadKeys::button(PadButton button, bool down) {
    bool* held = nullptr;
    KeyCode key = KeyCode::None;
    switch (button) {
        case PadButton::DpadLeft:
            padLeft_ = down;
            updateDirections();
            return;
        case PadButton::DpadRight:
            padRight_ = down;
            updateDirections();
            return;
        case PadButton::South: held = &jump_; key = kJumpKey; break;
        case PadButton::West: held = &fire_; key = kFireKey; break;
        case PadButton::Back: held = &back_; key = kBackKey; break;
        case PadButton::Other: return;
    }
    if (*held == down) return;
    *held = down;
    down ? keys_.press(key) : keys_.release(key);
}

void GamepadKeys::leftStickX(int value) {
    stickLeft_ = stickLeft_ ? value < -kStickRelease : value < -kStickPress;
    stickRight_ = stickRight_ ? value > kStickRelease : value > kStickPress;
    updateDirections();
}

void GamepadKeys::releaseAll() {
    padLeft_ = padRight_ = stickLeft_ = stickRight_ = false;
    updateDirections();
    for (PadButton b : {PadButton::South, PadButton::West, PadButton::Back}) button(b, false);
}

void GamepadKeys::forget() {
    padLeft_ = padRight_ = stickLeft_ = stickRight_ = heldLeft_ = heldRight_ = false;
    jump_ = fire_ = back_ = false;
}

}  // namespace engine
