/*
 * Turns raw key events into menu actions and passes them to the menu entitled to hear them. A
 * press goes through the replay check, the holder check and the optional filter before it is
 * translated. Moves then act at once, while actions that change the screen wait for the same key's
 * release. The set of seen keys ties the two callbacks together, and one list of open menus is
 * shared by all listeners.
 */
#include "screens/menu_keys.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/resources/widgets.h"
#include "engine/scene_director.h"
#include "screens/menu_focus.h"

using engine::KeyCode;

MenuAction menuActionOf(KeyCode key) {
    switch (key) {
        case KeyCode::Escape:
        case KeyCode::PadBack: return MenuAction::Back;
        case KeyCode::P:
        case KeyCode::Pause:
        case KeyCode::PadStart: return MenuAction::Pause;
        case KeyCode::Enter:
        case KeyCode::Space:
        case KeyCode::PadSouth: return MenuAction::Activate;
        case KeyCode::Left:
        case KeyCode::A:
        case KeyCode::PadLeft: return MenuAction::Left;
        case KeyCode::Right:
        case KeyCode::D:
        case KeyCode::PadRight: return MenuAction::Right;
        case KeyCode::Up:
        case KeyCode::W:
        case KeyCode::PadUp: return MenuAction::Up;
        case KeyCode::Down:
        case KeyCode::S:
        case KeyCode::PadDown: return MenuAction::Down;
        case KeyCode::Y: return MenuAction::Yes;
        case KeyCode::N: return MenuAction::No;
        case KeyCode::PageUp:
        case KeyCode::PadLeftShoulder: return MenuAction::PreviousPage;
        case KeyCode::PageDown:
        case KeyCode::PadRightShoulder: return MenuAction::NextPage;
        default: return MenuAction::None;
    }
}

bool actsOnRelease(MenuAction action) {
    switch (action) {
        case MenuAction::Back:
        case MenuAction::Pause:
        case MenuAction::Activate:
        case MenuAction::Yes:
        case MenuAction::No: return true;
        default: return false;
    }
}

namespace {

// The menus open over others, newest last.
std::vector<engine::Node*>& modalMenus() {
    static std::vector<engine::Node*> menus;
    return menus;
}

}  // namespace

// Erasing first keeps a menu in the list at most once: holding A, B and then A again leaves B, A,
// so A gets the keys. Releasing the last menu hands them to the one before it. A menu still listed
// after it closes would keep the others deaf.
void holdMenuKeys(engine::Node* menu, bool hold) {
    std::vector<engine::Node*>& menus = modalMenus();
    menus.erase(std::remove(menus.begin(), menus.end(), menu), menus.end());
    if (hold) menus.push_back(menu);
}

bool menuKeysHeldElsewhere(const engine::Node* owner) {
    const std::vector<engine::Node*>& menus = modalMenus();
    return !menus.empty() && menus.back() != owner;
}

void listenToMenuKeys(engine::Node* owner, std::function<void(MenuAction)> onAction,
                      std::function<bool(KeyCode)> takesPress) {
    // Shared because each callback holds its own copy of the pointer but both must work on one
    // set.
    auto seen = std::make_shared<std::set<KeyCode>>();
    auto* keys = engine::KeyListener::create();
    keys->onPressed = [owner, seen, onAction, takesPress](KeyCode key) {
        if (engine::SceneDirector::instance()->isReplayingHeldInput()) return;
        if (menuKeysHeldElsewhere(owner)) return;
        MenuFocus::noteKeySource(key);
        // A key taken here never enters the set, which is why its release finds nothing to act on.
        if (takesPress && takesPress(key)) return;
        seen->insert(key);
        const MenuAction action = menuActionOf(key);
        if (action != MenuAction::None && !actsOnRelease(action)) onAction(action);
    };
    keys->onReleased = [seen, onAction](KeyCode key) {
        // Zero erased means the press was not seen here, such as one skipped during the replay of
        // held input. Left is erased too, but it already acted on its press.
        if (seen->erase(key) == 0) return;
        const MenuAction action = menuActionOf(key);
        if (actsOnRelease(action)) onAction(action);
    };
    engine::SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(keys, owner);
}

void pressButton(engine::Node* button) {
    if (auto* widget = dynamic_cast<engine::Widget*>(button)) widget->activate();
}
