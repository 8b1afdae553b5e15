#include "screens/menu_keys.h"

#include <memory>
#include <set>

#include "engine/resources/widgets.h"
#include "engine/scene_director.h"

using engine::KeyCode;

MenuAction menuActionOf(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: return MenuAction::Back;
        case KeyCode::P:
        case KeyCode::Pause: return MenuAction::Pause;
        case KeyCode::Enter:
        case KeyCode::Space: return MenuAction::Activate;
        case KeyCode::Left:
        case KeyCode::A: return MenuAction::Left;
        case KeyCode::Right:
        case KeyCode::D: return MenuAction::Right;
        case KeyCode::Up:
        case KeyCode::W: return MenuAction::Up;
        case KeyCode::Down:
        case KeyCode::S: return MenuAction::Down;
        case KeyCode::Y: return MenuAction::Yes;
        case KeyCode::N: return MenuAction::No;
        case KeyCode::PageUp: return MenuAction::PreviousPage;
        case KeyCode::PageDown: return MenuAction::NextPage;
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

void listenToMenuKeys(engine::Node* owner, std::function<void(MenuAction)> onAction) {
    auto seen = std::make_shared<std::set<KeyCode>>();
    auto* keys = engine::KeyListener::create();
    keys->onPressed = [seen, onAction](KeyCode key) {
        if (engine::SceneDirector::instance()->isReplayingHeldInput()) return;
        seen->insert(key);
        const MenuAction action = menuActionOf(key);
        if (action != MenuAction::None && !actsOnRelease(action)) onAction(action);
    };
    keys->onReleased = [seen, onAction](KeyCode key) {
        if (seen->erase(key) == 0) return;
        const MenuAction action = menuActionOf(key);
        if (actsOnRelease(action)) onAction(action);
    };
    engine::SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(keys, owner);
}

void pressButton(engine::Node* button) {
    if (auto* widget = dynamic_cast<engine::Widget*>(button)) widget->activate();
}
