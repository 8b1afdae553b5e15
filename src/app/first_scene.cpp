/*
 * Chooses the title or a level's pre-level screen as starting scene.
 */
#include "app/first_scene.h"

#include "screens/begin_scene.h"
#include "screens/pre_scene.h"

engine::Scene* createFirstScene(int level) {
    if (level == kStartAtTitle) return BeginScene::createScene();
    return PreScene::createScene(level);
}
