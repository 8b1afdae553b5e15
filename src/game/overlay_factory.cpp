/*
 * Keeps the concrete screen classes behind plain functions, so callers need only the engine's node
 * and scene types.
 */
#include "game/overlay_factory.h"

#include "engine/scene.h"
#include "engine/scene_director.h"
#include "screens/con_scene.h"
#include "screens/pause_layer.h"
#include "screens/trans_layer.h"

engine::Node* createPauseOverlay() { return PauseLayer::create(); }

bool overlayShown() {
    const engine::Scene* running = engine::SceneDirector::instance()->runningScene();
    if (running == nullptr) return false;
    for (const engine::Node* child : running->children()) {
        // The cast also matches classes derived from TransLayer; one that is attached but not
        // running does not count.
        if (dynamic_cast<const TransLayer*>(child) != nullptr && child->isRunning()) return true;
    }
    return false;
}

engine::Scene* createFinalScene() { return ConScene::createScene(); }
