#include "engine/texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr uint8_t kOpaqueAlpha = 255;

// Whether every texel of the rectangle has this alpha.
bool allAlpha(const std::vector<uint8_t>& rgba, uint8_t alpha, int x0, int x1, int y0, int y1, int width) {
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0)) * 4;
        for (int x = x0; x < x1; ++x, row += 4) {
            if (row[3] != alpha) return false;
        }
    }
    return true;
}

// Whether every bit of the rectangle is set.
bool allBits(const std::vector<uint8_t>& bits, int x0, int x1, int y0, int y1, int width) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if ((bits[i / 8] & (1u << (i % 8))) == 0) return false;
        }
    }
    return true;
}

}  // namespace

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
    opaque_ = pixels_.empty() || allAlpha(pixels_, kOpaqueAlpha, 0, width_, 0, height_, width_);
    opaqueRegions_.clear();
    clearRegions_.clear();
    opaqueBits_.clear();
    clearBits_.clear();
    return true;
}

void Texture::dropPixels() {
    if (!opaque_ && !pixels_.empty()) {
        const std::size_t bytes = (static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) + 7) / 8;
        opaqueBits_.assign(bytes, 0);
        clearBits_.assign(bytes, 0);
        for (std::size_t i = 0, n = pixels_.size() / 4; i < n; ++i) {
            const uint8_t alpha = pixels_[i * 4 + 3];
            const auto bit = static_cast<uint8_t>(1u << (i % 8));
            if (alpha == kOpaqueAlpha) opaqueBits_[i / 8] = static_cast<uint8_t>(opaqueBits_[i / 8] | bit);
            if (alpha == 0) clearBits_[i / 8] = static_cast<uint8_t>(clearBits_[i / 8] | bit);
        }
    }
    std::vector<uint8_t>().swap(pixels_);
}

std::array<int, 4> Texture::texelBounds(const Rect& texels) const {
    const int x0 = std::clamp(static_cast<int>(std::floor(texels.minX())), 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(texels.minY())), 0, height_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(texels.maxX())), 0, width_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(texels.maxY())), 0, height_);
    return {x0, y0, x1, y1};
}

bool Texture::regionAll(const Rect& texels, uint8_t alpha, const std::vector<uint8_t>& bits, RegionAnswers& known) const {
    const std::array<int, 4> key = texelBounds(texels);
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    const auto [x0, y0, x1, y1] = key;
    const bool all = pixels_.empty() ? allBits(bits, x0, x1, y0, y1, width_) : allAlpha(pixels_, alpha, x0, x1, y0, y1, width_);
    known.emplace(key, all);
    return all;
}

bool Texture::isOpaqueRegion(const Rect& texels) const {
    if (opaque_ || (pixels_.empty() && opaqueBits_.empty())) return opaque_;
    return regionAll(texels, kOpaqueAlpha, opaqueBits_, opaqueRegions_);
}

bool Texture::isClearRegion(const Rect& texels) const {
    if (opaque_ || (pixels_.empty() && clearBits_.empty())) return false;
    const std::array<int, 4> box = texelBounds(texels);
    return box[0] < box[2] && box[1] < box[3] && regionAll(texels, 0, clearBits_, clearRegions_);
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
