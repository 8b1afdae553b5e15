#include "screens/trans_layer.h"

#include <algorithm>
#include <cstdint>

#include "app/visible_rect.h"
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

void TransLayer::placeInMiddle(engine::Node* root) {
    if (root == nullptr) return;
    root->setPosition(VisibleRect::center());
    const float visibleHeight = VisibleRect::getVisibleRect().size.height;
    root->setScale(std::min(1.f, visibleHeight / kPanelHeight));
}
