#pragma once

// What a frame costs a backend, and the rules the backends follow to keep
// it low, in one place so that the counting renderer in the tests counts
// what the SDL renderer really submits:
//   - a draw wholly outside the output is dropped;
//   - a draw blends only when its picture has a translucent texel where it
//     is drawn or its colour is below full opacity;
//   - a picture drawn at exactly one texel per pixel, on whole pixels, is
//     sampled nearest (no blur), anything else linearly;
//   - pictures up to 1024 x 512 pixels and the labels share large textures
//     (pages; one while they fit);
//   - consecutive draws of one texture (or page) go out as one geometry
//     call while the call's blending and sampling suit them (an opaque draw
//     joins a blended call, not the other way round); a clip change ends
//     the call;
//   - the clear is skipped when the first draw is an opaque quad that covers
//     the whole output.
// On SDL's software renderer the SDL renderer goes further, keeping the
// picture the same: a stretched picture is stretched once and kept, and a
// large translucent picture goes out in cells, clear ones not at all and
// opaque ones unblended. Both cost it more geometry calls and fewer blended
// pixels than counted here, so the counts are the worst case. It also
// redraws only where a frame differs from the last (sdl_damage.h); the
// counts are those of the whole frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/renderer.h"

namespace engine {

class Texture;

/// World points to output pixels: (offsetX + x * scaleX, offsetY + y * scaleY).
struct PixelMapping {
    float scaleX = 1.f, scaleY = -1.f, offsetX = 0.f, offsetY = 0.f;
    float outputWidth = 0.f, outputHeight = 0.f;

    /// The director's design-to-window mapping, stretched to an output of
    /// another size than the frame (an offscreen picture).
    static PixelMapping forFrame(const FrameInfo& info, int outputWidth, int outputHeight);
    Vec2 apply(const Vec2& world) const { return Vec2(offsetX + world.x * scaleX, offsetY + world.y * scaleY); }
    float outputArea() const { return outputWidth * outputHeight; }
};

/// How one run of triangles is submitted.
struct DrawMode {
    bool blended = true;
    bool nearest = false;
    bool operator==(const DrawMode& o) const { return blended == o.blended && nearest == o.nearest; }
    bool operator!=(const DrawMode& o) const { return !(*this == o); }
    /// Whether a draw of mode `draw` may join a run of this mode and look
    /// the same: blending an opaque picture copies it, and linear sampling
    /// at one texel per pixel on whole pixels samples texel centres.
    bool accepts(const DrawMode& draw) const { return (blended || !draw.blended) && (!nearest || draw.nearest); }
};

/// Whether a picture shares a backend page with the other small pictures
/// and the labels (draws of them then go out together).
bool sharesAtlasPage(const Texture& texture);

/// Whether every vertex colour is fully opaque.
bool allOpaqueColours(const Vertex* vertices, std::size_t count);
/// Whether the triangles' bounding box misses the output.
bool outsideOutput(const Vertex* vertices, std::size_t count, const PixelMapping& mapping);
/// The mode of a textured draw (texture null: solid triangles).
DrawMode drawModeOf(const Texture* texture, const Vertex* vertices, std::size_t count, const PixelMapping& mapping);
/// Pixels of the output the triangles cover (each clipped to the output by
/// its bounding box).
double coveredPixels(const Vertex* vertices, std::size_t count, const PixelMapping& mapping);
/// Whether the frame's first run of draws (until the first change of
/// texture, mode or clip) hides the whole output, so the clear under it can
/// be skipped: the run is opaque and its axis-aligned quads side by side
/// cover the output (the far background, in one or two pieces).
class FirstRunCover {
public:
    void reset();
    void add(const Vertex* vertices, std::size_t count, const DrawMode& mode, const PixelMapping& mapping);
    bool covers(const PixelMapping& mapping) const;

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    bool opaque_ = true;
    std::vector<Box> boxes_;
};

struct DrawStats {
    uint64_t drawCalls = 0;      // geometry calls
    uint64_t vertices = 0;       // submitted (culled ones not counted)
    double blendedPixels = 0.0;  // pixels drawn with blending
    double outputPixels = 0.0;   // one screen
    double damagedPixels = 0.0;  // pixels redrawn: the whole output unless only what changed is
    bool clearSkipped = false;

    double blendedScreens() const { return outputPixels > 0.0 ? blendedPixels / outputPixels : 0.0; }
    double damagedShare() const { return outputPixels > 0.0 ? damagedPixels / outputPixels : 0.0; }
};

/// Draws nothing; counts a frame the way the SDL renderer submits it (the
/// rules above).
class CountingRenderer : public Renderer {
public:
    void beginFrame(const FrameInfo& info) override;
    void endFrame() override;
    void drawTexturedTriangles(const Node* source, const Texture& texture, const Vertex* vertices,
                               std::size_t count) override;
    void drawSolidTriangles(const Node* source, const Vertex* vertices, std::size_t count) override;
    void drawText(const Node* source, const TextLabel& label, const Transform& nodeToWorld, const Color4& textColor,
                  const Color4& outlineColor) override;
    void pushClipRect(const Rect&) override { breakBatch(); }
    void pushInvertedClipRect(const Rect&) override { breakBatch(); }
    void pushClipTriangles(const Vec2*, std::size_t, bool) override { breakBatch(); }
    void popClip() override { breakBatch(); }

    /// The last finished frame.
    const DrawStats& stats() const { return last_; }

private:
    void add(const void* texture, const DrawMode& mode, const Vertex* vertices, std::size_t count);
    void breakBatch();

    PixelMapping mapping_;
    DrawStats frame_, last_;
    FirstRunCover cover_;
    bool open_ = false, firstRun_ = true;
    const void* texture_ = nullptr;
    DrawMode mode_;
};

}  // namespace engine
