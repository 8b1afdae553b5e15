/*
 * Draws one frame of a texture as a quad and offers several ways to build such a sprite. The file
 * and texture variants wrap their texture in a SpriteFrame, so they all meet in initWithFrame, and
 * setFrame ties the content size to the frame. That size is the untrimmed one, while the quad
 * covers only the trimmed picture inside it. A sprite without a frame is valid and draws nothing.
 */
#include "engine/sprite.h"

#include "engine/renderer.h"
#include "engine/resource_hooks.h"

namespace engine {

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    Sprite* s = new (std::nothrow) Sprite();
    // The sprite joins the autorelease pool only once its init has succeeded, because a failed one
    // is deleted directly below. Deleting null is harmless, so a failed allocation can share that
    // exit.
    if (s && s->initWithFrame(frame)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithFrameName(const std::string& name) {
    // If the lookup yields null, initWithFrame refuses it and the caller gets null.
    return createWithFrame(spriteFrameLookup().findSpriteFrame(name));
}

Sprite* Sprite::createWithFile(const std::string& path) {
    Sprite* s = new (std::nothrow) Sprite();
    if (s && s->initWithFile(path)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* s = new (std::nothrow) Sprite();
    if (s && s->initWithTexture(texture, rect)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchor(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setFrame(frame);
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    Texture* texture = pictureLoader().loadPicture(path);
    if (!texture) return false;
    return initWithTexture(texture, Rect(0.f, 0.f, texture->size().width, texture->size().height));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return false;
    return initWithFrame(SpriteFrame::create(texture, rect));
}

void Sprite::setFrame(SpriteFrame* frame) {
    frame_ = frame;
    // A null frame is allowed here: it removes the picture and shrinks the content size to
    // nothing.
    setContentSize(frame ? frame->originalSize() : Size());
}

// Centres the trimmed picture in the original box, then shifts it by the offset. With an original
// of 100x80, a trimmed size of 60x40 and an offset of (5,-3), the result starts at (25,17) and is
// 60x40.
Rect Sprite::pictureRect() const {
    if (!frame_) return Rect();
    const Size original = frame_->originalSize();
    const Size trimmed = frame_->trimmedSize();
    const Vec2 offset = frame_->offset();
    return Rect((original.width - trimmed.width) * 0.5f + offset.x, (original.height - trimmed.height) * 0.5f + offset.y,
                trimmed.width, trimmed.height);
}

void Sprite::draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) {
    if (!frame_ || state.opacity == 0) return;
    const Texture& texture = *frame_->texture();
    // A texture without width or height would otherwise cause a division by zero.
    const float tw = texture.width() > 0 ? static_cast<float>(texture.width()) : 1.f;
    const float th = texture.height() > 0 ? static_cast<float>(texture.height()) : 1.f;
    const Rect& r = frame_->rect();
    const float u0 = r.minX() / tw, u1 = r.maxX() / tw;
    const float v0 = r.minY() / th, v1 = r.maxY() / th;  // v0 = top row

    const Rect p = pictureRect();
    const Vec2 bl = nodeToWorld.apply(Vec2(p.minX(), p.minY()));
    const Vec2 br = nodeToWorld.apply(Vec2(p.maxX(), p.minY()));
    const Vec2 tl = nodeToWorld.apply(Vec2(p.minX(), p.maxY()));
    const Vec2 tr = nodeToWorld.apply(Vec2(p.maxX(), p.maxY()));

    // Texture rows run downwards while the node's y runs upwards, so the bottom corners take v1.
    Vec2 uvBl(u0, v1), uvBr(u1, v1), uvTl(u0, v0), uvTr(u1, v0);
    // Only the texture corners turn here. The quad is already upright, since trimmedSize swaps the
    // sides of a rotated frame.
    if (frame_->isRotated()) {
        // Stored turned 90 degrees clockwise: the picture's left edge is the
        // stored top edge.
        uvTl = Vec2(u1, v0);
        uvTr = Vec2(u1, v1);
        uvBl = Vec2(u0, v0);
        uvBr = Vec2(u0, v1);
    }
    const Color4 c{state.color.r, state.color.g, state.color.b, state.opacity};
    const Vertex v[6] = {{bl, uvBl, c}, {br, uvBr, c}, {tr, uvTr, c}, {bl, uvBl, c}, {tr, uvTr, c}, {tl, uvTl, c}};
    renderer.drawTexturedTriangles(this, texture, v, 6);
}

}  // namespace engine
