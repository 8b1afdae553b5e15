#include "engine/texture.h"

#include <cassert>

namespace engine {

Texture* Texture::create(int widthPixels, int heightPixels, std::vector<uint8_t> rgba, const std::string& sourcePath) {
    return makeAutoreleased<Texture>(widthPixels, heightPixels, std::move(rgba), sourcePath);
}

bool Texture::init(int widthPixels, int heightPixels, std::vector<uint8_t> rgba, const std::string& sourcePath) {
    if (widthPixels < 0 || heightPixels < 0) return false;
    const std::size_t expected = static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels) * 4u;
    assert(rgba.empty() || rgba.size() == expected);
    if (!rgba.empty() && rgba.size() != expected) return false;
    width_ = widthPixels;
    height_ = heightPixels;
    pixels_ = std::move(rgba);
    sourcePath_ = sourcePath;
    return true;
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return makeAutoreleased<SpriteFrame>(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return makeAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

Size SpriteFrame::trimmedSize() const {
    return rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
}

}  // namespace engine
