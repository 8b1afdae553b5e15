#pragma once

// Full screen as the game can ask for it (its settings screen), through a
// switch the window's backend installs. Without a window (headless, tests)
// nothing is installed: asking changes nothing and the window counts as not
// full screen.

#include <functional>

namespace engine {

struct FullscreenSwitch {
    std::function<bool()> isOn;
    std::function<void(bool on)> turn;
};

/// Installed by the backend while its window is open; an empty switch removes it.
void installFullscreenSwitch(FullscreenSwitch fullscreenSwitch);
bool isFullscreen();
void setFullscreen(bool on);

/// Told of every change of full screen, whoever made it (F11 too); the game
/// keeps its setting with it. An empty function removes it.
void setFullscreenListener(std::function<void(bool on)> listener);
/// The backend calls this after the window changed.
void noteFullscreenChanged(bool on);

}  // namespace engine
