/*
 * Covers the visible area with a black veil and claims touches for the overlay. layOut() runs from
 * placeInMiddle() and after view changes, so veil and root follow the window.
 */
#include "screens/trans_layer.h"

#include <algorithm>
#include <cstdint>

#include "app/design_resolution.h"
#include "app/visible_rect.h"
#include "engine/color_layer.h"
#include "engine/events.h"
#include "engine/scene_director.h"

bool TransLayer::init() {
    if (!engine::Layer::init()) return false;
    veil_ = engine::ColorLayer::create(engine::Color4{0, 0, 0, static_cast<std::uint8_t>(kVeilOpacity)});
    addChild(veil_);
    onViewChanged(this, [this] { layOut(); });

    auto* swallower = engine::TouchListener::create();
    swallower->setSwallowTouches(true);
    swallower->onBegan = [](const engine::Touch&) { return true; };
    engine::SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(swallower, this);
    return true;
}

void TransLayer::placeInMiddle(engine::Node* root) {
    root_ = root;
    layOut();
}

void TransLayer::layOut() {
    const engine::Rect visible = VisibleRect::getVisibleRect();
    if (veil_ != nullptr) {
        veil_->setPosition(visible.origin);
        veil_->setContentSize(visible.size);
    }
    // Until placeInMiddle() supplies a root, only the veil is laid out.
    if (root_ == nullptr) return;
    root_->setPosition(VisibleRect::center());
    // Shrinks but never enlarges: height 390 gives 390 / 520 = 0.75, height 600 gives 1.
    root_->setScale(std::min(1.f, visible.size.height / kPanelHeight));
}
