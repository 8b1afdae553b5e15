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

void GamepadKeys::update(Direction& d, KeyCode key) {
    const bool held = d.pad || d.stick;
    if (held == d.held) return;
    d.held = held;
    held ? keys_.press(key) : keys_.release(key);
}

void GamepadKeys::updateDirections() {
    update(left_, KeyCode::Left);
    update(right_, KeyCode::Right);
    update(up_, KeyCode::Up);
    update(down_, KeyCode::Down);
}

void GamepadKeys::button(PadButton button, bool down) {
    bool* held = nullptr;
    KeyCode key = KeyCode::None;
    switch (button) {
        case PadButton::DpadLeft: left_.pad = down; updateDirections(); return;
        case PadButton::DpadRight: right_.pad = down; updateDirections(); return;
        case PadButton::DpadUp: up_.pad = down; updateDirections(); return;
        case PadButton::DpadDown: down_.pad = down; updateDirections(); return;
        case PadButton::South: held = &jump_; key = kJumpKey; break;
        case PadButton::West: held = &fire_; key = kFireKey; break;
        case PadButton::Back: held = &back_; key = kBackKey; break;
        case PadButton::Start: held = &start_; key = kStartKey; break;
        case PadButton::LeftShoulder: held = &shoulderLeft_; key = kPreviousPageKey; break;
        case PadButton::RightShoulder: held = &shoulderRight_; key = kNextPageKey; break;
        case PadButton::Other: return;
    }
    if (*held == down) return;
    *held = down;
    down ? keys_.press(key) : keys_.release(key);
}

namespace {

// A direction is taken past kStickPress and let go below kStickRelease.
bool stickHolds(bool holding, int along) {
    return holding ? along > GamepadKeys::kStickRelease : along > GamepadKeys::kStickPress;
}

}  // namespace

void GamepadKeys::leftStickX(int value) {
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
    for (Direction* d : {&left_, &right_, &up_, &down_}) d->pad = d->stick = false;
    updateDirections();
    for (PadButton b : {PadButton::South, PadButton::West, PadButton::Back, PadButton::Start, PadButton::LeftShoulder,
                        PadButton::RightShoulder}) {
        button(b, false);
    }
}

void GamepadKeys::forget() {
    left_ = right_ = up_ = down_ = Direction();
    jump_ = fire_ = back_ = start_ = shoulderLeft_ = shoulderRight_ = false;
}

}  // namespace engine
