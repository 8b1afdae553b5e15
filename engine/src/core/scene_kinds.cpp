/*
 * Sets up scenes and layers from the director's design resolution and draws colour layers as one
 * flat quad. Sizes are read once, during creation, so set the design resolution before creating
 * any of these; nothing here resizes them later.
 */
#include "engine/color_layer.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scene_director.h"

namespace engine {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    setAnchorAppliedToPosition(false);
    setAnchor(Vec2(0.5f, 0.5f));
    setContentSize(SceneDirector::instance()->designResolution());
    return true;
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    setAnchorAppliedToPosition(false);
    setAnchor(Vec2(0.5f, 0.5f));
    setContentSize(SceneDirector::instance()->designResolution());
    return true;
}

// Covers the visible area, not the whole design. If only 400x225 of 400x300 is visible, the layer
// gets that size and its position becomes (0, 37.5).
ColorLayer* ColorLayer::create(const Color4& color) {
    const SceneDirector& d = *SceneDirector::instance();
    const Size visible = d.visibleSize();
    ColorLayer* layer = makeAutoreleased<ColorLayer>(color, visible.width, visible.height);
    if (layer) layer->setPosition(d.visibleOrigin());
    return layer;
}

ColorLayer* ColorLayer::create(const Color4& color, float width, float height) {
    return makeAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init() {
    const Size design = SceneDirector::instance()->designResolution();
    return init(Color4{0, 0, 0, 0}, design.width, design.height);
}

bool ColorLayer::init(const Color4& color, float width, float height) {
    // Layer::init has to come first, since it sets the design size that setContentSize then
    // replaces.
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) {
    const Size& s = contentSize();
    // Colour and opacity come from the state passed in, not from the layer directly. The corners
    // are transformed one by one, so a rotated layer is drawn as itself and not as its bounding
    // box.
    const Color4 c{state.color.r, state.color.g, state.color.b, state.opacity};
    const Vec2 bl = nodeToWorld.apply(Vec2(0.f, 0.f));
    const Vec2 br = nodeToWorld.apply(Vec2(s.width, 0.f));
    const Vec2 tl = nodeToWorld.apply(Vec2(0.f, s.height));
    const Vec2 tr = nodeToWorld.apply(Vec2(s.width, s.height));
    const Vertex v[6] = {{bl, {0.f, 1.f}, c}, {br, {1.f, 1.f}, c}, {tr, {1.f, 0.f}, c},
                         {bl, {0.f, 1.f}, c}, {tr, {1.f, 0.f}, c}, {tl, {0.f, 0.f}, c}};
    renderer.drawSolidTriangles(this, v, 6);
}

}  // namespace engine
