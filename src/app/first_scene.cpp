#include "app/first_scene.h"

#include "engine/scene.h"

engine::Scene* createFirstScene(int level) {
    // The game scene work returns GameScene::createScene(level) here, and the
    // title work then BeginScene::createScene() (the level is unused then).
    (void)level;
    return engine::Scene::create();
}
