#pragma once

#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

/// Draws a sprite frame (a rectangle of a texture). Content size = the
/// frame's original size; anchor (0.5, 0.5). Face the other way with a
/// negative scaleX.
class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;

    /// No picture, zero size.
    static Sprite* create();
    static Sprite* createWithFrame(SpriteFrame* frame);
    /// Through the sprite-frame lookup hook; null when the name is unknown.
    static Sprite* createWithFrameName(const std::string& name);
    /// The whole picture, through the picture hook; null when it fails.
    static Sprite* createWithFile(const std::string& path);
    /// rect in texture pixels, origin top-left.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFrame(SpriteFrame* frame);
    virtual bool initWithFile(const std::string& path);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);

    /// Shows the frame; the content size becomes its original size.
    virtual void setFrame(SpriteFrame* frame);
    SpriteFrame* frame() const { return frame_.get(); }
    Texture* texture() const { return frame_ ? frame_->texture() : nullptr; }
    /// The frame's rectangle in its texture (pixels, origin top-left).
    Rect textureRect() const { return frame_ ? frame_->rect() : Rect(); }

    void draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) override;
    /// The drawn picture's rectangle in node space (trim offset applied).
    Rect pictureRect() const;

private:
    RefPtr<SpriteFrame> frame_;
};

}  // namespace engine
