// The drawing surface: anti-aliased filling and stroking of paths onto an
// Image, with solid colours or gradients, a transform stack, an optional clip
// and the shading helpers that give every generated picture the same look
// (dark outline, three tones).
#pragma once

#include <vector>

#include "canvas/color.h"
#include "canvas/image.h"
#include "canvas/path.h"

namespace canvas {

struct GradientStop {
  float offset;  ///< 0..1 along the gradient
  Color color;
};

/// What a fill paints with: one colour, a linear gradient from `from` to `to`,
/// or a radial gradient around `from` with radius `radius`. Gradient geometry
/// is in the same coordinates as the path and goes through the same transform.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color color;
  Point from;
  Point to;
  float radius = 0.0f;
  std::vector<GradientStop> stops;

  Paint() = default;
  Paint(Color c) : color(c) {}  // NOLINT: a colour is the common paint
  static Paint linear(Point from, Point to, std::vector<GradientStop> stops);
  static Paint linear(Point from, Point to, Color a, Color b);
  static Paint radial(Point centre, float radius, std::vector<GradientStop> stops);
  static Paint radial(Point centre, float radius, Color inner, Color outer);
};

enum class FillRule { NonZero, EvenOdd };

class Canvas {
 public:
  /// Draws onto target, which must outlive the canvas.
  explicit Canvas(Image& target);

  Image& image() { return target_; }
  int width() const { return target_.width(); }
  int height() const { return target_.height(); }

  // Transform stack. Lengths (stroke widths, radii) scale with it.
  void save();
  void restore();
  void translate(float dx, float dy);
  void scale(float sx, float sy);
  /// Clockwise on the picture, in radians.
  void rotate(float radians);
  void concat(const Transform& t);
  const Transform& transform() const { return transform_; }
  void setTransform(const Transform& t) { transform_ = t; }

  /// Restricts drawing to the inside of path (under the current transform) until
  /// clearClip or restore. A new clip is intersected with the current one.
  void clipTo(const Path& path, FillRule rule = FillRule::NonZero);
  void clearClip();

  void setBlendMode(BlendMode mode) { mode_ = mode; }
  BlendMode blendMode() const { return mode_; }
  /// Multiplies the alpha of everything drawn, 0..1.
  void setOpacity(float opacity) { opacity_ = opacity; }

  void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
  /// A line of the given width along the path (round joins).
  void stroke(const Path& path, float width, const Paint& paint, LineCap cap = LineCap::Round);
  /// Fills the path, then draws its outline centred on the edge.
  void fillAndOutline(const Path& path, const Paint& fillPaint, Color outline, float outlineWidth);

  /// The house style for a solid shape: light, body and shadow tones inside the
  /// shape (the light side up-left, the shadow down-right, each band `band`
  /// pixels deep before the transform), then a dark outline of outlineWidth.
  /// outlineWidth 0 draws no outline.
  void shadedShape(const Path& path, const Tones& tones, Color outline, float outlineWidth, float band = 3.0f);
  /// Like shadedShape with the body a vertical gradient from light to base and the
  /// shadow band at the bottom only; for large shapes such as ground and hills.
  void shadedShapeVertical(const Path& path, const Tones& tones, Color outline, float outlineWidth, float band);

  void fillRect(float x, float y, float width, float height, const Paint& paint);
  void fillCircle(Point centre, float radius, const Paint& paint);
  void line(Point a, Point b, float width, const Paint& paint, LineCap cap = LineCap::Round);

  /// Draws a picture with its top-left corner at (x, y) in the current transform's
  /// space; only translations are honoured (the picture is not resampled).
  void drawImage(const Image& src, float x, float y, float opacity = 1.0f);

 private:
  struct State {
    Transform transform;
    std::vector<float> clip;
    bool clipped;
  };
  // Coverage (0..1 per pixel) of device-space polylines.
  std::vector<float> rasterize(const std::vector<Path::Polyline>& lines, FillRule rule, IntRect& bounds) const;
  void paintCoverage(const std::vector<float>& coverage, const IntRect& bounds, const Paint& paint);
  Color colorAt(const Paint& devicePaint, float x, float y) const;
  Paint toDevice(const Paint& paint) const;

  Image& target_;
  Transform transform_;
  std::vector<float> clip_;  // one value per target pixel while clipped_
  bool clipped_ = false;
  BlendMode mode_ = BlendMode::Over;
  float opacity_ = 1.0f;
  std::vector<State> saved_;
};

}  // namespace canvas
