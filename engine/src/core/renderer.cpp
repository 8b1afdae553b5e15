/*
 * Supplies a rectangle fallback for triangle clips, and a renderer that stores each drawing or
 * clipping call as data instead of putting pixels on a screen. The recorder fills its list in call
 * order from one beginFrame to the next, and drawnNodes reads back from that list. Its push, pop
 * and draw methods share depth_, so pushes and pops have to balance for the recorded depths to
 * mean anything.
 */
#include "engine/renderer.h"

#include <algorithm>

#include "engine/text_label.h"

namespace engine {

namespace {

// An empty input gives the default Rect, since points[0] may be read only when there is one. For
// (1,2), (4,0) and (3,5) the result is origin (1,0), width 3, height 5.
Rect boundsOf(const Vec2* points, std::size_t count) {
    if (count == 0) return Rect();
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect boundsOf(const Vertex* v, std::size_t count) {
    std::vector<Vec2> points(count);
    for (std::size_t i = 0; i < count; ++i) points[i] = v[i].position;
    return boundsOf(points.data(), count);
}

}  // namespace

void Renderer::pushClipTriangles(const Vec2* triangles, std::size_t count, bool inverted) {
    // Without a stencil buffer: the bounding rectangle.
    const Rect r = boundsOf(triangles, count);
    if (inverted) pushInvertedClipRect(r);
    else pushClipRect(r);
}

void RecordingRenderer::beginFrame(const FrameInfo& info) {
    calls.clear();
    frame = info;
    depth_ = 0;
}

void RecordingRenderer::drawTexturedTriangles(const Node* source, const Texture& texture, const Vertex* vertices,
                                              std::size_t count) {
    Call c;
    c.kind = Kind::Textured;
    c.source = source;
    // Only the address is kept, so the texture has to outlive any use of this record, while the
    // vertices are copied.
    c.texture = &texture;
    c.vertices.assign(vertices, vertices + count);
    c.bounds = boundsOf(vertices, count);
    c.color = count ? vertices[0].color : Color4{};
    c.clipDepth = depth_;
    calls.push_back(std::move(c));
}

void RecordingRenderer::drawSolidTriangles(const Node* source, const Vertex* vertices, std::size_t count) {
    Call c;
    c.kind = Kind::Solid;
    c.source = source;
    c.vertices.assign(vertices, vertices + count);
    c.bounds = boundsOf(vertices, count);
    c.color = count ? vertices[0].color : Color4{};
    c.clipDepth = depth_;
    calls.push_back(std::move(c));
}

void RecordingRenderer::drawText(const Node* source, const TextLabel& label, const Transform& nodeToWorld,
                                 const Color4& textColor, const Color4&) {
    Call c;
    c.kind = Kind::Text;
    c.source = source;
    const Size s = label.contentSize();
    c.bounds = nodeToWorld.apply(Rect(0.f, 0.f, s.width, s.height));
    c.color = textColor;
    c.clipDepth = depth_;
    calls.push_back(std::move(c));
}

void RecordingRenderer::pushClipRect(const Rect& rect) {
    Call c;
    c.kind = Kind::ClipRect;
    c.bounds = rect;
    // A push stores the depth before it and its pop the depth after, so both carry the same
    // number. From depth 0, the push records 0, a draw inside it 1, and the pop 0 again.
    c.clipDepth = depth_++;
    calls.push_back(std::move(c));
}

void RecordingRenderer::pushInvertedClipRect(const Rect& hole) {
    Call c;
    c.kind = Kind::InvertedClipRect;
    c.bounds = hole;
    c.clipDepth = depth_++;
    calls.push_back(std::move(c));
}

void RecordingRenderer::pushClipTriangles(const Vec2* triangles, std::size_t count, bool inverted) {
    Call c;
    c.kind = Kind::ClipTriangles;
    c.inverted = inverted;
    c.bounds = boundsOf(triangles, count);
    c.vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) c.vertices[i].position = triangles[i];
    c.clipDepth = depth_++;
    calls.push_back(std::move(c));
}

void RecordingRenderer::popClip() {
    Call c;
    c.kind = Kind::PopClip;
    c.clipDepth = --depth_;
    calls.push_back(std::move(c));
}

// Nodes come out in draw order, repeated if they drew more than once, and null where a draw had no
// source, as with the fade quad of SceneDirector.
std::vector<const Node*> RecordingRenderer::drawnNodes() const {
    std::vector<const Node*> out;
    for (const Call& c : calls)
        if (c.kind == Kind::Textured || c.kind == Kind::Solid || c.kind == Kind::Text) out.push_back(c.source);
    return out;
}

}  // namespace engine
