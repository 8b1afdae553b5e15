/*
 * Swaps the running scene through a black fade, ignoring a null scene.
 */
#include "screens/scene_fade.h"

#include "engine/scene.h"
#include "engine/scene_director.h"

void fadeToScene(engine::Scene* scene) {
    if (scene == nullptr) return;
    engine::SceneDirector::instance()->replaceScene(scene, kSceneFadeSeconds, engine::Color3{0, 0, 0});
}
