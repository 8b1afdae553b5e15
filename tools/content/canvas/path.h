// Vector paths: straight segments and quadratic and cubic Bezier curves in
// picture pixels (x to the right, y down), with affine transforms and thick
// strokes turned into fillable outlines.
#pragma once

#include <vector>

namespace canvas {

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

inline Point operator+(Point a, Point b) { return Point{a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return Point{a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, float s) { return Point{a.x * s, a.y * s}; }
/// The point a fraction t of the way from a to b.
inline Point lerp(Point a, Point b, float t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

/// Affine map x' = a x + c y + e, y' = b x + d y + f.
struct Transform {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Transform translation(float dx, float dy) { return Transform{1, 0, 0, 1, dx, dy}; }
  static Transform scaling(float sx, float sy) { return Transform{sx, 0, 0, sy, 0, 0}; }
  /// Rotation by angle radians, clockwise on the picture (y points down).
  static Transform rotation(float radians);

  Point apply(Point p) const { return Point{a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  /// This transform applied after `inner`: (this * inner)(p) = this(inner(p)).
  Transform operator*(const Transform& inner) const;
  /// How much the transform scales lengths on average (square root of |determinant|).
  float lengthScale() const;
};

enum class LineCap { Butt, Round };

/// A list of contours. A contour starts with moveTo; fills treat every contour as closed.
class Path {
 public:
  Path& moveTo(Point p);
  Path& moveTo(float x, float y) { return moveTo(Point{x, y}); }
  Path& lineTo(Point p);
  Path& lineTo(float x, float y) { return lineTo(Point{x, y}); }
  Path& quadTo(Point control, Point end);
  Path& cubicTo(Point control1, Point control2, Point end);
  /// Marks the current contour closed (matters for strokes only).
  Path& close();

  Path& addRect(float x, float y, float width, float height);
  /// Rectangle with corners rounded by radius (clamped to half the shorter side).
  Path& addRoundRect(float x, float y, float width, float height, float radius);
  Path& addCircle(Point centre, float radius);
  Path& addEllipse(Point centre, float radiusX, float radiusY);
  /// Closed polygon through the points.
  Path& addPolygon(const std::vector<Point>& points);
  /// Star with `points` tips, tips at outerRadius and notches at innerRadius; first tip straight up.
  Path& addStar(Point centre, int points, float outerRadius, float innerRadius, float rotation = 0.0f);
  /// Appends every contour of another path.
  Path& append(const Path& other);

  /// The path with every point mapped by t.
  Path transformed(const Transform& t) const;

  /// Polylines approximating the contours after mapping by t. Curves are split
  /// into a number of pieces that depends only on their mapped size, so the same
  /// path always gives the same polylines.
  struct Polyline {
    std::vector<Point> points;
    bool closed = false;
  };
  std::vector<Polyline> flatten(const Transform& t = Transform{}) const;

  /// A fillable path covering a stroke of the given width along this path
  /// (round joins; caps as asked; closed contours joined all the way round).
  Path strokeOutline(float width, LineCap cap = LineCap::Round, const Transform& t = Transform{}) const;

  bool empty() const { return contours_.empty(); }

 private:
  enum class Verb { Line, Quad, Cubic };
  struct Segment {
    Verb verb;
    Point p1, p2, p3;
  };
  struct Contour {
    Point start;
    std::vector<Segment> segments;
    bool closed = false;
  };
  Contour& current();

  std::vector<Contour> contours_;
};

}  // namespace canvas
