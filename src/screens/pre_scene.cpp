#include "screens/pre_scene.h"

#include <algorithm>

#include "app/data_stub.h"
#include "app/patch_to_string.h"
#include "app/visible_rect.h"
#include "engine/actions.h"
#include "engine/color_layer.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "game/game_scene.h"
#include "level/level_error.h"
#include "engine/scene_director.h"
#include "screens/level_select_scene.h"
#include "screens/menu_focus.h"
#include "screens/scene_fade.h"

namespace {

const engine::Color4 kBackground{25, 25, 25, 255};

// Opens the level or, when its file cannot be used, goes back to the level
// select with a short word on why (the full reason went to the log).
void openLevel(int level) {
    engine::Scene* game = GameScene::createScene(level);
    if (quarn::level::lastLevelError().empty()) {
        fadeToScene(game);
        return;
    }
    fadeToScene(LevelSelectScene::createScene("Level " + patch::to_string(level) + " could not be loaded"));
}

}  // namespace

PreScene* PreScene::create() { return engine::makeAutoreleased<PreScene>(); }

bool PreScene::init() {
    if (!engine::Layer::init()) return false;
    DataStub& data = *DataStub::getInstance();

    engine::Node* root = data.cssCreateNode("node/PreNode.csb");
    if (root != nullptr) {
        root->setPosition(VisibleRect::center());
        addChild(root);
    }
    data.initBloodNum();
    if (data.bloodNum < 1) {
        data.setBloodNum(std::clamp(data.bloodNumAfterDeath, 0, DataStub::bloodNumMax));
    }
    data.stopMusic();
    if (root != nullptr) levelTxt = dynamic_cast<engine::TextWidget*>(root->childByName("levelTxt"));
    // Escape: back to the level select instead of into the level. No button
    // to focus, but a touch here still hides the focus of the screens after.
    MenuFocus::addTo(this, [this](MenuAction action) {
        if (action == MenuAction::Back) goBack();
    });
    return true;
}

void PreScene::goBack() {
    if (engine::SceneDirector::instance()->isFading()) return;
    // The level must not open behind the fade.
    if (engine::Node* scene = parent()) scene->stopAllActions();
    DataStub& data = *DataStub::getInstance();
    data.playBtn();
    data.removeAllBgCache();
    fadeToScene(LevelSelectScene::createScene());
}

void PreScene::setLevel(int levelNum) {
    level = levelNum;
    if (levelTxt != nullptr) levelTxt->setText(patch::to_string(levelNum));
}

engine::Scene* PreScene::createScene(int level) {
    DataStub::getInstance()->removeAllBgCache();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(kBackground));
    PreScene* layer = PreScene::create();
    layer->setLevel(level);
    scene->addChild(layer);
    scene->runAction(engine::ActionSequence::create({
        engine::DelayAction::create(kBgCacheDelaySeconds),
        engine::CallbackAction::create([level] { DataStub::getInstance()->cacheBg(level); }),
        engine::DelayAction::create(kOpenLevelDelaySeconds),
        engine::CallbackAction::create([level] { openLevel(level); }),
    }));
    return scene;
}

void PreScene::retryScene() {
    DataStub& data = *DataStub::getInstance();
    data.initCurrentLevelNum();
    const int level = data.currentLevelNum;
    engine::Scene* scene = engine::Scene::create();
    PreScene* layer = PreScene::create();
    layer->setLevel(level);
    scene->addChild(layer);
    // The level's pictures are still cached from the attempt before.
    scene->runAction(engine::ActionSequence::create({
        engine::DelayAction::create(kRetryDelaySeconds),
        engine::CallbackAction::create([] { GameScene::retryScene(); }),
    }));
    fadeToScene(scene);
}
