/*
 * Records shapes as contours, each a start point with a list of segments, and turns them into
 * polylines or stroke outlines. The add functions build on moveTo, lineTo, cubicTo and close, so
 * later stages see only those segments. flatten maps the points first and splits curves
 * afterwards, which ties the number of pieces to the final size. strokeOutline works on those
 * mapped polylines and covers the stroke with overlapping quads, wedges and discs. Its result is
 * therefore already transformed and has to be filled with the non-zero rule, since even-odd would
 * punch holes at the overlaps.
 */
#include "canvas/path.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace canvas {
namespace {

constexpr float kPi = 3.14159265358979f;
// Control-point distance that makes a cubic quarter arc hug a circle.
constexpr float kArcKappa = 0.5522847f;

float distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Shoelace sum over the edges, the last one wrapping to the first point. With y pointing down, a
// positive area means clockwise on the picture.
float signedArea(const std::vector<Point>& poly) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& p = poly[i];
    const Point& q = poly[(i + 1) % poly.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum * 0.5f;
}

// Stroke pieces all wind the same way so that their overlaps never cancel
// under the non-zero rule.
void addOriented(Path& out, std::vector<Point> poly) {
  if (poly.size() < 3) {
    return;
  }
  if (signedArea(poly) < 0.0f) {
    std::reverse(poly.begin(), poly.end());
  }
  out.addPolygon(poly);
}

// A disc as a polygon fine enough that its edge never strays 0.15 pixel from the circle.
void addDisc(Path& out, Point c, float r) {
  int n = static_cast<int>(std::ceil(kPi * std::sqrt(std::max(r, 0.1f) / 0.15f)));
  // Rounding up to a multiple of 4 puts vertices at the circle's four extremes, so its width and
  // height are exact. A radius of 10 needs 26 sides and gets 28.
  n = std::clamp((n + 3) / 4 * 4, 12, 256);
  std::vector<Point> poly;
  poly.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    poly.push_back(Point{c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  addOriented(out, poly);
}

void flattenCubic(Point p0, Point p1, Point p2, Point p3, std::vector<Point>& out) {
  // The control polygon is never shorter than the curve, so this errs towards more pieces. A
  // length of 50 gives 1.2 * 7.07 = 8.49, hence 9 pieces.
  const float length = distance(p0, p1) + distance(p1, p2) + distance(p2, p3);
  const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(length) * 1.2f)), 2, 100);
  // Starts at 1 because the caller has already stored p0; the last step has t = 1 and lands on p3.
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float u = 1.0f - t;
    const float w0 = u * u * u, w1 = 3.0f * u * u * t, w2 = 3.0f * u * t * t, w3 = t * t * t;
    out.push_back(Point{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
                        w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
  }
}

}  // namespace

Transform Transform::rotation(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  // A quarter turn takes (1, 0) to (0, 1), which is downwards on the picture and so clockwise.
  return Transform{c, s, -s, c, 0, 0};
}

Transform Transform::operator*(const Transform& in) const {
  // The inner offset passes through the outer matrix before e and f are added: scaling by 2 times
  // a translation by 3 moves by 6.
  return Transform{a * in.a + c * in.b,     b * in.a + d * in.b,     a * in.c + c * in.d,
                   b * in.c + d * in.d,     a * in.e + c * in.f + e, b * in.e + d * in.f + f};
}

// Scaling by 2 and 8 gives 4. The absolute value keeps mirrored transforms positive, and a
// transform that flattens everything gives 0.
float Transform::lengthScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// Drawing without a moveTo starts a contour at (0, 0). A closed contour also stays current, so
// only moveTo begins another.
Path::Contour& Path::current() {
  if (contours_.empty()) {
    contours_.push_back(Contour{});
  }
  return contours_.back();
}

Path& Path::moveTo(Point p) {
  contours_.push_back(Contour{p, {}, false});
  return *this;
}

// The end point sits in p1 for a line, p2 for a quadratic and p3 for a cubic; readers must pick it
// by verb, as the unused points stay at zero.
Path& Path::lineTo(Point p) {
  current().segments.push_back(Segment{Verb::Line, p, {}, {}});
  return *this;
}

Path& Path::quadTo(Point control, Point end) {
  current().segments.push_back(Segment{Verb::Quad, control, end, {}});
  return *this;
}

Path& Path::cubicTo(Point control1, Point control2, Point end) {
  current().segments.push_back(Segment{Verb::Cubic, control1, control2, end});
  return *this;
}

Path& Path::close() {
  current().closed = true;
  return *this;
}

Path& Path::addRect(float x, float y, float width, float height) {
  return moveTo(x, y).lineTo(x + width, y).lineTo(x + width, y + height).lineTo(x, y + height).close();
}

Path& Path::addRoundRect(float x, float y, float width, float height, float radius) {
  const float r = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
  if (r <= 0.0f) {
    return addRect(x, y, width, height);
  }
  // Distance of the control points from the corner, not from the arc's end: a radius of 10 gives
  // about 4.48.
  const float k = r * (1.0f - kArcKappa);
  const float x1 = x + width, y1 = y + height;
  moveTo(x + r, y);
  lineTo(x1 - r, y);
  cubicTo({x1 - k, y}, {x1, y + k}, {x1, y + r});
  lineTo(x1, y1 - r);
  cubicTo({x1, y1 - k}, {x1 - k, y1}, {x1 - r, y1});
  lineTo(x + r, y1);
  cubicTo({x + k, y1}, {x, y1 - k}, {x, y1 - r});
  lineTo(x, y + r);
  cubicTo({x, y + k}, {x + k, y}, {x + r, y});
  return close();
}

Path& Path::addCircle(Point centre, float radius) { return addEllipse(centre, radius, radius); }

Path& Path::addEllipse(Point c, float rx, float ry) {
  const float kx = rx * kArcKappa, ky = ry * kArcKappa;
  moveTo(c.x + rx, c.y);
  cubicTo({c.x + rx, c.y + ky}, {c.x + kx, c.y + ry}, {c.x, c.y + ry});
  cubicTo({c.x - kx, c.y + ry}, {c.x - rx, c.y + ky}, {c.x - rx, c.y});
  cubicTo({c.x - rx, c.y - ky}, {c.x - kx, c.y - ry}, {c.x, c.y - ry});
  cubicTo({c.x + kx, c.y - ry}, {c.x + rx, c.y - ky}, {c.x + rx, c.y});
  return close();
}

Path& Path::addPolygon(const std::vector<Point>& points) {
  if (points.empty()) {
    return *this;
  }
  moveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) {
    lineTo(points[i]);
  }
  return close();
}

Path& Path::addStar(Point c, int points, float outerRadius, float innerRadius, float rotation) {
  assert(points >= 2);
  std::vector<Point> poly;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outerRadius : innerRadius;
    // The quarter turn back makes the first tip point up. Five points give ten vertices 36 degrees
    // apart, even ones tips and odd ones notches.
    const float t = rotation - kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
    poly.push_back(Point{c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  return addPolygon(poly);
}

Path& Path::append(const Path& other) {
  contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
  return *this;
}

// Moving the control points is enough, because an affine map of a Bezier curve is the curve of the
// mapped points. Unused points are mapped too, but flatten does not read them.
Path Path::transformed(const Transform& t) const {
  Path out = *this;
  for (Contour& contour : out.contours_) {
    contour.start = t.apply(contour.start);
    for (Segment& s : contour.segments) {
      s.p1 = t.apply(s.p1);
      s.p2 = t.apply(s.p2);
      s.p3 = t.apply(s.p3);
    }
  }
  return out;
}

std::vector<Path::Polyline> Path::flatten(const Transform& t) const {
  std::vector<Polyline> result;
  for (const Contour& contour : contours_) {
    Polyline line;
    line.closed = contour.closed;
    Point last = t.apply(contour.start);
    line.points.push_back(last);
    for (const Segment& s : contour.segments) {
      switch (s.verb) {
        case Verb::Line:
          last = t.apply(s.p1);
          line.points.push_back(last);
          break;
        case Verb::Quad: {
          const Point c = t.apply(s.p1), end = t.apply(s.p2);
          // A quadratic equals the cubic whose controls lie two thirds of the way from each end to
          // its control: for x of 0, 3 and 6 they are 2 and 4.
          flattenCubic(last, lerp(last, c, 2.0f / 3.0f), lerp(end, c, 2.0f / 3.0f), end, line.points);
          last = end;
          break;
        }
        case Verb::Cubic: {
          const Point end = t.apply(s.p3);
          flattenCubic(last, t.apply(s.p1), t.apply(s.p2), end, line.points);
          last = end;
          break;
        }
      }
    }
    // A closing point equal to the start adds nothing but a zero-length edge.
    if (line.points.size() > 1 && distance(line.points.front(), line.points.back()) < 1e-4f) {
      // Marking the line closed gives strokes a join here instead of two caps, even if close was
      // not called.
      line.points.pop_back();
      line.closed = true;
    }
    result.push_back(std::move(line));
  }
  return result;
}

Path Path::strokeOutline(float width, LineCap cap, const Transform& t) const {
  Path out;
  // Half the width after mapping; since the points are mapped before widening, the stroke stays
  // evenly thick under uneven scaling. A width of 4 scaled by 2 and 8 gives 8.
  const float h = width * t.lengthScale() * 0.5f;
  if (h <= 0.0f) {
    return out;
  }
  for (const Polyline& line : flatten(t)) {
    const std::vector<Point>& pts = line.points;
    if (pts.empty()) {
      continue;
    }
    // A lone point has no direction, so a round cap leaves a dot and a butt cap nothing.
    if (pts.size() == 1) {
      if (cap == LineCap::Round) {
        addDisc(out, pts[0], h);
      }
      continue;
    }
    // A closed line has one more segment, from the last point back to the first.
    const std::size_t segments = line.closed ? pts.size() : pts.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const Point p = pts[i];
      const Point q = pts[(i + 1) % pts.size()];
      const float len = distance(p, q);
      if (len < 1e-5f) {
        continue;
      }
      // The segment's normal, scaled to half the width. From (0, 0) to (10, 0) with h = 2 it is
      // (0, 2), and the quad spans y from -2 to 2.
      const Point n{-(q.y - p.y) / len * h, (q.x - p.x) / len * h};
      addOriented(out, {p + n, q + n, q - n, p - n});
    }
    // Gentle bends (most vertices of a flattened curve) get bevel wedges, which
    // stay within 0.1 pixel of a round join; sharper ones get a full disc.
    const float bevelLimit = std::sqrt(0.8f / h);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const bool end = !line.closed && (i == 0 || i + 1 == pts.size());
      if (end) {
        if (cap == LineCap::Round) {
          addDisc(out, pts[i], h);
        }
        continue;
      }
      const Point p = pts[i];
      const Point before = pts[(i + pts.size() - 1) % pts.size()];
      const Point after = pts[(i + 1) % pts.size()];
      const float l0 = distance(before, p), l1 = distance(p, after);
      // A neighbour on the same spot gives no usable direction, so a disc covers the joint
      // whatever the angle.
      if (l0 < 1e-5f || l1 < 1e-5f) {
        addDisc(out, p, h);
        continue;
      }
      const Point d0{(p.x - before.x) / l0, (p.y - before.y) / l0};
      const Point d1{(after.x - p.x) / l1, (after.y - p.y) / l1};
      // Cross and dot product give the signed turn from -pi to pi, with 0 for straight on.
      const float turn = std::atan2(d0.x * d1.y - d0.y * d1.x, d0.x * d1.x + d0.y * d1.y);
      // A bevel falls short of the round join by about h * turn * turn / 8, which reaches 0.1 at
      // the limit. For h = 5 that is 0.4 radians.
      if (std::fabs(turn) > bevelLimit) {
        addDisc(out, p, h);
        continue;
      }
      const Point n0{-d0.y * h, d0.x * h}, n1{-d1.y * h, d1.x * h};
      // Only the outer side of a bend has a gap; adding a wedge on both sides spares a test of the
      // turn's sign.
      addOriented(out, {p, p + n0, p + n1});
      addOriented(out, {p, p - n1, p - n0});
    }
  }
  return out;
}

}  // namespace canvas
