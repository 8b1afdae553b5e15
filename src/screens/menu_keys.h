#pragma once

#include <functional>

#include "engine/events.h"

namespace engine {
class Node;
}

// What a key means on a menu screen or overlay.
enum class MenuAction { None, Back, Pause, Activate, Yes, No, Left, Right, Up, Down, PreviousPage, NextPage };

/// Escape (the pad's Back): Back; P and Pause (the pad's Start): Pause; Return
/// and Space (the pad's south button): Activate; the arrows (and W A S D, the
/// pad's d-pad and stick): directions; Page Up / Page Down (the shoulder
/// buttons): pages; Y and N: the answers to a question.
MenuAction menuActionOf(engine::KeyCode key);

/// Whether the action changes what is on screen (it then waits for the key's
/// release) rather than moving within it (on the press).
bool actsOnRelease(MenuAction action);

/// Listens to the keys while `owner` runs. Moves come on the press; the
/// actions that leave or change the screen come on the release of a key whose
/// press this listener saw, so that a key pressed on the screen before, or
/// held through the fade into this one, does not act here too.
/// `takesPress`, when given, sees each press first; a press it takes is not a
/// menu action, and neither is its release (a key being bound).
void listenToMenuKeys(engine::Node* owner, std::function<void(MenuAction)> onAction,
                      std::function<bool(engine::KeyCode)> takesPress = {});

/// A menu opened over another screen's menu (settings over the title or the
/// pause overlay) takes every menu key while it is held; the menus under it
/// hear none. Released when it closes.
void holdMenuKeys(engine::Node* menu, bool hold);
/// Whether another menu than `owner` holds the menu keys.
bool menuKeysHeldElsewhere(const engine::Node* owner);

/// A key's press of a screen's button, as a tap would press it; nothing when
/// the node is not a button or cannot be pressed now.
void pressButton(engine::Node* button);
