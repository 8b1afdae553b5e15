/*
 * Translates the walk's menu presses and the routes' game buttons into key codes for the chosen
 * device, and passes scheduled keys to the director once their frame has come. Menu presses are
 * looked up in one table, game buttons in a switch.
 */
#include "walk_input.h"

#include "engine/scene_director.h"

namespace quarn::walk {

using engine::KeyCode;

namespace {

struct PressKeys {
    Press press;
    const char* name;
    KeyCode key;
    KeyCode pad;
};

// A pad has no N: its Back answers no, as Escape does.
const PressKeys kPresses[] = {
    {Press::Activate, "activate", KeyCode::Enter, KeyCode::PadSouth},
    {Press::Back, "back", KeyCode::Escape, KeyCode::PadBack},
    {Press::Left, "left", KeyCode::Left, KeyCode::PadLeft},
    {Press::Right, "right", KeyCode::Right, KeyCode::PadRight},
    {Press::Up, "up", KeyCode::Up, KeyCode::PadUp},
    {Press::Down, "down", KeyCode::Down, KeyCode::PadDown},
    {Press::PreviousPage, "previous page", KeyCode::PageUp, KeyCode::PadLeftShoulder},
    {Press::NextPage, "next page", KeyCode::PageDown, KeyCode::PadRightShoulder},
    {Press::Pause, "pause", KeyCode::P, KeyCode::PadStart},
    {Press::No, "no", KeyCode::N, KeyCode::PadBack},
};

const PressKeys& entryOf(Press press) {
    for (const PressKeys& entry : kPresses) {
        if (entry.press == press) return entry;
    }
    // A Press without a row in the table gets the first one, so it would act as Activate.
    return kPresses[0];
}

}  // namespace

const char* deviceName(Device device) { return device == Device::Pad ? "pad" : "keys"; }

const char* pressName(Press press) { return entryOf(press).name; }

KeyCode keyFor(Device device, Press press) {
    const PressKeys& entry = entryOf(press);
    return device == Device::Pad ? entry.pad : entry.key;
}

KeyCode keyFor(Device device, routes::Button button) {
    const bool pad = device == Device::Pad;
    switch (button) {
    case routes::Button::Left: return pad ? KeyCode::PadLeft : KeyCode::Left;
    case routes::Button::Right: return pad ? KeyCode::PadRight : KeyCode::Right;
    // On a pad, jump and Activate share one button, while the keyboard has Space for one and Enter
    // for the other.
    case routes::Button::Jump: return pad ? KeyCode::PadSouth : KeyCode::Space;
    case routes::Button::Fire: return pad ? KeyCode::PadWest : KeyCode::LeftShift;
    }
    return KeyCode::None;
}

void deliverDue(std::vector<ScheduledKey>& keys, long frame) {
    engine::SceneDirector* director = engine::SceneDirector::instance();
    for (auto it = keys.begin(); it != keys.end();) {
        // Entries of earlier frames go out too, in list order. With a press at 10 and its release
        // at 12, a call for 11 queues the press and keeps the release.
        if (it->frame > frame) {
            ++it;
            continue;
        }
        director->queueKey(it->key, it->down);
        it = keys.erase(it);
    }
}

}  // namespace quarn::walk
