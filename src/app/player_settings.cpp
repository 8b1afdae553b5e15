/*
 * Reads and writes the player's choices through the shared settings store, keeping no copy of its
 * own. Readers check what they find: a number that is absent, out of range or off its step gives
 * the default, while setters round and clamp before they store. Bindings are one stored key code
 * per action and slot, and both the conflict check in bind and the lookup in actionOf go through
 * binding, so defaults count there just like chosen keys.
 */
#include "app/player_settings.h"

#include <algorithm>
#include <cctype>

#include "app/data_stub.h"
#include "engine/resources/settings_store.h"

using engine::KeyCode;

namespace {

const char* const kMusicVolumeKey = "music_volume_v1";
const char* const kEffectsVolumeKey = "effects_volume_v1";
const char* const kTouchButtonsKey = "touch_buttons_v1";
const char* const kFullScreenKey = "full_screen_v1";
const char* const kButtonSizeKey = "touch_button_size_v1";
const char* const kButtonOpacityKey = "touch_button_opacity_v1";
const char* const kLeftHandedKey = "left_handed_v1";
// The default of both button size and opacity, and also the upper limit of opacity.
constexpr int kFullPercent = 100;
const char* const kGameSpeedKey = "assist_game_speed_v1";
const char* const kClockStoppedKey = "assist_clock_stopped_v1";
const char* const kInvincibleKey = "assist_invincible_v1";

const char* const kActionNames[kPlayActionCount] = {"Left", "Right", "Jump", "Fire", "Pause"};
// In keys: "bind_v1_<action>_<slot>".
const char* const kActionKeyWords[kPlayActionCount] = {"left", "right", "jump", "fire", "pause"};

// Rows follow the order of PlayAction and columns the slots, because defaultBinding indexes the
// table directly. The last column is kPadSlot and must hold pad keys, the others keyboard keys.
const KeyCode kDefaults[kPlayActionCount][PlayerSettings::kSlots] = {
    {KeyCode::Left, KeyCode::A, KeyCode::PadLeft},
    {KeyCode::Right, KeyCode::D, KeyCode::PadRight},
    {KeyCode::Space, KeyCode::J, KeyCode::PadSouth},
    {KeyCode::LeftShift, KeyCode::K, KeyCode::PadWest},
    {KeyCode::P, KeyCode::Pause, KeyCode::PadStart},
};

struct PadLabel {
    KeyCode key;
    const char* label;
};
const PadLabel kPadLabels[] = {
    {KeyCode::PadUp, "D-pad Up"},     {KeyCode::PadDown, "D-pad Down"},   {KeyCode::PadLeft, "D-pad Left"},
    {KeyCode::PadRight, "D-pad Right"}, {KeyCode::PadSouth, "Pad A"},     {KeyCode::PadEast, "Pad B"},
    {KeyCode::PadWest, "Pad X"},      {KeyCode::PadNorth, "Pad Y"},       {KeyCode::PadBack, "Pad Back"},
    {KeyCode::PadStart, "Pad Start"}, {KeyCode::PadLeftShoulder, "Pad LB"}, {KeyCode::PadRightShoulder, "Pad RB"},
};

// The game's store itself: the full-screen listener set up in main needs no DataStub.
engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

// A value out of range is replaced by the fallback, not clamped: with limits 75 to 150 and
// fallback 100, a stored 160 reads as 100. The hasKey test comes first so that an absent key is
// told apart from a stored number.
int storedInt(const char* key, int low, int high, int fallback) {
    if (!store().hasKey(key)) return fallback;
    const int value = store().intValue(key);
    return value < low || value > high ? fallback : value;
}

bool storedBool(const char* key, bool fallback) { return store().hasKey(key) ? store().boolValue(key) : fallback; }

// Slots count from 0 in the code but from 1 in the store: Jump in slot 0 is kept under
// "bind_v1_jump_1". Changing the words or the numbering would orphan bindings already saved.
std::string bindingKey(PlayAction action, int slot) {
    return std::string("bind_v1_") + kActionKeyWords[static_cast<int>(action)] + "_" + std::to_string(slot + 1);
}

// Escape and the pad's Back always pause a level and go back on the menus;
// F11 and F12 never reach the game.
bool reservedKey(KeyCode key) {
    return key == KeyCode::Escape || key == KeyCode::PadBack || key == KeyCode::F11 || key == KeyCode::F12;
}

// True for a pad key in the pad slot and for a key that is not the pad's in a keyboard slot.
bool fitsSlot(KeyCode key, int slot) { return engine::isPadKey(key) == (slot == PlayerSettings::kPadSlot); }

// Used for stored codes as well as new ones, so a code beyond the last key, a reserved key or a
// key of the wrong device is never taken from the store.
bool validBinding(KeyCode key, int slot) {
    const int code = static_cast<int>(key);
    return code > 0 && code <= static_cast<int>(engine::kLastKeyCode) && !reservedKey(key) && fitsSlot(key, slot);
}

PlayAction actionAt(int index) { return static_cast<PlayAction>(index); }

}  // namespace

int PlayerSettings::musicVolume() { return storedInt(kMusicVolumeKey, 0, kMaxVolume, kMaxVolume); }

// The volume is stored before DataStub applies it, since that call is handed no value.
void PlayerSettings::setMusicVolume(int percent) {
    store().setInt(kMusicVolumeKey, std::clamp(percent, 0, kMaxVolume));
    DataStub::getInstance()->applyMusicVolume();
}

int PlayerSettings::effectsVolume() { return storedInt(kEffectsVolumeKey, 0, kMaxVolume, kMaxVolume); }

void PlayerSettings::setEffectsVolume(int percent) { store().setInt(kEffectsVolumeKey, std::clamp(percent, 0, kMaxVolume)); }

TouchButtons PlayerSettings::touchButtons() {
    // The range is checked before the cast, so a stored 7 becomes mode 0, Automatic, and never an
    // enum value without a name.
    return static_cast<TouchButtons>(storedInt(kTouchButtonsKey, 0, kTouchButtonsModes - 1, 0));
}

void PlayerSettings::setTouchButtons(TouchButtons mode) { store().setInt(kTouchButtonsKey, static_cast<int>(mode)); }

// Sizes and opacities off their steps (a hand-edited file) read as the default.
int PlayerSettings::touchButtonSize() {
    const int size = storedInt(kButtonSizeKey, kMinButtonSize, kMaxButtonSize, kFullPercent);
    return size % kButtonSizeStep == 0 ? size : kFullPercent;
}

void PlayerSettings::setTouchButtonSize(int percent) {
    // Integer division rounds down to a step, then the clamp applies: 110 gives 100, and 60 gives
    // 50, which is raised to 75. Both limits are themselves multiples of the step, so a stored
    // size passes the check in touchButtonSize.
    store().setInt(kButtonSizeKey, std::clamp(percent / kButtonSizeStep * kButtonSizeStep, kMinButtonSize, kMaxButtonSize));
}

int PlayerSettings::touchButtonOpacity() {
    const int opacity = storedInt(kButtonOpacityKey, kMinButtonOpacity, kFullPercent, kFullPercent);
    return opacity % kButtonOpacityStep == 0 ? opacity : kFullPercent;
}

void PlayerSettings::setTouchButtonOpacity(int percent) {
    store().setInt(kButtonOpacityKey,
                   std::clamp(percent / kButtonOpacityStep * kButtonOpacityStep, kMinButtonOpacity, kFullPercent));
}

bool PlayerSettings::leftHanded() { return storedBool(kLeftHandedKey, false); }
void PlayerSettings::setLeftHanded(bool on) { store().setBool(kLeftHandedKey, on); }

bool PlayerSettings::fullScreen() { return storedBool(kFullScreenKey, false); }

void PlayerSettings::setFullScreen(bool on) {
    // An absent key also reads as false, so hasKey is needed for a first choice of false to be
    // written. A repeated choice writes nothing.
    if (store().hasKey(kFullScreenKey) && fullScreen() == on) return;
    store().setBool(kFullScreenKey, on);
}

KeyCode PlayerSettings::defaultBinding(PlayAction action, int slot) {
    return kDefaults[static_cast<int>(action)][slot];
}

KeyCode PlayerSettings::binding(PlayAction action, int slot) {
    const std::string key = bindingKey(action, slot);
    if (!store().hasKey(key)) return defaultBinding(action, slot);
    const auto stored = static_cast<KeyCode>(store().intValue(key));
    // A stored code that no longer passes is ignored but left in the store.
    return validBinding(stored, slot) ? stored : defaultBinding(action, slot);
}

// The more telling refusals come first; validBinding then catches codes outside the key range.
// Nothing is stored unless all checks and the search for a conflict pass.
std::string PlayerSettings::bind(PlayAction action, int slot, KeyCode key) {
    if (reservedKey(key)) return keyLabel(key) + " is kept for going back";
    if (!fitsSlot(key, slot)) return slot == kPadSlot ? "press a button of the pad" : "press a key of the keyboard";
    if (!validBinding(key, slot)) return "that key cannot be bound";
    for (int a = 0; a < kPlayActionCount; ++a) {
        for (int s = 0; s < kSlots; ++s) {
            // The slot being bound is skipped, so giving it the key it already has succeeds.
            // Another slot of the same action still counts as a conflict: A cannot go to Left's
            // first slot while it sits in the second.
            if ((actionAt(a) == action && s == slot) || binding(actionAt(a), s) != key) continue;
            return keyLabel(key) + " is already " + kActionNames[a];
        }
    }
    store().setInt(bindingKey(action, slot), static_cast<int>(key));
    return "";
}

void PlayerSettings::resetBindings() {
    for (int a = 0; a < kPlayActionCount; ++a) {
        for (int s = 0; s < kSlots; ++s) {
            const std::string key = bindingKey(actionAt(a), s);
            // Only keys already in the store are overwritten; an absent one reads as the default
            // anyway, so it stays absent.
            if (store().hasKey(key)) store().setInt(key, static_cast<int>(defaultBinding(actionAt(a), s)));
        }
    }
}

// On false, action keeps the value the caller gave it.
bool PlayerSettings::actionOf(KeyCode key, PlayAction& action) {
    if (key == KeyCode::None) return false;
    for (int a = 0; a < kPlayActionCount; ++a) {
        for (int s = 0; s < kSlots; ++s) {
            if (binding(actionAt(a), s) != key) continue;
            action = actionAt(a);
            return true;
        }
    }
    return false;
}

const char* PlayerSettings::actionName(PlayAction action) { return kActionNames[static_cast<int>(action)]; }

// The engine's names run words together ("LeftShift"): the screens part them.
std::string PlayerSettings::keyLabel(KeyCode key) {
    for (const PadLabel& pad : kPadLabels) {
        if (pad.key == key) return pad.label;
    }
    const std::string name = engine::keyName(key);
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(name[i])) != 0;
        // A space goes only between a small letter and a capital, so "LeftShift" becomes "Left
        // Shift" while "F11" stays whole.
        if (i > 0 && upper && std::islower(static_cast<unsigned char>(name[i - 1])) != 0) label += ' ';
        label += name[i];
    }
    return label;
}

int PlayerSettings::gameSpeed() {
    const int speed = storedInt(kGameSpeedKey, kMinGameSpeed, kFullGameSpeed, kFullGameSpeed);
    // A speed within the limits but between steps, such as 75, reads as full speed.
    return speed % kGameSpeedStep == 0 ? speed : kFullGameSpeed;
}

void PlayerSettings::setGameSpeed(int percent) {
    // Rounds down before clamping: 87 gives 80, and 45 gives 40, which is raised to 50.
    const int rounded = percent / kGameSpeedStep * kGameSpeedStep;
    store().setInt(kGameSpeedKey, std::clamp(rounded, kMinGameSpeed, kFullGameSpeed));
}

bool PlayerSettings::clockStopped() { return storedBool(kClockStoppedKey, false); }
void PlayerSettings::setClockStopped(bool stopped) { store().setBool(kClockStoppedKey, stopped); }
bool PlayerSettings::invincible() { return storedBool(kInvincibleKey, false); }
void PlayerSettings::setInvincible(bool on) { store().setBool(kInvincibleKey, on); }

// Asks the readers, not the raw store, so an unusable stored speed does not count as an assist.
bool PlayerSettings::anyAssist() { return gameSpeed() != kFullGameSpeed || clockStopped() || invincible(); }
