#include "game/overlay_factory.h"

#include "screens/con_scene.h"
#include "screens/pause_layer.h"

engine::Node* createPauseOverlay() { return PauseLayer::create(); }

engine::Scene* createFinalScene() { return ConScene::createScene(); }
