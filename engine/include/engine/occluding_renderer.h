#pragma once

// A renderer in front of another that keeps a frame's draws until its end,
// then hands them on with the rows of a large draw that later opaque draws
// hide clipped away: a rasteriser in software (the browser's WebGL on a
// machine without a GPU) pays for every pixel it shades, hidden or not, and
// the far sky of a level lies mostly under its hills and ground.
//
// The picture stays the same: a row band of a draw is clipped away only
// where every pixel of it is either covered by later draws, outside any
// clip, with opaque texels (or an opaque colour), so that it shows nothing
// drawn before them, or shows only clear texels of the draw itself, blended
// (which leaves the pixel as it was). Pixels are judged whole, and half a
// texel short of an edge beyond which linear sampling would mix in other
// texels. Only bands along the bottom and the top are cut (where ground,
// ceilings and the empty sky above hills lie); draws are clipped through
// the renderer's own clip rectangles, so their geometry, texture
// coordinates and batching rules stay as they were.

#include <cstddef>
#include <vector>

#include "engine/draw_cost.h"
#include "engine/renderer.h"

namespace engine {

class OccludingRenderer : public Renderer {
public:
    /// Hands the frames on to target (not owned; it must outlive this object).
    explicit OccludingRenderer(Renderer& target) : target_(target) {}
    ~OccludingRenderer() override;
    OccludingRenderer(const OccludingRenderer&) = delete;
    OccludingRenderer& operator=(const OccludingRenderer&) = delete;

    void beginFrame(const FrameInfo& info) override;
    void endFrame() override;
    void drawTexturedTriangles(const Node* source, const Texture& texture, const Vertex* vertices,
                               std::size_t count) override;
    void drawSolidTriangles(const Node* source, const Vertex* vertices, std::size_t count) override;
    void drawText(const Node* source, const TextLabel& label, const Transform& nodeToWorld,
                  const Color4& textColor, const Color4& outlineColor) override;
    void pushClipRect(const Rect& rect) override;
    void pushInvertedClipRect(const Rect& hole) override;
    void pushClipTriangles(const Vec2* triangles, std::size_t count, bool inverted) override;
    void popClip() override;

    /// Output pixels the last frame's clipping spared the target.
    double sparedPixels() const { return spared_; }

    /// Whole output pixels, y down: [x0, x1) x [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

private:
    enum class Kind { Textured, Solid, Text, ClipRect, InvertedClipRect, ClipTriangles, PopClip };
    struct Command {
        Kind kind = Kind::Solid;
        const Node* source = nullptr;
        const Texture* texture = nullptr;  // retained until the frame is handed on
        const TextLabel* label = nullptr;  // retained likewise
        std::size_t first = 0, count = 0;  // vertices_ (or clipPoints_ for ClipTriangles)
        Transform nodeToWorld;
        Color4 textColor, outlineColor;
        Rect rect;
        bool inverted = false;
        int clipDepth = 0;  // clips open when the command came
    };

    void record(Command command);
    void recordClip(Kind kind, const Rect& rect);
    void handOn();
    void handOnDraw(const Command& command, const PixelBox* rows);
    bool mayBeClipped(const Command& command, const PixelBox& box) const;
    /// The opaque boxes each unclipped draw covers, in order.
    std::vector<std::vector<PixelBox>> opaqueBoxes() const;
    void addOpaqueBoxes(const Command& command, std::vector<PixelBox>& boxes) const;
    void addClearBands(const Command& command, std::vector<PixelBox>& boxes) const;
    PixelBox drawBox(const Command& command) const;
    Rect worldRect(const PixelBox& box) const;
    void releaseFrame();

    Renderer& target_;
    PixelMapping mapping_;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<Vec2> clipPoints_;
    int depth_ = 0;
    bool open_ = false;
    double spared_ = 0.0;
};

/// The rows of `box` left to draw once the bands along its bottom and top
/// that `covers` cover in full (every pixel of the band's width) are taken
/// away; empty when they cover all of it.
OccludingRenderer::PixelBox uncoveredRows(const OccludingRenderer::PixelBox& box,
                                          const std::vector<OccludingRenderer::PixelBox>& covers);

}  // namespace engine
