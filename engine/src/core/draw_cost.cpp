/*
 * Estimates what a frame costs to draw without drawing it. Vertices are mapped from design space
 * to output pixels, each draw is classed as blended or opaque and as texel-exact or not, and
 * CountingRenderer merges neighbouring draws into batches as long as texture key and mode allow.
 * The opaque quads of the first batch are also gathered in FirstRunCover, which decides whether
 * that batch fills the output and the clear can be skipped. beginFrame must come before the draws,
 * and endFrame closes the last batch and publishes the totals.
 */
#include "engine/draw_cost.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_director.h"
#include "engine/text_label.h"
#include "engine/texture.h"

namespace engine {

namespace {

constexpr float kPixelTolerance = 0.01f;  // pixels: "exactly" for float geometry
constexpr unsigned kOpaqueAlpha = 255;
constexpr int kLargestSharedWidth = 1024, kLargestSharedHeight = 512;  // pixels
// What the counting renderer calls the shared page.
const char kSharedPage = 0;

struct Box {
    float x0, y0, x1, y1;
};

// With no vertices the box stays inside out, with its minimum above its maximum, so callers rule
// out an empty count first.
Box pixelBox(const Vertex* v, std::size_t count, const PixelMapping& m) {
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 p = m.apply(v[i].position);
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

double triangleArea(const Vec2& a, const Vec2& b, const Vec2& c) {
    return std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) / 2.0;
}

bool near(float a, float b) { return std::fabs(a - b) <= kPixelTolerance; }
bool whole(float a) { return near(a, std::round(a)); }

// Two triangles a b c, a c d: how sprites, tiles and layers come.
bool isQuadAt(const Vertex* v) {
    // Only positions and texture coordinates are compared, not colours. The caller must make sure
    // that six vertices can be read.
    return v[0].position == v[3].position && v[2].position == v[4].position && v[0].uv == v[3].uv && v[2].uv == v[4].uv;
}

// One quad drawn axis-aligned at one texel per pixel, corners on whole pixels.
bool quadIsTexelExact(const Texture& texture, const Vertex* v, const PixelMapping& m) {
    // Vertices 3 and 4 repeat 0 and 2, so these four walk once around the outline.
    const Vertex* corners[4] = {&v[0], &v[1], &v[2], &v[5]};
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    for (int i = 0; i < 4; ++i) {
        const Vertex& a = *corners[i];
        const Vertex& b = *corners[(i + 1) % 4];
        const Vec2 pa = m.apply(a.position), pb = m.apply(b.position);
        if (!whole(pa.x) || !whole(pa.y)) return false;
        // The lengths keep their sign, so a picture mirrored against its texels fails. An edge
        // from pixel 10 to 42 passes when u runs from 0 to 0.5 on a texture 64 wide, as both
        // lengths are 32.
        const float du = (b.uv.x - a.uv.x) * tw, dv = (b.uv.y - a.uv.y) * th;
        // Each edge runs along one axis on screen and in the texture, as long in both.
        if (!near(pb.x - pa.x, du) || !near(pb.y - pa.y, dv)) return false;
        // Needed for slanted edges, whose texture coordinates may slant by the same amount and so
        // pass the test above.
        if (!near(pa.x, pb.x) && !near(pa.y, pb.y)) return false;
    }
    return true;
}

// The texels under a quad's corners, for the picture's opacity there.
bool quadOverOpaqueTexels(const Texture& texture, const Vertex* v) {
    float u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
    for (int k : {0, 1, 2, 5}) {
        u0 = std::min(u0, v[k].uv.x);
        u1 = std::max(u1, v[k].uv.x);
        v0 = std::min(v0, v[k].uv.y);
        v1 = std::max(v1, v[k].uv.y);
    }
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    return texture.isOpaqueRegion(Rect(u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th));
}

}  // namespace

PixelMapping PixelMapping::forFrame(const FrameInfo& info, int outputWidth, int outputHeight) {
    PixelMapping m;
    const SceneDirector& director = *SceneDirector::instance();
    // Scales window units to output pixels: a frame 640 wide drawn to an output 1280 wide gives 2.
    // An empty frame size falls back to 1 instead of dividing by zero.
    const float kx = info.frameSize.width > 0.f ? static_cast<float>(outputWidth) / info.frameSize.width : 1.f;
    const float ky = info.frameSize.height > 0.f ? static_cast<float>(outputHeight) / info.frameSize.height : 1.f;
    // Two mapped points are enough because the mapping is one scale and one offset per axis: their
    // difference is the scale, and the image of the origin is the offset.
    const Vec2 p0 = director.designToWindow(Vec2(0.f, 0.f));
    const Vec2 p1 = director.designToWindow(Vec2(1.f, 1.f));
    m.scaleX = (p1.x - p0.x) * kx;
    m.scaleY = (p1.y - p0.y) * ky;
    m.offsetX = p0.x * kx;
    m.offsetY = p0.y * ky;
    m.outputWidth = static_cast<float>(outputWidth);
    m.outputHeight = static_cast<float>(outputHeight);
    return m;
}

bool allOpaqueColours(const Vertex* vertices, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (vertices[i].color.a < kOpaqueAlpha) return false;
    }
    return true;
}

// Both limits must hold, and they are not interchangeable: 1024 by 512 shares the page, 512 by
// 1024 does not.
bool sharesAtlasPage(const Texture& texture) {
    return texture.width() <= kLargestSharedWidth && texture.height() <= kLargestSharedHeight;
}

bool outsideOutput(const Vertex* vertices, std::size_t count, const PixelMapping& mapping) {
    if (count == 0) return true;
    const Box b = pixelBox(vertices, count, mapping);
    // A box that only touches an edge counts as outside, since it covers no pixel area.
    return b.x1 <= 0.f || b.y1 <= 0.f || b.x0 >= mapping.outputWidth || b.y0 >= mapping.outputHeight;
}

DrawMode drawModeOf(const Texture* texture, const Vertex* vertices, std::size_t count, const PixelMapping& mapping) {
    DrawMode mode;
    // The count is tested first, so isQuadAt never reads past a shorter array.
    const bool single = count == 6 && isQuadAt(vertices);
    if (!texture) {
        mode.blended = !allOpaqueColours(vertices, count);
        return mode;
    }
    // Opaque needs both opaque vertex colours and opaque texels. The region under the corners is
    // looked up only for a lone quad; larger draws depend on the texture as a whole.
    mode.blended = !allOpaqueColours(vertices, count) ||
                   !(texture->isOpaque() || (single && quadOverOpaqueTexels(*texture, vertices)));
    if (count % 6 != 0 || count == 0) return mode;
    mode.nearest = true;
    // One quad that is not texel-exact settles it for the whole draw, because a draw has a single
    // mode.
    for (std::size_t i = 0; i < count && mode.nearest; i += 6) {
        mode.nearest = isQuadAt(vertices + i) && quadIsTexelExact(*texture, vertices + i, mapping);
    }
    return mode;
}

// Each triangle's area is scaled by the share of its bounding box that lies on the output. For an
// upright quad this is exact: at 100 by 100 pixels, half off the left side, each triangle gives
// 5000 * 5000 / 10000 = 2500, together 5000. For slanted shapes cut by the edge it is an estimate.
double coveredPixels(const Vertex* vertices, std::size_t count, const PixelMapping& mapping) {
    double total = 0.0;
    for (std::size_t i = 0; i + 3 <= count; i += 3) {
        const Vec2 a = mapping.apply(vertices[i].position);
        const Vec2 b = mapping.apply(vertices[i + 1].position);
        const Vec2 c = mapping.apply(vertices[i + 2].position);
        const double area = triangleArea(a, b, c);
        const Box box = pixelBox(vertices + i, 3, mapping);
        const double w = box.x1 - box.x0, h = box.y1 - box.y0;
        // A triangle without width or height has no area and would divide by zero below.
        if (w <= 0.0 || h <= 0.0) continue;
        const double cw = std::max(0.f, std::min(box.x1, mapping.outputWidth) - std::max(box.x0, 0.f));
        const double ch = std::max(0.f, std::min(box.y1, mapping.outputHeight) - std::max(box.y0, 0.f));
        total += area * (cw * ch) / (w * h);
    }
    return total;
}

void FirstRunCover::reset() {
    opaque_ = true;
    boxes_.clear();
}

void FirstRunCover::add(const Vertex* vertices, std::size_t count, const DrawMode& mode, const PixelMapping& mapping) {
    // One blended draw rules the run out until reset, because what lies beneath would show
    // through.
    if (mode.blended) opaque_ = false;
    for (std::size_t i = 0; i + 6 <= count && opaque_; i += 6) {
        const Vertex* q = vertices + i;
        if (!isQuadAt(q)) continue;
        const auto b = pixelBox(q, 6, mapping);
        double area = 0.0;
        for (int k = 0; k < 6; k += 3) {
            area += triangleArea(mapping.apply(q[k].position), mapping.apply(q[k + 1].position),
                                 mapping.apply(q[k + 2].position));
        }
        // Only an axis-aligned quad fills its bounding box.
        if (std::fabs(area - static_cast<double>(b.x1 - b.x0) * static_cast<double>(b.y1 - b.y0)) <= 1.0) {
            boxes_.push_back(FirstRunCover::Box{b.x0, b.y0, b.x1, b.y1});
        }
    }
}

bool FirstRunCover::covers(const PixelMapping& mapping) const {
    if (!opaque_ || boxes_.empty()) return false;
    const float w = mapping.outputWidth, h = mapping.outputHeight, t = kPixelTolerance;
    // Pieces that each span the full height must leave no gap across the
    // width (or the other way round).
    auto spans = [&](bool acrossWidth) {
        std::vector<std::pair<float, float>> runs;
        for (const Box& b : boxes_) {
            const bool full = acrossWidth ? (b.y0 <= t && b.y1 >= h - t) : (b.x0 <= t && b.x1 >= w - t);
            if (full) runs.emplace_back(acrossWidth ? b.x0 : b.y0, acrossWidth ? b.x1 : b.y1);
        }
        std::sort(runs.begin(), runs.end());
        float reached = 0.f;
        for (const auto& run : runs) {
            if (run.first > reached + t) return false;
            reached = std::max(reached, run.second);
        }
        return reached >= (acrossWidth ? w : h) - t;
    };
    return spans(true) || spans(false);
}

// ---- CountingRenderer ----

void CountingRenderer::beginFrame(const FrameInfo& info) {
    mapping_ = PixelMapping::forFrame(info, static_cast<int>(info.frameSize.width),
                                      static_cast<int>(info.frameSize.height));
    frame_ = DrawStats();
    frame_.outputPixels = static_cast<double>(mapping_.outputArea());
    frame_.damagedPixels = frame_.outputPixels;
    open_ = false;
    firstRun_ = true;
    cover_.reset();
}

// Only the first batch of a frame is judged for cover, at the moment it closes. Without an open
// batch nothing is decided, so a frame with no draws leaves firstRun_ set.
void CountingRenderer::breakBatch() {
    if (open_ && firstRun_) {
        firstRun_ = false;
        frame_.clearSkipped = cover_.covers(mapping_);
    }
    open_ = false;
}

void CountingRenderer::endFrame() {
    // Without this a frame made of a single batch would never have its cover judged.
    breakBatch();
    last_ = frame_;
}

void CountingRenderer::add(const void* texture, const DrawMode& mode, const Vertex* vertices, std::size_t count) {
    // The old batch has to close before anything of this draw is counted, or the draw would enter
    // the first run's cover.
    if (open_ && (texture != texture_ || !mode_.accepts(mode))) breakBatch();
    if (!open_) {
        ++frame_.drawCalls;
        mode_ = mode;
    }
    open_ = true;
    texture_ = texture;
    // The mode of the batch is used here and for the blended pixels, not the draw's own: an opaque
    // draw that joins a blended batch counts as blended.
    if (firstRun_) cover_.add(vertices, count, mode_, mapping_);
    frame_.vertices += count;
    if (mode_.blended) frame_.blendedPixels += coveredPixels(vertices, count, mapping_);
}

void CountingRenderer::drawTexturedTriangles(const Node*, const Texture& texture, const Vertex* vertices,
                                             std::size_t count) {
    count -= count % 3;
    // Leftover vertices that make no full triangle are dropped, so 8 become 6. A draw outside the
    // output neither adds a call nor breaks the open batch.
    if (count < 3 || outsideOutput(vertices, count, mapping_)) return;
    // Only the address serves as a key. All textures small enough for the page get the same one,
    // so changing between them does not break a batch.
    const void* key = sharesAtlasPage(texture) ? static_cast<const void*>(&kSharedPage) : &texture;
    add(key, drawModeOf(&texture, vertices, count, mapping_), vertices, count);
}

void CountingRenderer::drawSolidTriangles(const Node*, const Vertex* vertices, std::size_t count) {
    count -= count % 3;
    if (count < 3 || outsideOutput(vertices, count, mapping_)) return;
    add(nullptr, drawModeOf(nullptr, vertices, count, mapping_), vertices, count);
}

void CountingRenderer::drawText(const Node*, const TextLabel& label, const Transform& nodeToWorld,
                                const Color4& textColor, const Color4& outlineColor) {
    // The label is counted as one quad over its content box, not glyph by glyph, and the outline
    // as a second quad beneath the text.
    const Size size = label.contentSize();
    const Vec2 corners[4] = {nodeToWorld.apply(Vec2(0.f, 0.f)), nodeToWorld.apply(Vec2(size.width, 0.f)),
                             nodeToWorld.apply(Vec2(size.width, size.height)), nodeToWorld.apply(Vec2(0.f, size.height))};
    auto quad = [&](const Color4& color) {
        const Vertex v[6] = {{corners[0], {}, color}, {corners[1], {}, color}, {corners[2], {}, color},
                             {corners[0], {}, color}, {corners[2], {}, color}, {corners[3], {}, color}};
        // Glyphs are translucent at their edges: always blended, on the shared page.
        if (!outsideOutput(v, 6, mapping_)) add(&kSharedPage, DrawMode(), v, 6);
    };
    if (label.outlineWidth() > 0) quad(outlineColor);
    quad(textColor);
}

}  // namespace engine
