#pragma once

// The drawing interface the backends implement. The director visits the
// running scene, then the notification node, back to front, and every node
// hands its geometry here in world coordinates (= design coordinates, points,
// y up). The backend maps design coordinates to the window (scene_director.h:
// designToWindow). Pointers passed in are valid during the call only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
class TextLabel;
class Texture;

struct Vertex {
    Vec2 position;  // world, points
    Vec2 uv;        // texture coordinates 0..1, (0, 0) = top-left of the texture
    Color4 color;   // multiplies the texel (solid triangles: the colour)
};

struct FrameInfo {
    uint64_t frameNumber = 0;
    Size designSize;     // points
    Rect visibleRect;    // the part of the design area on screen, points
    Size frameSize;      // window, pixels
    Color4f clearColor;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const FrameInfo& info) { (void)info; }
    virtual void endFrame() {}

    /// Triangles (count a multiple of 3) of one texture, coloured per vertex.
    virtual void drawTexturedTriangles(const Node* source, const Texture& texture, const Vertex* vertices,
                                       std::size_t count) = 0;
    /// Untextured triangles, coloured per vertex.
    virtual void drawSolidTriangles(const Node* source, const Vertex* vertices, std::size_t count) = 0;
    /// A text label: its lines, font and outline come from the label; the
    /// colours already include the cascaded colour and opacity.
    virtual void drawText(const Node* source, const TextLabel& label, const Transform& nodeToWorld,
                          const Color4& textColor, const Color4& outlineColor) = 0;

    /// Draws only inside `rect` (world, axis-aligned) until popClip; clips nest
    /// (the effective clip is the intersection).
    virtual void pushClipRect(const Rect& rect) = 0;
    /// Draws only outside `hole` until popClip.
    virtual void pushInvertedClipRect(const Rect& hole) = 0;
    /// Draws only inside (or, inverted, outside) the union of these world
    /// triangles (count a multiple of 3). Backends without a stencil buffer
    /// may clip to the bounding rectangle instead.
    virtual void pushClipTriangles(const Vec2* triangles, std::size_t count, bool inverted);
    virtual void popClip() = 0;
};

/// Draws nothing; counts the calls (benchmarks, headless runs).
class NullRenderer : public Renderer {
public:
    void drawTexturedTriangles(const Node*, const Texture&, const Vertex*, std::size_t) override { ++drawCalls; }
    void drawSolidTriangles(const Node*, const Vertex*, std::size_t) override { ++drawCalls; }
    void drawText(const Node*, const TextLabel&, const Transform&, const Color4&, const Color4&) override {
        ++drawCalls;
    }
    void pushClipRect(const Rect&) override {}
    void pushInvertedClipRect(const Rect&) override {}
    void pushClipTriangles(const Vec2*, std::size_t, bool) override {}
    void popClip() override {}

    uint64_t drawCalls = 0;
};

/// Keeps every call of the last frame, for tests of draw order, clipping and
/// colours.
class RecordingRenderer : public Renderer {
public:
    enum class Kind { Textured, Solid, Text, ClipRect, InvertedClipRect, ClipTriangles, PopClip };
    struct Call {
        Kind kind = Kind::Solid;
        const Node* source = nullptr;
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;  // triangles as given
        Rect bounds;                   // world bounding box of the vertices, or the clip rect
        Color4 color;                  // first vertex's colour, or the text colour
        bool inverted = false;         // ClipTriangles
        int clipDepth = 0;             // clips open when the call was made
    };

    void beginFrame(const FrameInfo& info) override;
    void drawTexturedTriangles(const Node* source, const Texture& texture, const Vertex* vertices,
                               std::size_t count) override;
    void drawSolidTriangles(const Node* source, const Vertex* vertices, std::size_t count) override;
    void drawText(const Node* source, const TextLabel& label, const Transform& nodeToWorld,
                  const Color4& textColor, const Color4& outlineColor) override;
    void pushClipRect(const Rect& rect) override;
    void pushInvertedClipRect(const Rect& hole) override;
    void pushClipTriangles(const Vec2* triangles, std::size_t count, bool inverted) override;
    void popClip() override;

    /// The drawing calls' sources in order (clip calls left out).
    std::vector<const Node*> drawnNodes() const;

    std::vector<Call> calls;  // cleared by beginFrame
    FrameInfo frame;

private:
    int depth_ = 0;
};

}  // namespace engine
