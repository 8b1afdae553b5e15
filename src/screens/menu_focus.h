#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/node.h"
#include "screens/menu_keys.h"

namespace engine {
enum class KeyCode : int;
class ShapeNode;
class TouchListener;
class Widget;
}  // namespace engine

// The keyboard's and the pad's place on a menu: a ring around one button,
// moved by the arrows to the nearest button that way and pressed by Return or
// Space. It shows from the first key or pad press and hides at the next
// touch, on this screen and on those that follow. A button that cannot be
// pressed now (locked, disabled, hidden, on another page) never takes it.
class MenuFocus : public engine::Node {
public:
    static MenuFocus* create();
    bool init() override;

    /// Adds a button (null is skipped); the first added is where the focus starts.
    void add(engine::Node* button);
    /// Adds the named children of root, in that order.
    void addNamed(engine::Node* root, std::initializer_list<const char*> names);
    /// Puts the focus on that button (it moves on if it cannot be pressed).
    void focusOn(engine::Node* button);

    /// A key's action: shows the focus, moves it or presses its button.
    /// Returns whether it used the action.
    bool handle(MenuAction action);

    engine::Widget* focused() const { return focused_; }
    /// Where an arrow would move the focus from that button; null for nowhere.
    engine::Widget* neighbour(const engine::Widget* from, MenuAction direction) const;
    /// Whether the ring shows (the keys or the pad are in use).
    static bool isShown() { return keysInUse_; }
    /// A key or pad press, or a touch, outside the menus (in a level).
    static void noteInput(bool keys) { keysInUse_ = keys; }
    /// A key's press: whether it came from a pad or the keyboard.
    static void noteKeySource(engine::KeyCode key);
    /// Whether the last key pressed came from a pad rather than the keyboard.
    static bool padInUse() { return padInUse_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    /// Above every button of the screen it is added to.
    static constexpr int kZOrder = 1000;

    /// A focus added to the screen, with the screen's keys: the focus takes
    /// moves and Activate, `others` the rest. Returns the focus.
    static MenuFocus* addTo(engine::Node* screen, std::function<void(MenuAction)> others);

private:
    bool pressable(const engine::Widget* button) const;
    engine::Widget* first() const;
    void drawRing();

    std::vector<engine::Widget*> buttons_;  // children of the same screen
    engine::Widget* focused_ = nullptr;
    engine::ShapeNode* ring_ = nullptr;
    engine::TouchListener* touchWatch_ = nullptr;
    static bool keysInUse_;
    static bool padInUse_;
};
