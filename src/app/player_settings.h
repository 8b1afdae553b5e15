#pragma once

// The player's own settings, beside the progress in the settings store:
// volumes, the touch buttons, full screen, key and pad bindings, and the
// assist options. Every key ends in its format version ("_v1"), so a later
// build can change a setting's meaning under a new key and still read the
// old one. A key that is absent (a file of an older build) or holds a value
// out of its range reads as the default; nothing is written until the player
// changes a setting. Values are read from the store at each use, so a
// change applies at once and tests may replace the store.

#include <string>

#include "engine/events.h"

// What the player does in a level, each bound to keys and a pad button.
enum class PlayAction { Left, Right, Jump, Fire, Pause };
constexpr int kPlayActionCount = 5;

// Where the four touch buttons show: while the last input was a touch
// (Automatic), always, or never (touches still work where they are).
enum class TouchButtons { Automatic = 0, Always = 1, Never = 2 };
constexpr int kTouchButtonsModes = 3;

class PlayerSettings {
public:
    // ---- Volumes, percent ----
    static constexpr int kVolumeStep = 10;
    static constexpr int kMaxVolume = 100;
    static int musicVolume();
    /// Clamped to 0..100; the playing track follows at once.
    static void setMusicVolume(int percent);
    static int effectsVolume();
    static void setEffectsVolume(int percent);

    static TouchButtons touchButtons();
    static void setTouchButtons(TouchButtons mode);

    /// The touch buttons' size, percent of their pictures: 75 to 150 in
    /// steps of 25.
    static constexpr int kMinButtonSize = 75;
    static constexpr int kMaxButtonSize = 150;
    static constexpr int kButtonSizeStep = 25;
    static int touchButtonSize();
    static void setTouchButtonSize(int percent);
    /// Their opacity, percent: 25 to 100 in steps of 25.
    static constexpr int kMinButtonOpacity = 25;
    static constexpr int kButtonOpacityStep = 25;
    static int touchButtonOpacity();
    static void setTouchButtonOpacity(int percent);
    /// Jump and fire at the left, the move buttons at the right.
    static bool leftHanded();
    static void setLeftHanded(bool on);

    /// The window's full screen as the player last chose it (F11 included).
    static bool fullScreen();
    static void setFullScreen(bool on);

    // ---- Bindings: two keyboard keys and one pad button per action ----
    static constexpr int kKeySlots = 2;
    /// The slot of the pad button, after the keyboard's.
    static constexpr int kPadSlot = kKeySlots;
    static constexpr int kSlots = kKeySlots + 1;
    static engine::KeyCode binding(PlayAction action, int slot);
    static engine::KeyCode defaultBinding(PlayAction action, int slot);
    /// Binds the key to that slot. Returns "" when bound, else why it is
    /// refused: the key belongs to another action or slot, is kept for the
    /// menus (Escape, the pad's Back), or comes from the other device.
    static std::string bind(PlayAction action, int slot, engine::KeyCode key);
    static void resetBindings();
    /// The action a key is bound to; false when it is bound to none.
    static bool actionOf(engine::KeyCode key, PlayAction& action);
    /// "Left", "Jump", ... as the settings screen names them.
    static const char* actionName(PlayAction action);
    /// How the screens name a key: "Space", "Left Shift", "Pad A", ...
    static std::string keyLabel(engine::KeyCode key);

    // ---- Assist ----
    /// The share of the usual speed the game runs at: 50 to 100 percent in
    /// steps of 10.
    static constexpr int kMinGameSpeed = 50;
    static constexpr int kFullGameSpeed = 100;
    static constexpr int kGameSpeedStep = 10;
    static int gameSpeed();
    static void setGameSpeed(int percent);
    /// The level clock does not run out.
    static bool clockStopped();
    static void setClockStopped(bool stopped);
    /// No hurt, and a fall puts the hero back where he last stood.
    static bool invincible();
    static void setInvincible(bool on);
    static bool anyAssist();
};
