#include "app/first_scene.h"

#include "game/game_scene.h"

engine::Scene* createFirstScene(int level) {
    // The title work returns BeginScene::createScene() here (the level is
    // unused then).
    return GameScene::createScene(level);
}
