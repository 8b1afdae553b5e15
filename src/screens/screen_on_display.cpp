#include "screens/screen_on_display.h"

#include "engine/scene.h"
#include "engine/scene_director.h"
#include "game/game_scene.h"
#include "screens/begin_scene.h"
#include "screens/con_scene.h"
#include "screens/level_select_scene.h"
#include "screens/pre_scene.h"
#include "screens/settings_layer.h"

namespace {

const char* nameOf(engine::Node* layer) {
    if (dynamic_cast<BeginScene*>(layer) != nullptr) return "title";
    if (dynamic_cast<LevelSelectScene*>(layer) != nullptr) return "levels";
    if (dynamic_cast<PreScene*>(layer) != nullptr) return "pre-level";
    if (dynamic_cast<ConScene*>(layer) != nullptr) return "final";
    return nullptr;
}

}  // namespace

namespace {

// The settings open over the title or the pause overlay: a grandchild of the
// scene, so the level's own nodes need not be searched.
bool settingsShown(engine::Node* scene) {
    for (engine::Node* layer : scene->children()) {
        if (layer->childByName(SettingsLayer::kName) != nullptr) return true;
    }
    return false;
}

}  // namespace

std::string screenOnDisplay() {
    engine::Scene* scene = engine::SceneDirector::instance()->runningScene();
    if (scene == nullptr) return "none";
    if (settingsShown(scene)) return "settings";
    // The menus play the demo level behind them: their own layer names them.
    bool level = false;
    for (engine::Node* child : scene->children()) {
        if (const char* name = nameOf(child)) return name;
        level = level || dynamic_cast<GameScene*>(child) != nullptr;
    }
    return level ? "level" : "none";
}
