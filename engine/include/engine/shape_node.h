#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

/// Primitive drawing in node space: filled polygons with an optional border.
/// Shapes accumulate until clear().
class ShapeNode : public Node {
public:
    struct Polygon {
        std::vector<Vec2> points;  // node space, points; convex, in order
        Color4f fill;
        float borderWidth = 0.f;   // points
        Color4f border;
    };

    static ShapeNode* create();
    bool init() override;

    void drawFilledPolygon(const std::vector<Vec2>& points, const Color4f& fill, float borderWidth = 0.f,
                           const Color4f& border = Color4f{0.f, 0.f, 0.f, 0.f});
    /// The axis-aligned rectangle with corners `from` and `to`.
    void drawFilledRect(const Vec2& from, const Vec2& to, const Color4f& fill);
    void clear();

    const std::vector<Polygon>& polygons() const { return polygons_; }
    /// Whether the shapes are one axis-aligned rectangle (then in *rect, node
    /// space). Clipping uses it to clip exactly.
    bool isSingleRect(Rect* rect) const;
    /// World triangles of the fills (appended), for stencils.
    void appendTriangles(const Transform& nodeToWorld, std::vector<Vec2>& out) const;

    void draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) override;

private:
    std::vector<Polygon> polygons_;
    std::vector<Vertex> scratch_;  // reused while drawing
};

}  // namespace engine
