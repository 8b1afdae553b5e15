#pragma once

// Pictures as the core sees them: a size in pixels with optional RGBA8 pixels
// and a slot for whatever the drawing backend makes of it. File formats live
// in the resource layer, which creates these (resource_hooks.h).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

/// Base of the object a backend attaches to a texture (e.g. a GPU texture);
/// destroyed with the texture.
class TextureBackendHandle {
public:
    virtual ~TextureBackendHandle() = default;
};

class Texture : public RefCounted {
public:
    /// widthPixels x heightPixels; rgba is empty or width * height * 4 bytes,
    /// row 0 at the top. sourcePath is informative (logs, caches).
    static Texture* create(int widthPixels, int heightPixels, std::vector<uint8_t> rgba = {},
                           const std::string& sourcePath = std::string());
    bool init(int widthPixels, int heightPixels, std::vector<uint8_t> rgba, const std::string& sourcePath);

    int width() const { return width_; }
    int height() const { return height_; }
    /// In points (one pixel = one point).
    Size size() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::string& sourcePath() const { return sourcePath_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Whether every texel is fully opaque (a texture without pixels draws
    /// as its tint: opaque).
    bool isOpaque() const { return opaque_; }
    /// Whether every texel in a rectangle (texture pixels, origin top-left)
    /// is fully opaque; remembered per rectangle. Without pixels: isOpaque().
    bool isOpaqueRegion(const Rect& texels) const;
    /// Whether every texel in a rectangle is fully transparent (false for an
    /// empty rectangle and for a texture without pixels); remembered too.
    bool isClearRegion(const Rect& texels) const;
    /// Frees the pixels once the backend has its own copy; which texels are
    /// opaque and which fully transparent stays known (one bit each).
    void dropPixels();
    /// As dropPixels, but hands the pixels to a backend that uploads them
    /// itself (it may reorder their channels in place instead of copying).
    std::vector<uint8_t> takePixels();

    TextureBackendHandle* backendHandle() const { return backend_.get(); }
    void setBackendHandle(std::unique_ptr<TextureBackendHandle> h) { backend_ = std::move(h); }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string sourcePath_;
    std::unique_ptr<TextureBackendHandle> backend_;
    bool opaque_ = true;
    using RegionAnswers = std::map<std::array<int, 4>, bool>;
    std::array<int, 4> texelBounds(const Rect& texels) const;
    /// Whether every texel of the rectangle has this alpha (bits: the
    /// answer per texel once the pixels are gone); remembered in known.
    bool regionAll(const Rect& texels, uint8_t alpha, const std::vector<uint8_t>& bits, RegionAnswers& known) const;

    std::vector<uint8_t> opaqueBits_;  // after dropPixels of a translucent picture: 1 = opaque texel
    std::vector<uint8_t> clearBits_;   // likewise: 1 = fully transparent texel
    mutable RegionAnswers opaqueRegions_, clearRegions_;
};

/// A rectangle of a texture as packed in a sheet.
///   rect          texture pixels, origin top-left; when rotated, the picture
///                 is stored turned 90 degrees clockwise and rect has the
///                 stored (turned) size
///   offset        of the trimmed picture's centre from the original's (points)
///   originalSize  untrimmed size: a sprite's content size
class SpriteFrame : public RefCounted {
public:
    /// The whole rect, untrimmed, not rotated.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& offset() const { return offset_; }
    const Size& originalSize() const { return originalSize_; }
    /// Size of the trimmed picture as drawn (rect's size, un-turned).
    Size trimmedSize() const;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
