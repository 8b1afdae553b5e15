#include "engine/occluding_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/text_label.h"
#include "engine/texture.h"

namespace engine {

namespace {

using PixelBox = OccludingRenderer::PixelBox;

constexpr float kPixelTolerance = 0.01f;  // pixels: "exactly" for float geometry
// Draws smaller than this share of the output are handed on as they are:
// clipping them would spare little and cost a geometry call.
constexpr float kSmallestClippedShare = 1.f / 16.f;
// Pictures drawn over at least this many texels are searched for an opaque
// band along their bottom and top (the hills in front of a sky).
constexpr float kBandSearchTexels = 128.f * 128.f;

struct Corners {
    Vec2 pixel[4];  // a quad's corners on the output (a b c d)
    Vec2 uv[4];
};

// Two triangles a b c, a c d (how sprites, tiles and layers come) whose
// corners form an upright rectangle on the output.
bool uprightQuad(const Vertex* v, const PixelMapping& m, Corners& q) {
    if (!(v[0].position == v[3].position && v[2].position == v[4].position)) return false;
    const Vertex* corners[4] = {&v[0], &v[1], &v[2], &v[5]};
    for (int i = 0; i < 4; ++i) {
        q.pixel[i] = m.apply(corners[i]->position);
        q.uv[i] = corners[i]->uv;
    }
    // Neighbouring corners share an x or a y, alternately.
    auto near = [](float a, float b) { return std::fabs(a - b) <= kPixelTolerance; };
    const bool firstEdgeAcross = near(q.pixel[0].y, q.pixel[1].y);
    for (int i = 0; i < 4; ++i) {
        const Vec2& a = q.pixel[i];
        const Vec2& b = q.pixel[(i + 1) % 4];
        if (((i % 2 == 0) == firstEdgeAcross) ? !near(a.y, b.y) : !near(a.x, b.x)) return false;
    }
    return true;
}

// Pixels each side of a box gives up: where linear sampling reaches texels
// beyond the ones a box is judged by.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The pixels surely drawn by an upright rectangle [x0, x1] x [y0, y1]
// (their centres inside), the margins in from its sides.
PixelBox surePixels(float x0, float y0, float x1, float y1, const Margins& m = Margins()) {
    auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f + kPixelTolerance)); };
    return PixelBox{first(x0) + m.left, first(y0) + m.top, first(x1) - m.right, first(y1) - m.bottom};
}

// The pixels an upright rectangle may draw (their centres inside, give or take).
PixelBox possiblePixels(float x0, float y0, float x1, float y1) {
    auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f - kPixelTolerance)); };
    return PixelBox{first(x0), first(y0), first(x1), first(y1)};
}

// How an upright textured quad maps texels to pixels: along x only u
// changes, along y only v (mirrored or not), no turn.
struct TexelMapping {
    float x0, x1, y0, y1;  // pixels
    float u0, u1, v0, v1;  // texels at x0, x1 and y0, y1
};

bool texelMapping(const Corners& q, const Texture& texture, TexelMapping& t) {
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    int left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 1; i < 4; ++i) {
        if (q.pixel[i].x < q.pixel[left].x) left = i;
        if (q.pixel[i].x > q.pixel[right].x) right = i;
        if (q.pixel[i].y < q.pixel[top].y) top = i;
        if (q.pixel[i].y > q.pixel[bottom].y) bottom = i;
    }
    t = TexelMapping{q.pixel[left].x, q.pixel[right].x, q.pixel[top].y, q.pixel[bottom].y,
                     q.uv[left].x * tw, q.uv[right].x * tw, q.uv[top].y * th, q.uv[bottom].y * th};
    // Every corner's u follows its x and its v its y.
    for (int i = 0; i < 4; ++i) {
        const bool atLeft = std::fabs(q.pixel[i].x - t.x0) <= kPixelTolerance;
        const bool atTop = std::fabs(q.pixel[i].y - t.y0) <= kPixelTolerance;
        if (q.uv[i].x * tw != (atLeft ? t.u0 : t.u1) || q.uv[i].y * th != (atTop ? t.v0 : t.v1)) return false;
    }
    return t.x1 > t.x0 && t.y1 > t.y0 && t.u0 != t.u1 && t.v0 != t.v1;
}

Rect texelRect(float ua, float ub, float va, float vb) {
    return Rect(std::min(ua, ub), std::min(va, vb), std::fabs(ub - ua), std::fabs(vb - va));
}

// What every texel of a region is judged to be.
enum class Texels { Opaque, Clear };

bool regionIs(const Texture& texture, const Rect& texels, Texels kind) {
    return kind == Texels::Opaque ? texture.isOpaqueRegion(texels) : texture.isClearRegion(texels);
}

// Whether the texels just beyond one edge of a picture's rectangle (one
// texel deep, the corners' with them) are of the kind too: linear sampling
// mixes them into the pixels along that edge. Beyond the picture's own edge
// the sampler repeats the edge texel, unless the picture shares a page with
// others, whose texels lie there.
bool beyondIs(const Texture& texture, const Rect& texels, int dx, int dy, Texels kind) {
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    Rect strip(texels.minX() - 1.f, texels.minY() - 1.f, texels.size.width + 2.f, texels.size.height + 2.f);
    if (dx < 0) strip.size.width = 1.f;
    if (dx > 0) strip = Rect(texels.maxX(), strip.minY(), 1.f, strip.size.height);
    if (dy < 0) strip.size.height = 1.f;
    if (dy > 0) strip = Rect(strip.minX(), texels.maxY(), strip.size.width, 1.f);
    const bool outside = (dx < 0 && texels.minX() <= 0.f) || (dx > 0 && texels.maxX() >= w) ||
                         (dy < 0 && texels.minY() <= 0.f) || (dy > 0 && texels.maxY() >= h);
    if (outside) return !sharesAtlasPage(texture);
    const float x0 = std::max(strip.minX(), 0.f), y0 = std::max(strip.minY(), 0.f);
    const float x1 = std::min(strip.maxX(), w), y1 = std::min(strip.maxY(), h);
    return regionIs(texture, Rect(x0, y0, x1 - x0, y1 - y0), kind);
}

// The margins of a texel rectangle of one kind drawn by `t`, on each side
// whose outer texels are not all of that kind.
Margins marginsOf(const Texture& texture, const TexelMapping& t, const Rect& texels, Texels kind) {
    // A drawn pixel's centre may lie on the quad's edge; it mixes in texels
    // beyond the edge while it is less than half a texel inside.
    const float perTexel = std::max((t.x1 - t.x0) / std::fabs(t.u1 - t.u0), (t.y1 - t.y0) / std::fabs(t.v1 - t.v0));
    const int texel = static_cast<int>(std::ceil(perTexel * 0.5f));
    // Which texel side lies at which pixel side (a picture may be mirrored).
    const int leftDx = t.u0 < t.u1 ? -1 : 1, topDy = t.v0 < t.v1 ? -1 : 1;
    Margins m;
    m.left = beyondIs(texture, texels, leftDx, 0, kind) ? 0 : texel;
    m.right = beyondIs(texture, texels, -leftDx, 0, kind) ? 0 : texel;
    m.top = beyondIs(texture, texels, 0, topDy, kind) ? 0 : texel;
    m.bottom = beyondIs(texture, texels, 0, -topDy, kind) ? 0 : texel;
    return m;
}

// The rows of one kind along one end of the picture (its top or its bottom
// on the output), as the pixels that surely show only them.
void addBand(const Texture& texture, const TexelMapping& t, bool atTop, Texels kind, std::vector<PixelBox>& boxes) {
    const float fromV = atTop ? t.v0 : t.v1, towardV = atTop ? t.v1 : t.v0;
    const float direction = towardV > fromV ? 1.f : -1.f;
    const int rows = static_cast<int>(std::fabs(towardV - fromV));
    auto bandOf = [&](int k) { return texelRect(t.u0, t.u1, fromV, fromV + direction * static_cast<float>(k)); };
    int lo = 0, hi = rows;  // lo rows are of the kind; more than hi are not
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (regionIs(texture, bandOf(mid), kind)) lo = mid;
        else hi = mid - 1;
    }
    if (lo == 0) return;
    const float bandPixels = static_cast<float>(lo) * (t.y1 - t.y0) / std::fabs(t.v1 - t.v0);
    const float y0 = atTop ? t.y0 : t.y1 - bandPixels, y1 = atTop ? t.y0 + bandPixels : t.y1;
    const PixelBox box = surePixels(t.x0, y0, t.x1, y1, marginsOf(texture, t, bandOf(lo), kind));
    if (!box.empty()) boxes.push_back(box);
}

// What pixels of a textured quad surely show texels of the kind only: all
// of it, or (a large picture) bands along its bottom and top.
void addTexturedQuad(const Texture& texture, const Corners& q, Texels kind, std::vector<PixelBox>& boxes) {
    TexelMapping t;
    if (!texelMapping(q, texture, t)) return;
    const Rect texels = texelRect(t.u0, t.u1, t.v0, t.v1);
    if (regionIs(texture, texels, kind)) {
        const PixelBox box = surePixels(t.x0, t.y0, t.x1, t.y1, marginsOf(texture, t, texels, kind));
        if (!box.empty()) boxes.push_back(box);
        return;
    }
    if (texels.size.width * texels.size.height < kBandSearchTexels) return;
    addBand(texture, t, false, kind, boxes);
    addBand(texture, t, true, kind, boxes);
}

// Along one strip of columns [a, b): how far up from `bottom` (or down from
// `top`) the covers reach without a gap.
int coveredFromBottom(int a, int b, int top, int bottom, const std::vector<PixelBox>& covers) {
    int reached = bottom;
    for (bool grew = true; grew && reached > top;) {
        grew = false;
        for (const PixelBox& c : covers) {
            if (c.x0 <= a && c.x1 >= b && c.y0 < reached && c.y1 >= reached) {
                reached = c.y0;
                grew = true;
            }
        }
    }
    return std::max(reached, top);
}

int coveredFromTop(int a, int b, int top, int bottom, const std::vector<PixelBox>& covers) {
    int reached = top;
    for (bool grew = true; grew && reached < bottom;) {
        grew = false;
        for (const PixelBox& c : covers) {
            if (c.x0 <= a && c.x1 >= b && c.y0 <= reached && c.y1 > reached) {
                reached = c.y1;
                grew = true;
            }
        }
    }
    return std::min(reached, bottom);
}

}  // namespace

PixelBox uncoveredRows(const PixelBox& box, const std::vector<PixelBox>& covers) {
    if (box.empty()) return box;
    std::vector<int> edges = {box.x0, box.x1};
    for (const PixelBox& c : covers) {
        if (c.x0 > box.x0 && c.x0 < box.x1) edges.push_back(c.x0);
        if (c.x1 > box.x0 && c.x1 < box.x1) edges.push_back(c.x1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    PixelBox kept{box.x0, box.y0, box.x1, box.y1};
    int bottomCut = box.y0, topCut = box.y1;  // the least either end's covers reach across every strip
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        bottomCut = std::max(bottomCut, coveredFromBottom(edges[i], edges[i + 1], box.y0, box.y1, covers));
        topCut = std::min(topCut, coveredFromTop(edges[i], edges[i + 1], box.y0, box.y1, covers));
    }
    kept.y0 = topCut;
    kept.y1 = bottomCut;
    if (kept.y0 >= kept.y1) kept.y0 = kept.y1 = box.y0;
    return kept;
}

OccludingRenderer::~OccludingRenderer() { releaseFrame(); }

void OccludingRenderer::beginFrame(const FrameInfo& info) {
    releaseFrame();
    mapping_ = PixelMapping::forFrame(info, static_cast<int>(info.frameSize.width),
                                      static_cast<int>(info.frameSize.height));
    depth_ = 0;
    open_ = true;
    target_.beginFrame(info);
}

void OccludingRenderer::endFrame() {
    handOn();
    releaseFrame();
    open_ = false;
    target_.endFrame();
}

void OccludingRenderer::record(Command command) {
    command.clipDepth = depth_;
    if (command.texture) const_cast<Texture*>(command.texture)->retain();
    if (command.label) const_cast<TextLabel*>(command.label)->retain();
    commands_.push_back(command);
}

void OccludingRenderer::drawTexturedTriangles(const Node* source, const Texture& texture, const Vertex* vertices,
                                              std::size_t count) {
    if (!open_) {
        target_.drawTexturedTriangles(source, texture, vertices, count);
        return;
    }
    Command c;
    c.kind = Kind::Textured;
    c.source = source;
    c.texture = &texture;
    c.first = vertices_.size();
    c.count = count;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    record(c);
}

void OccludingRenderer::drawSolidTriangles(const Node* source, const Vertex* vertices, std::size_t count) {
    if (!open_) {
        target_.drawSolidTriangles(source, vertices, count);
        return;
    }
    Command c;
    c.kind = Kind::Solid;
    c.source = source;
    c.first = vertices_.size();
    c.count = count;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    record(c);
}

void OccludingRenderer::drawText(const Node* source, const TextLabel& label, const Transform& nodeToWorld,
                                 const Color4& textColor, const Color4& outlineColor) {
    if (!open_) {
        target_.drawText(source, label, nodeToWorld, textColor, outlineColor);
        return;
    }
    Command c;
    c.kind = Kind::Text;
    c.source = source;
    c.label = &label;
    c.nodeToWorld = nodeToWorld;
    c.textColor = textColor;
    c.outlineColor = outlineColor;
    record(c);
}

void OccludingRenderer::recordClip(Kind kind, const Rect& rect) {
    Command c;
    c.kind = kind;
    c.rect = rect;
    record(c);
    ++depth_;
}

void OccludingRenderer::pushClipRect(const Rect& rect) {
    if (open_) recordClip(Kind::ClipRect, rect);
    else target_.pushClipRect(rect);
}

void OccludingRenderer::pushInvertedClipRect(const Rect& hole) {
    if (open_) recordClip(Kind::InvertedClipRect, hole);
    else target_.pushInvertedClipRect(hole);
}

void OccludingRenderer::pushClipTriangles(const Vec2* triangles, std::size_t count, bool inverted) {
    if (!open_) return target_.pushClipTriangles(triangles, count, inverted);
    Command c;
    c.kind = Kind::ClipTriangles;
    c.first = clipPoints_.size();
    c.count = count;
    c.inverted = inverted;
    clipPoints_.insert(clipPoints_.end(), triangles, triangles + count);
    record(c);
    ++depth_;
}

void OccludingRenderer::popClip() {
    if (!open_) return target_.popClip();
    Command c;
    c.kind = Kind::PopClip;
    record(c);
    depth_ = std::max(0, depth_ - 1);
}

PixelBox OccludingRenderer::drawBox(const Command& command) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::size_t i = 0; i < command.count; ++i) {
        const Vec2 p = mapping_.apply(vertices_[command.first + i].position);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Corners q;
    const bool upright = command.count == 6 && uprightQuad(&vertices_[command.first], mapping_, q);
    PixelBox box = upright ? possiblePixels(x0, y0, x1, y1)
                           : PixelBox{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                      static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
    const int w = static_cast<int>(mapping_.outputWidth), h = static_cast<int>(mapping_.outputHeight);
    box.x0 = std::clamp(box.x0, 0, w);
    box.x1 = std::clamp(box.x1, 0, w);
    box.y0 = std::clamp(box.y0, 0, h);
    box.y1 = std::clamp(box.y1, 0, h);
    return box;
}

// A blended picture's clear texels leave what lies below as it was: the
// pixels that surely show only them need not be drawn.
void OccludingRenderer::addClearBands(const Command& command, std::vector<PixelBox>& boxes) const {
    const Vertex* v = &vertices_[command.first];
    Corners q;
    if (command.kind != Kind::Textured || command.count != 6 || !uprightQuad(v, mapping_, q)) return;
    if (!drawModeOf(command.texture, v, command.count, mapping_).blended) return;
    addTexturedQuad(*command.texture, q, Texels::Clear, boxes);
}

void OccludingRenderer::addOpaqueBoxes(const Command& command, std::vector<PixelBox>& boxes) const {
    if (command.clipDepth != 0 || (command.kind != Kind::Textured && command.kind != Kind::Solid)) return;
    if (command.count % 6 != 0) return;
    for (std::size_t i = 0; i < command.count; i += 6) {
        const Vertex* v = &vertices_[command.first + i];
        Corners q;
        if (!allOpaqueColours(v, 6) || !uprightQuad(v, mapping_, q)) continue;
        if (command.kind == Kind::Textured) {
            addTexturedQuad(*command.texture, q, Texels::Opaque, boxes);
            continue;
        }
        const PixelBox box = surePixels(std::min(q.pixel[0].x, q.pixel[2].x), std::min(q.pixel[0].y, q.pixel[2].y),
                                        std::max(q.pixel[0].x, q.pixel[2].x), std::max(q.pixel[0].y, q.pixel[2].y));
        if (!box.empty()) boxes.push_back(box);
    }
}

std::vector<std::vector<PixelBox>> OccludingRenderer::opaqueBoxes() const {
    std::vector<std::vector<PixelBox>> boxes(commands_.size());
    for (std::size_t i = 0; i < commands_.size(); ++i) addOpaqueBoxes(commands_[i], boxes[i]);
    return boxes;
}

Rect OccludingRenderer::worldRect(const PixelBox& box) const {
    auto world = [&](float px, float py) {
        return Vec2((px - mapping_.offsetX) / mapping_.scaleX, (py - mapping_.offsetY) / mapping_.scaleY);
    };
    const Vec2 a = world(static_cast<float>(box.x0), static_cast<float>(box.y0));
    const Vec2 b = world(static_cast<float>(box.x1), static_cast<float>(box.y1));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool OccludingRenderer::mayBeClipped(const Command& command, const PixelBox& box) const {
    if (command.clipDepth != 0 || (command.kind != Kind::Textured && command.kind != Kind::Solid)) return false;
    const float area = static_cast<float>(box.x1 - box.x0) * static_cast<float>(box.y1 - box.y0);
    return area >= mapping_.outputArea() * kSmallestClippedShare;
}

void OccludingRenderer::handOn() {
    spared_ = 0.0;
    const std::vector<std::vector<PixelBox>> boxes = opaqueBoxes();
    std::vector<PixelBox> later;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        const bool drawn = c.kind == Kind::Textured || c.kind == Kind::Solid;
        const PixelBox box = drawn ? drawBox(c) : PixelBox{};
        if (!mayBeClipped(c, box)) {
            handOnDraw(c, nullptr);
            continue;
        }
        later.clear();
        addClearBands(c, later);
        for (std::size_t j = i + 1; j < commands_.size(); ++j) later.insert(later.end(), boxes[j].begin(), boxes[j].end());
        const PixelBox kept = uncoveredRows(box, later);
        if (kept.y0 == box.y0 && kept.y1 == box.y1) {
            handOnDraw(c, nullptr);
            continue;
        }
        spared_ += static_cast<double>(box.x1 - box.x0) * static_cast<double>((box.y1 - box.y0) - (kept.y1 - kept.y0));
        handOnDraw(c, &kept);
    }
}

// rows: the only rows to draw (null: all of them).
void OccludingRenderer::handOnDraw(const Command& c, const PixelBox* rows) {
    const Vertex* v = vertices_.data() + c.first;
    switch (c.kind) {
        case Kind::Textured:
        case Kind::Solid: {
            if (rows && rows->empty()) return;  // hidden in full
            // Across the whole width: only the rows are cut.
            if (rows) target_.pushClipRect(worldRect(PixelBox{0, rows->y0, static_cast<int>(mapping_.outputWidth), rows->y1}));
            if (c.kind == Kind::Textured) target_.drawTexturedTriangles(c.source, *c.texture, v, c.count);
            else target_.drawSolidTriangles(c.source, v, c.count);
            if (rows) target_.popClip();
            return;
        }
        case Kind::Text: target_.drawText(c.source, *c.label, c.nodeToWorld, c.textColor, c.outlineColor); return;
        case Kind::ClipRect: target_.pushClipRect(c.rect); return;
        case Kind::InvertedClipRect: target_.pushInvertedClipRect(c.rect); return;
        case Kind::ClipTriangles: target_.pushClipTriangles(clipPoints_.data() + c.first, c.count, c.inverted); return;
        case Kind::PopClip: target_.popClip(); return;
    }
}

void OccludingRenderer::releaseFrame() {
    for (const Command& c : commands_) {
        if (c.texture) const_cast<Texture*>(c.texture)->release();
        if (c.label) const_cast<TextLabel*>(c.label)->release();
    }
    commands_.clear();
    vertices_.clear();
    clipPoints_.clear();
}

}  // namespace engine
