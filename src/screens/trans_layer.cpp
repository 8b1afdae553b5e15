#include "screens/trans_layer.h"

#include <cstdint>

#include "engine/color_layer.h"
#include "engine/events.h"
#include "engine/scene_director.h"

bool TransLayer::init() {
    if (!engine::Layer::init()) return false;
    addChild(engine::ColorLayer::create(engine::Color4{0, 0, 0, static_cast<std::uint8_t>(kVeilOpacity)}));

    auto* swallower = engine::TouchListener::create();
    swallower->setSwallowTouches(true);
    swallower->onBegan = [](const engine::Touch&) { return true; };
    engine::SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(swallower, this);
    return true;
}
