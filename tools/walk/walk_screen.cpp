/*
 * Looks up what the walk acts on or checks in the running scene: widgets by name or text, level
 * tiles, the focus that hears the keys, and the advertisement's card. Nothing is cached, and a
 * lookup that finds nothing gives null, an empty list or -1, so a step can ask again on each frame
 * while screens change.
 */
#include "walk_screen.h"

#include <vector>

#include "ads/ad_card_layer.h"
#include "ads/noti_layer.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "screens/level_select_scene.h"
#include "screens/menu_focus.h"
#include "screens/menu_keys.h"

namespace quarn::walk {
namespace {

// Depth first, a parent before its children, and a match does not end the descent below it. A null
// root adds nothing, so a missing scene or layer simply yields an empty list.
void collect(engine::Node* node, const std::function<bool(engine::Node*)>& wanted, std::vector<engine::Node*>& out) {
    if (node == nullptr) return;
    if (wanted(node)) out.push_back(node);
    for (engine::Node* child : node->children()) collect(child, wanted, out);
}

std::vector<engine::Node*> allOnScene(const std::function<bool(engine::Node*)>& wanted) {
    std::vector<engine::Node*> found;
    collect(engine::SceneDirector::instance()->runningScene(), wanted, found);
    return found;
}

}  // namespace

MenuFocus* activeFocus() {
    MenuFocus* active = nullptr;
    for (engine::Node* node : allOnScene([](engine::Node* n) { return dynamic_cast<MenuFocus*>(n) != nullptr; })) {
        // There is no early exit, so if several focuses qualify the last one in tree order wins.
        // One without a parent is passed over, as the parent is what gets asked about.
        if (node->parent() != nullptr && !menuKeysHeldElsewhere(node->parent())) active = static_cast<MenuFocus*>(node);
    }
    return active;
}

engine::Node* findNode(const std::function<bool(engine::Node*)>& wanted) {
    // With several matches, the first in tree order is taken.
    const std::vector<engine::Node*> found = allOnScene(wanted);
    return found.empty() ? nullptr : found.front();
}

engine::Widget* findWidget(const std::function<bool(engine::Widget*)>& wanted) {
    // The predicate accepts widgets alone, which is what the static_cast relies on; a null result
    // stays null.
    return static_cast<engine::Widget*>(findNode([&](engine::Node* n) {
        auto* widget = dynamic_cast<engine::Widget*>(n);
        return widget != nullptr && wanted(widget);
    }));
}

engine::Widget* widgetNamed(const std::string& name) {
    return findWidget([&](engine::Widget* w) { return w->name() == name; });
}

engine::Widget* widgetWithText(const std::string& text) {
    return findWidget([&](engine::Widget* w) {
        auto* word = dynamic_cast<engine::TextWidget*>(w);
        return word != nullptr && word->text() == text;
    });
}

std::vector<engine::Widget*> widgetsUnder(engine::Node* root) {
    std::vector<engine::Node*> found;
    collect(root, [](engine::Node* n) {
        auto* widget = dynamic_cast<engine::Widget*>(n);
        // Hidden or disabled widgets are not filtered out here, just those that take no touch.
        return widget != nullptr && widget->isTouchEnabled();
    }, found);
    std::vector<engine::Widget*> widgets;
    for (engine::Node* n : found) widgets.push_back(static_cast<engine::Widget*>(n));
    return widgets;
}

LevelSelectScene* levelSelect() { return findOnScene<LevelSelectScene>(); }

engine::Widget* levelTile(int level) {
    LevelSelectScene* select = levelSelect();
    return select == nullptr ? nullptr : dynamic_cast<engine::Widget*>(select->tileButton(level));
}

int levelSelectPage() {
    LevelSelectScene* select = levelSelect();
    // Pages count from 0, so -1 cannot be mistaken for one when the level select is not there.
    return select == nullptr ? -1 : static_cast<int>(select->pageView()->currentPage());
}

AdCardLayer* adCard() {
    NotiLayer* ads = NotiLayer::getInstance();
    return ads == nullptr ? nullptr : ads->cardLayer();
}

bool advertShown() {
    AdCardLayer* card = adCard();
    return card != nullptr && card->isCardShown();
}

// The first description that fits wins: a text widget is named by its text even on the level
// select, then come tiles and arrows, and the node name is the last resort.
std::string describe(const engine::Widget* widget) {
    if (widget == nullptr) return "nothing";
    if (const auto* word = dynamic_cast<const engine::TextWidget*>(widget)) return "\"" + word->text() + "\"";
    if (LevelSelectScene* select = levelSelect()) {
        for (int level = 1; level <= LevelSelectScene::kPageCount * LevelSelectScene::kLevelsPerPage; ++level) {
            if (select->tileButton(level) == widget) return "level " + std::to_string(level);
        }
        if (widget == select->leftPageButton()) return "the left page arrow";
        if (widget == select->rightPageButton()) return "the right page arrow";
    }
    return widget->name().empty() ? "an unnamed button" : widget->name();
}

}  // namespace quarn::walk
