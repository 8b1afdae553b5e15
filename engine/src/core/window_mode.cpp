/*
 * Passes fullscreen requests to an installed pair of callbacks and reports changes to a single
 * listener. Setting the mode does not itself tell the listener; that takes a call to
 * noteFullscreenChanged.
 */
#include "engine/window_mode.h"

#include <utility>

namespace engine {

namespace {

FullscreenSwitch& installed() {
    static FullscreenSwitch fullscreen;
    return fullscreen;
}

std::function<void(bool)>& listener() {
    static std::function<void(bool)> told;
    return told;
}

}  // namespace

void installFullscreenSwitch(FullscreenSwitch fullscreenSwitch) { installed() = std::move(fullscreenSwitch); }

// Without an isOn callback the answer is false, so setFullscreen(false) then does nothing.
bool isFullscreen() { return installed().isOn && installed().isOn(); }

void setFullscreen(bool on) {
    if (installed().turn && isFullscreen() != on) installed().turn(on);
}

void setFullscreenListener(std::function<void(bool on)> told) { listener() = std::move(told); }

void noteFullscreenChanged(bool on) {
    if (listener()) listener()(on);
}

}  // namespace engine
