#pragma once

// What the walk looks at on the running scene: the focus ring that takes
// the keys now, the buttons it aims for and the overlays shown.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Widget;
}  // namespace engine
class AdCardLayer;
class MenuFocus;
class LevelSelectScene;

namespace quarn::walk {

/// The focus ring that hears the menu keys now (the newest menu's), or null.
MenuFocus* activeFocus();

/// The first widget of the running scene, depth first, that `wanted` takes.
engine::Widget* findWidget(const std::function<bool(engine::Widget*)>& wanted);
/// A widget by its layout name ("startBtn", "nextBtn") or its text ("Settings").
engine::Widget* widgetNamed(const std::string& name);
engine::Widget* widgetWithText(const std::string& text);

/// The first node of the running scene of that type, depth first.
engine::Node* findNode(const std::function<bool(engine::Node*)>& wanted);
template <class T>
T* findOnScene() {
    return static_cast<T*>(findNode([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
}

/// The widgets below a node that take touches (a menu's controls), depth first.
std::vector<engine::Widget*> widgetsUnder(engine::Node* root);

LevelSelectScene* levelSelect();
/// The level select's tile of a level (1 to 70), or null.
engine::Widget* levelTile(int level);
/// The level select's page on display, or -1 when it is not shown.
int levelSelectPage();

/// The ads' card layer, and whether it shows an ad now.
AdCardLayer* adCard();
bool advertShown();

/// A short name of the focused button, for the reports.
std::string describe(const engine::Widget* widget);

}  // namespace quarn::walk
