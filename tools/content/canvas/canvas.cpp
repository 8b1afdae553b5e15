/*
 * Turns paths into antialiased pixels of an Image. A path is flattened to polylines in device
 * pixels, rasterize() measures how much of a pixel they cover, and paintCoverage() combines that
 * with the clip mask and the opacity and blends in the paint's colour. Strokes take the same route
 * once turned into outlines, while shaded shapes are composed on a temporary layer that
 * drawImage() copies over. Transform, clip, opacity and blend mode are state of the canvas, so
 * they must be set before the call they are meant for.
 */
#include "canvas/canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace canvas {
namespace {

// Sub-scanlines per pixel row; horizontal coverage is computed exactly.
constexpr int kSubRows = 16;

// Stored with a above b, whichever way the path ran; direction keeps the original sense for the
// winding count.
struct Edge {
  Point a;
  Point b;
  int direction;  // +1 going down, -1 going up
};

struct Crossing {
  float x;
  int direction;
};

std::vector<Edge> edgesOf(const std::vector<Path::Polyline>& lines) {
  std::vector<Edge> edges;
  for (const Path::Polyline& line : lines) {
    const std::vector<Point>& pts = line.points;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Point a = pts[i];
      // The index wraps round, so an open polyline is closed for filling.
      const Point b = pts[(i + 1) % pts.size()];
      // Horizontal edges never cross a sample line, and dropping them keeps rasterize() from
      // dividing by a zero height.
      if (a.y == b.y) {
        continue;
      }
      edges.push_back(a.y < b.y ? Edge{a, b, 1} : Edge{b, a, -1});
    }
  }
  return edges;
}

// Expects the stops in ascending order of offset. Outside their range the nearest end colour
// holds, and no stops at all give full transparency.
Color gradientColor(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) {
    return Color(0, 0, 0, 0);
  }
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= stops.front().offset) {
    return stops.front().color;
  }
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].offset) {
      const float span = stops[i].offset - stops[i - 1].offset;
      // Position between the two neighbouring stops: with stops at 0, 0.5 and 1, t = 0.75 lies
      // halfway between the last two, so u = 0.5.
      const float u = span > 0.0f ? (t - stops[i - 1].offset) / span : 1.0f;
      return mix(stops[i - 1].color, stops[i].color, u);
    }
  }
  return stops.back().color;
}

IntRect boundsOf(const std::vector<Path::Polyline>& lines) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Path::Polyline& line : lines) {
    for (const Point& p : line.points) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  // Without a single point the limits are still crossed over; the default rectangle tells callers
  // there is nothing to draw.
  if (x1 < x0) {
    return IntRect{};
  }
  const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  // One spare column and row are added past the rounded-up edge: x from 2.3 to 5.0 gives columns 2
  // to 5.
  return IntRect{ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0 + 1, static_cast<int>(std::ceil(y1)) - iy0 + 1};
}

}  // namespace

Paint Paint::linear(Point from, Point to, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Kind::Linear;
  p.from = from;
  p.to = to;
  p.stops = std::move(stops);
  return p;
}

Paint Paint::linear(Point from, Point to, Color a, Color b) { return linear(from, to, {{0.0f, a}, {1.0f, b}}); }

Paint Paint::radial(Point centre, float radius, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Kind::Radial;
  // The centre is kept in from, so toDevice() maps it just like the start of a linear gradient.
  p.from = centre;
  p.radius = radius;
  p.stops = std::move(stops);
  return p;
}

Paint Paint::radial(Point centre, float radius, Color inner, Color outer) {
  return radial(centre, radius, {{0.0f, inner}, {1.0f, outer}});
}

// Drawing goes straight into target, so it must outlive the canvas.
Canvas::Canvas(Image& target) : target_(target) {}

// Opacity and blend mode are not stored; a caller that changes them has to set them back itself.
void Canvas::save() { saved_.push_back(State{transform_, clip_, clipped_}); }

// An unmatched call stops at the assert in debug builds and changes nothing where asserts are
// disabled.
void Canvas::restore() {
  assert(!saved_.empty());
  if (saved_.empty()) {
    return;
  }
  transform_ = saved_.back().transform;
  clip_ = std::move(saved_.back().clip);
  clipped_ = saved_.back().clipped;
  saved_.pop_back();
}

// The new step is multiplied on the right, so it acts in the current local axes: after scale(2,
// 2), translate(3, 0) moves by 6 pixels.
void Canvas::translate(float dx, float dy) { transform_ = transform_ * Transform::translation(dx, dy); }
void Canvas::scale(float sx, float sy) { transform_ = transform_ * Transform::scaling(sx, sy); }
void Canvas::rotate(float radians) { transform_ = transform_ * Transform::rotation(radians); }
void Canvas::concat(const Transform& t) { transform_ = transform_ * t; }

// Returns one coverage value from 0 to 1 per pixel of bounds, row by row. bounds is set to the
// shape's box cut to the target, so callers can index the image with it; when it is empty, so is
// the result.
std::vector<float> Canvas::rasterize(const std::vector<Path::Polyline>& lines, FillRule rule, IntRect& bounds) const {
  IntRect box = boundsOf(lines);
  const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
  const int x1 = std::min(box.x + box.width, target_.width());
  const int y1 = std::min(box.y + box.height, target_.height());
  bounds = IntRect{x0, y0, x1 - x0, y1 - y0};
  if (bounds.empty()) {
    return {};
  }
  const std::vector<Edge> edges = edgesOf(lines);
  std::vector<float> coverage(static_cast<std::size_t>(bounds.width) * static_cast<std::size_t>(bounds.height), 0.0f);
  // Holds changes of coverage rather than coverage: a weight is added where fully covered pixels
  // begin and taken off where they end. The end may equal bounds.width, so it needs more entries
  // than the row has pixels.
  std::vector<float> run(static_cast<std::size_t>(bounds.width) + 2, 0.0f);
  std::vector<const Edge*> rowEdges;
  std::vector<Crossing> crossings;
  const float weight = 1.0f / static_cast<float>(kSubRows);

  for (int py = y0; py < y1; ++py) {
    rowEdges.clear();
    for (const Edge& e : edges) {
      if (e.b.y > static_cast<float>(py) && e.a.y < static_cast<float>(py + 1)) {
        rowEdges.push_back(&e);
      }
    }
    if (rowEdges.empty()) {
      continue;
    }
    float* row = &coverage[static_cast<std::size_t>(py - y0) * static_cast<std::size_t>(bounds.width)];
    std::fill(run.begin(), run.end(), 0.0f);
    for (int s = 0; s < kSubRows; ++s) {
      // Samples lie in the middle of the sub-rows, the first at 1/32 of a pixel.
      const float sy = static_cast<float>(py) + (static_cast<float>(s) + 0.5f) * weight;
      crossings.clear();
      for (const Edge* e : rowEdges) {
        // The lower end is excluded, so a vertex where one edge ends and the next begins counts
        // once, not twice.
        if (sy >= e->a.y && sy < e->b.y) {
          const float x = e->a.x + (sy - e->a.y) * (e->b.x - e->a.x) / (e->b.y - e->a.y);
          crossings.push_back(Crossing{x, e->direction});
        }
      }
      std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) {
        return l.x < r.x || (l.x == r.x && l.direction < r.direction);
      });
      int winding = 0;
      float spanStart = 0.0f;
      for (const Crossing& c : crossings) {
        // The low bit also works for negative windings, as -1 & 1 is 1, so even-odd does not
        // depend on the path's direction.
        const bool wasInside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        winding += c.direction;
        const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        if (!wasInside && inside) {
          spanStart = c.x;
        } else if (wasInside && !inside) {
          // Add the span [spanStart, c.x) with exact partial coverage at both ends.
          const float xa = std::clamp(spanStart - static_cast<float>(x0), 0.0f, static_cast<float>(bounds.width));
          const float xb = std::clamp(c.x - static_cast<float>(x0), 0.0f, static_cast<float>(bounds.width));
          // Nothing is left of a span that lies wholly outside the bounds or has no width.
          if (xb <= xa) {
            continue;
          }
          const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
          // Both ends fall in one pixel, so the span's own width is its share.
          if (ia == ib) {
            row[ia] += (xb - xa) * weight;
            continue;
          }
          // A span from 1.25 to 4.5 gives 0.75 to pixel 1 and 0.5 to pixel 4, each times the
          // weight, while run switches the weight on at 2 and off at 4. The cost does not grow
          // with the span's length.
          row[ia] += (static_cast<float>(ia + 1) - xa) * weight;
          run[static_cast<std::size_t>(ia + 1)] += weight;
          run[static_cast<std::size_t>(ib)] -= weight;
          // A span that reaches the right border has no partial pixel there, and row[ib] would
          // belong to the next row or lie past the buffer.
          if (ib < bounds.width) {
            row[ib] += (xb - static_cast<float>(ib)) * weight;
          }
        }
      }
    }
    float level = 0.0f;
    for (int x = 0; x < bounds.width; ++x) {
      // The running sum turns the changes into the coverage of the fully covered pixels, to which
      // the partial ends are added.
      level += run[static_cast<std::size_t>(x)];
      row[x] = std::min(1.0f, row[x] + level);
    }
  }
  return coverage;
}

// Paints are given in the caller's coordinates, so gradients move and scale with the shape. The
// radius takes a single scale factor, so a radial gradient stays circular even when the two axes
// are scaled differently.
Paint Canvas::toDevice(const Paint& paint) const {
  Paint p = paint;
  p.from = transform_.apply(paint.from);
  p.to = transform_.apply(paint.to);
  p.radius = paint.radius * transform_.lengthScale();
  return p;
}

Color Canvas::colorAt(const Paint& p, float x, float y) const {
  switch (p.kind) {
    case Paint::Kind::Solid:
      return p.color;
    case Paint::Kind::Linear: {
      const float dx = p.to.x - p.from.x, dy = p.to.y - p.from.y;
      const float len2 = dx * dx + dy * dy;
      // Projects the pixel onto the gradient's axis: from (0, 0) to (10, 0), x = 2.5 gives 0.25 at
      // any y. When both points coincide, t is 0 and the first colour is used.
      const float t = len2 > 0.0f ? ((x - p.from.x) * dx + (y - p.from.y) * dy) / len2 : 0.0f;
      return gradientColor(p.stops, t);
    }
    case Paint::Kind::Radial: {
      const float d = std::hypot(x - p.from.x, y - p.from.y);
      // With no radius the whole plane counts as outside and takes the last colour.
      return gradientColor(p.stops, p.radius > 0.0f ? d / p.radius : 1.0f);
    }
  }
  return p.color;
}

void Canvas::paintCoverage(const std::vector<float>& coverage, const IntRect& b, const Paint& paint) {
  if (b.empty()) {
    return;
  }
  const Paint devicePaint = toDevice(paint);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      float c = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)];
      const int px = b.x + x, py = b.y + y;
      if (clipped_) {
        // The mask covers the whole target, so it is indexed by image pixel, unlike coverage,
        // which starts at the corner of b.
        c *= clip_[static_cast<std::size_t>(py) * static_cast<std::size_t>(target_.width()) + static_cast<std::size_t>(px)];
      }
      if (c <= 0.0f) {
        continue;
      }
      const Color color = colorAt(devicePaint, static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
      target_.blend(px, py, color, c * opacity_, mode_);
    }
  }
}

// Narrows the current clip and never widens it; only restore() or clearClip() opens it again. The
// mask is as large as the target, and a path that misses the target leaves it all zero, so nothing
// more is drawn.
void Canvas::clipTo(const Path& path, FillRule rule) {
  IntRect b;
  const std::vector<float> coverage = rasterize(path.flatten(transform_), rule, b);
  const std::size_t w = static_cast<std::size_t>(target_.width());
  std::vector<float> next(w * static_cast<std::size_t>(target_.height()), 0.0f);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(b.y + y) * w + static_cast<std::size_t>(b.x + x);
      const float c = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)];
      // Soft edges multiply: two half-covered pixels leave 0.25.
      next[i] = clipped_ ? c * clip_[i] : c;
    }
  }
  clip_ = std::move(next);
  clipped_ = true;
}

void Canvas::clearClip() {
  clip_.clear();
  clipped_ = false;
}

void Canvas::fill(const Path& path, const Paint& paint, FillRule rule) {
  IntRect b;
  const std::vector<float> coverage = rasterize(path.flatten(transform_), rule, b);
  paintCoverage(coverage, b, paint);
}

void Canvas::stroke(const Path& path, float width, const Paint& paint, LineCap cap) {
  // The outline already includes the transform, so it is flattened without one; applying it again
  // would move and scale the stroke twice.
  const Path outline = path.strokeOutline(width, cap, transform_);
  IntRect b;
  // Non-zero winding keeps overlapping pieces of the outline from cutting holes in each other.
  const std::vector<float> coverage = rasterize(outline.flatten(), FillRule::NonZero, b);
  paintCoverage(coverage, b, paint);
}

void Canvas::fillAndOutline(const Path& path, const Paint& fillPaint, Color outline, float outlineWidth) {
  // The stroke straddles the path, so it has to come second or the fill would hide its inner half.
  fill(path, fillPaint);
  if (outlineWidth > 0.0f) {
    stroke(path, outlineWidth, outline);
  }
}

// Leaves a dark band at the lower right and a light one at the upper left. Both come from shifting
// the path in its own coordinates, so the bands scale and turn with the transform.
void Canvas::shadedShape(const Path& path, const Tones& tones, Color outline, float outlineWidth, float band) {
  const IntRect box = boundsOf(path.flatten(transform_));
  if (box.empty()) {
    return;
  }
  // Tones are composed on a layer of the shape's size, so that the shadow and
  // light bands cut only this shape and not what lies under it.
  const int pad = 2;
  // The padding leaves room for soft edges. With box.x = 10, device column 10 lands on layer
  // column 2, and the layer is later placed at 8.
  Image layer(box.width + 2 * pad, box.height + 2 * pad);
  const Transform toLayer =
      Transform::translation(static_cast<float>(pad - box.x), static_cast<float>(pad - box.y)) * transform_;
  {
    Canvas c(layer);
    c.setTransform(toLayer);
    c.fill(path, tones.dark);
    c.setBlendMode(BlendMode::Atop);
    // Atop paints only where the dark shape already is, so the part the shifted copy misses stays
    // dark.
    c.fill(path.transformed(Transform::translation(-band, -band)), tones.base);
  }
  Image light(layer.width(), layer.height());
  {
    Canvas c(light);
    c.setTransform(toLayer);
    c.fill(path, tones.light);
    c.setBlendMode(BlendMode::Erase);
    // Erasing a copy shifted the other way leaves a light crescent; with band 3 the shift is 2.4,
    // a little thinner than the shadow.
    c.fill(path.transformed(Transform::translation(band * 0.8f, band * 0.8f)), Color(0, 0, 0));
  }
  layer.draw(light, 0, 0, 1.0f, BlendMode::Atop);
  const Transform saved = transform_;
  // The layer is already in device pixels, so the transform is reset while it is placed. This
  // canvas's clip, opacity and blend mode take effect in this step.
  transform_ = Transform{};
  drawImage(layer, static_cast<float>(box.x - pad), static_cast<float>(box.y - pad));
  transform_ = saved;
  if (outlineWidth > 0.0f) {
    stroke(path, outlineWidth, outline);
  }
}

// Fades from light at the top to the base tone at the bottom, with a dark band along the lower
// edge. The band is shifted in device space, so here it is measured in pixels and always lies at
// the bottom, however the shape is turned.
void Canvas::shadedShapeVertical(const Path& path, const Tones& tones, Color outline, float outlineWidth, float band) {
  const IntRect box = boundsOf(path.flatten(transform_));
  if (box.empty()) {
    return;
  }
  const int pad = 2;
  Image layer(box.width + 2 * pad, box.height + 2 * pad);
  {
    // Worked in device space so that the gradient spans the shape's height on the picture.
    const Path device = path.transformed(transform_);
    Canvas c(layer);
    c.setTransform(Transform::translation(static_cast<float>(pad - box.x), static_cast<float>(pad - box.y)));
    c.fill(device, tones.dark);
    c.setBlendMode(BlendMode::Atop);
    c.fill(device.transformed(Transform::translation(0.0f, -band)),
           Paint::linear(Point{0.0f, static_cast<float>(box.y)}, Point{0.0f, static_cast<float>(box.y + box.height)},
                         tones.light, tones.base));
  }
  const Transform saved = transform_;
  transform_ = Transform{};
  drawImage(layer, static_cast<float>(box.x - pad), static_cast<float>(box.y - pad));
  transform_ = saved;
  if (outlineWidth > 0.0f) {
    stroke(path, outlineWidth, outline);
  }
}

void Canvas::fillRect(float x, float y, float width, float height, const Paint& paint) {
  fill(Path().addRect(x, y, width, height), paint);
}

void Canvas::fillCircle(Point centre, float radius, const Paint& paint) {
  fill(Path().addCircle(centre, radius), paint);
}

void Canvas::line(Point a, Point b, float width, const Paint& paint, LineCap cap) {
  stroke(Path().moveTo(a).lineTo(b), width, paint, cap);
}

// Only the position goes through the transform and is rounded to a whole pixel; the image itself
// is not scaled or rotated. Pixels that fall outside the target are skipped.
void Canvas::drawImage(const Image& src, float x, float y, float opacity) {
  const Point at = transform_.apply(Point{x, y});
  const int ox = static_cast<int>(std::lround(at.x)), oy = static_cast<int>(std::lround(at.y));
  for (int sy = 0; sy < src.height(); ++sy) {
    const int py = oy + sy;
    if (py < 0 || py >= target_.height()) {
      continue;
    }
    for (int sx = 0; sx < src.width(); ++sx) {
      const int px = ox + sx;
      if (px < 0 || px >= target_.width()) {
        continue;
      }
      const Color c = src.at(sx, sy);
      if (c.a == 0) {
        continue;
      }
      float k = opacity * opacity_;
      if (clipped_) {
        k *= clip_[static_cast<std::size_t>(py) * static_cast<std::size_t>(target_.width()) + static_cast<std::size_t>(px)];
      }
      target_.blend(px, py, c, k, mode_);
    }
  }
}

}  // namespace canvas
