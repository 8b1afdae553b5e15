/*
 * Holds a picture's RGBA pixels and tells whether a rectangle of it is fully opaque or fully
 * clear, even after the pixels are gone. takePixels condenses the alpha channel into two bitmaps,
 * one bit per texel, before it gives the pixels away; the region queries read the pixels while
 * they exist and the bitmaps afterwards. Both sources agree, so answers cached per texel box stay
 * valid across the change. A SpriteFrame names a rectangle of such a texture together with its
 * rotation and trimming.
 */
#include "engine/texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr uint8_t kOpaqueAlpha = 255;

// The maps of clear and opaque texels are made eight texels at a time, in
// plain 64-bit words (this runs for every picture of the first frame).
constexpr uint64_t kLowBits = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The alpha bytes of eight RGBA texels, the first texel's in the lowest byte.
uint64_t eightAlphas(const uint8_t* rgba) {
    uint64_t alphas = 0;
    // Shifts put the first texel in the lowest byte whatever the byte order of the machine.
    for (int texel = 0; texel < 8; ++texel) alphas |= static_cast<uint64_t>(rgba[texel * 4 + 3]) << (8 * texel);
    return alphas;
}

// The high bit of each byte that is 0xFF, of each byte that is 0.
uint64_t allOnesLanes(uint64_t x) { return x & ((x & ~kHighBits) + kLowBits) & kHighBits; }
// Adding 0x7F to a byte's low seven bits sets its high bit unless they are all 0, and the or
// brings in the byte's own high bit; inverted, only a zero byte remains marked. The sum is at most
// 0xFE, so no carry reaches the next byte.
uint64_t zeroLanes(uint64_t x) { return ~(((x & ~kHighBits) + ~kHighBits) | x) & kHighBits; }

// The high bits of the eight bytes as one byte, the lowest byte's in bit 0.
uint8_t lanesWithHighBit(uint64_t highBits) {
    // After the shift each byte is 0 or 1. The factor has bits at 7, 14 and so on up to 56, so the
    // flag of byte i, at bit 8i, is moved by 56 - 7i to bit 56 + i: byte 2 goes from 16 to 58, bit
    // 2 of the result. No two products share a bit, so no carry spoils the top byte.
    return static_cast<uint8_t>(((highBits >> 7) * 0x0102040810204080ull) >> 56);
}

// Whether every texel of the rectangle has this alpha.
bool allAlpha(const std::vector<uint8_t>& rgba, uint8_t alpha, int x0, int x1, int y0, int y1, int width) {
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0)) * 4;
        for (int x = x0; x < x1; ++x, row += 4) {
            if (row[3] != alpha) return false;
        }
    }
    // An empty rectangle ends here too and counts as a match; isClearRegion has to exclude it
    // itself.
    return true;
}

// Whether every bit of the rectangle is set.
bool allBits(const std::vector<uint8_t>& bits, int x0, int x1, int y0, int y1, int width) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Rows follow each other without padding: at width 10, texel (3,2) has index 23, which
            // is bit 7 of byte 2.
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
    // Repeats the assertion's condition for builds where assert is compiled out. Empty pixels are
    // accepted and give a texture that has only a size.
    if (!rgba.empty() && rgba.size() != expected) return false;
    width_ = widthPixels;
    height_ = heightPixels;
    pixels_ = std::move(rgba);
    sourcePath_ = sourcePath;
    opaque_ = pixels_.empty() || allAlpha(pixels_, kOpaqueAlpha, 0, width_, 0, height_, width_);
    // Cached answers and bitmaps describe the former pixels and must not outlive them.
    opaqueRegions_.clear();
    clearRegions_.clear();
    opaqueBits_.clear();
    clearBits_.clear();
    return true;
}

void Texture::dropPixels() { takePixels(); }

std::vector<uint8_t> Texture::takePixels() {
    // An opaque texture needs no bitmaps, as opaque_ already answers for it. A second call finds
    // no pixels and must leave the bitmaps of the first one alone.
    if (!opaque_ && !pixels_.empty()) {
        const std::size_t bytes = (static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) + 7) / 8;
        opaqueBits_.assign(bytes, 0);
        clearBits_.assign(bytes, 0);
        const std::size_t texels = pixels_.size() / 4;
        const std::size_t whole = texels / 8;
        for (std::size_t byte = 0; byte < whole; ++byte) {
            const uint64_t alphas = eightAlphas(pixels_.data() + byte * 32);
            opaqueBits_[byte] = lanesWithHighBit(allOnesLanes(alphas));
            clearBits_[byte] = lanesWithHighBit(zeroLanes(alphas));
        }
        // The last texels, seven at most, do not fill a word and are done singly in the same bit
        // order.
        for (std::size_t i = whole * 8; i < texels; ++i) {
            const uint8_t alpha = pixels_[i * 4 + 3];
            const auto bit = static_cast<uint8_t>(1u << (i % 8));
            if (alpha == kOpaqueAlpha) opaqueBits_[i / 8] = static_cast<uint8_t>(opaqueBits_[i / 8] | bit);
            if (alpha == 0) clearBits_[i / 8] = static_cast<uint8_t>(clearBits_[i / 8] | bit);
        }
    }
    std::vector<uint8_t> taken;
    taken.swap(pixels_);
    return taken;
}

// Widens to every texel touched, then clamps to the texture: x from 1.5 to 3.2 becomes 1 to 4, the
// end being exclusive.
std::array<int, 4> Texture::texelBounds(const Rect& texels) const {
    const int x0 = std::clamp(static_cast<int>(std::floor(texels.minX())), 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(texels.minY())), 0, height_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(texels.maxX())), 0, width_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(texels.maxY())), 0, height_);
    return {x0, y0, x1, y1};
}

// The key holds only the box, not the alpha asked for, so each alpha needs a cache of its own in
// known.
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
    // An opaque texture has no clear texel, and one created without pixels counts as opaque.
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
    // rect_ has the sides as stored in the texture: a rotated 30x60 area is a picture of 60x30.
    return rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
}

}  // namespace engine
