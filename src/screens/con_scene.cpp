/*
 * Shows the closing screen on a plain opaque background, silences the music, plays the win sound
 * and offers one way on, to the level select. The layout may fail to load, in which case the
 * background and the sound remain.
 */
#include "screens/con_scene.h"

#include "app/data_stub.h"
#include "app/visible_rect.h"
#include "engine/color_layer.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "screens/level_select_scene.h"
#include "screens/menu_focus.h"
#include "screens/scene_fade.h"

namespace {

const engine::Color4 kBackground{25, 25, 25, 255};
const char* const kTitleFont = "res/fonts/Walibi0615.ttf";

}  // namespace

engine::Scene* ConScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // Added before the layer so that it lies behind it.
    scene->addChild(engine::ColorLayer::create(kBackground));
    scene->addChild(ConScene::create());
    return scene;
}

ConScene* ConScene::create() { return engine::makeAutoreleased<ConScene>(); }

bool ConScene::init() {
    if (!engine::Layer::init()) return false;
    DataStub& data = *DataStub::getInstance();

    engine::Node* root = data.cssCreateNode("node/ConNode.csb");
    if (root != nullptr) {
        root->setPosition(VisibleRect::center());
        addChild(root);
        // The cast gives null both for a missing title and for a node of another type, and the
        // layout's own font then stays.
        if (auto* title = dynamic_cast<engine::TextWidget*>(root->childByName("titleTxt"))) {
            title->label()->setFont(kTitleFont, title->label()->fontSize());
            // The box was measured for the old font, so it is fitted again after the change.
            title->fitToText();
        }
    }
    data.stopMusic();
    data.playSound("Game Win");
    data.addBtnEvent(root, "levelsBtn", [] {
        DataStub::getInstance()->removeAllBgCache();
        fadeToScene(LevelSelectScene::createScene());
    });
    engine::Node* levels = root == nullptr ? nullptr : root->childByName("levelsBtn");
    // Only actions the focus ring leaves unhandled arrive here. Back goes through the button
    // instead of starting its own fade, so the callback above stays the single way out.
    MenuFocus::addTo(this, [levels](MenuAction action) {
        if (action == MenuAction::Back) pressButton(levels);
    })->add(levels);
    return true;
}
