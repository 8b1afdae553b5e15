/*
 * Keeps a list of filled polygons in the node's own coordinates and turns them into triangles on
 * demand, either as coloured vertices for the renderer or as bare transformed positions. The
 * transform, colour and opacity come in with each draw, so moving or tinting the node leaves the
 * list untouched. Every stored polygon has at least three points, and the triangle loops rely on
 * that when they read the first point unchecked.
 */
#include "engine/shape_node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamping comes before scaling, so a value out of range saturates instead of wrapping: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Integer products, truncated: a red of 0.5 is 128, and under a state red of 128 it becomes 128 *
// 128 / 255 = 64. Alpha is scaled by the state's opacity, not by its colour.
Color4 shade(const Color4f& c, const DrawState& state) {
    return Color4{static_cast<uint8_t>(toByte(c.r) * state.color.r / 255u),
                  static_cast<uint8_t>(toByte(c.g) * state.color.g / 255u),
                  static_cast<uint8_t>(toByte(c.b) * state.color.b / 255u),
                  static_cast<uint8_t>(toByte(c.a) * state.opacity / 255u)};
}

}  // namespace

ShapeNode* ShapeNode::create() { return makeAutoreleased<ShapeNode>(); }

bool ShapeNode::init() { return Node::init(); }

void ShapeNode::drawFilledPolygon(const std::vector<Vec2>& points, const Color4f& fill, float borderWidth,
                                  const Color4f& border) {
    // Fewer than three points enclose no area. Dropping them here is what lets the loops below
    // take points[0] for granted.
    if (points.size() < 3) return;
    polygons_.push_back(Polygon{points, fill, std::max(0.f, borderWidth), border});
}

void ShapeNode::drawFilledRect(const Vec2& from, const Vec2& to, const Color4f& fill) {
    // The corners go round the rectangle, so neighbours share an x or a y, as isSingleRect
    // demands. Any two opposite corners will do for from and to.
    drawFilledPolygon({Vec2(from.x, from.y), Vec2(to.x, from.y), Vec2(to.x, to.y), Vec2(from.x, to.y)}, fill);
}

void ShapeNode::clear() { polygons_.clear(); }

// Answers for exactly one stored polygon of four points without a visible border. The fill is not
// looked at, and rect is written only on success.
bool ShapeNode::isSingleRect(Rect* rect) const {
    if (polygons_.size() != 1) return false;
    const Polygon& p = polygons_[0];
    if (p.points.size() != 4 || (p.borderWidth > 0.f && p.border.a > 0.f)) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2& a = p.points[i];
        const Vec2& b = p.points[(i + 1) % 4];
        // An edge that changes both x and y is slanted; the comparison is exact, with no
        // tolerance.
        if (a.x != b.x && a.y != b.y) return false;
    }
    float x0 = p.points[0].x, x1 = x0, y0 = p.points[0].y, y1 = y0;
    for (const Vec2& v : p.points) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Axis-parallel edges can still collapse into a line: (0,0), (4,0), (4,0), (0,0) passes the
    // edge test but has no height.
    if (x1 <= x0 || y1 <= y0) return false;
    if (rect) *rect = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// Appends to out without clearing it and leaves borders out. Each polygon becomes a fan around its
// first point, n - 2 triangles for n points, so five points add nine positions. A fan matches the
// outline of a convex polygon.
void ShapeNode::appendTriangles(const Transform& nodeToWorld, std::vector<Vec2>& out) const {
    for (const Polygon& p : polygons_) {
        const Vec2 first = nodeToWorld.apply(p.points[0]);
        for (std::size_t i = 1; i + 1 < p.points.size(); ++i) {
            out.push_back(first);
            out.push_back(nodeToWorld.apply(p.points[i]));
            out.push_back(nodeToWorld.apply(p.points[i + 1]));
        }
    }
}

void ShapeNode::draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) {
    for (const Polygon& p : polygons_) {
        scratch_.clear();
        const Color4 fill = shade(p.fill, state);
        const Vec2 first = nodeToWorld.apply(p.points[0]);
        for (std::size_t i = 1; i + 1 < p.points.size(); ++i) {
            scratch_.push_back(Vertex{first, Vec2(), fill});
            scratch_.push_back(Vertex{nodeToWorld.apply(p.points[i]), Vec2(), fill});
            scratch_.push_back(Vertex{nodeToWorld.apply(p.points[i + 1]), Vec2(), fill});
        }
        if (p.borderWidth > 0.f && p.border.a > 0.f) {
            // Each edge as a band borderWidth wide, centred on the edge.
            const Color4 border = shade(p.border, state);
            const float half = p.borderWidth * 0.5f;
            for (std::size_t i = 0; i < p.points.size(); ++i) {
                const Vec2 a = p.points[i];
                const Vec2 b = p.points[(i + 1) % p.points.size()];
                const Vec2 e = b - a;
                const float len = e.length();
                // Repeated points make an edge without direction, and dividing by its length would
                // put NaN into the vertices.
                if (len == 0.f) continue;
                // The edge's normal, half a border long: from (0,0) to (10,0) with width 4 it is
                // (0,2), so the band spans y from -2 to 2. It is added before the transform, so
                // the border scales with the node.
                const Vec2 n(-e.y / len * half, e.x / len * half);
                const Vec2 q0 = nodeToWorld.apply(a + n), q1 = nodeToWorld.apply(b + n);
                const Vec2 q2 = nodeToWorld.apply(b - n), q3 = nodeToWorld.apply(a - n);
                scratch_.push_back(Vertex{q0, Vec2(), border});
                scratch_.push_back(Vertex{q1, Vec2(), border});
                scratch_.push_back(Vertex{q2, Vec2(), border});
                scratch_.push_back(Vertex{q0, Vec2(), border});
                scratch_.push_back(Vertex{q2, Vec2(), border});
                scratch_.push_back(Vertex{q3, Vec2(), border});
            }
        }
        if (!scratch_.empty()) renderer.drawSolidTriangles(this, scratch_.data(), scratch_.size());
    }
}

}  // namespace engine
