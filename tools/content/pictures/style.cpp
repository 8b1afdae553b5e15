/*
 * Holds the five theme palettes and builds the shapes and effects that the sprite and tile code
 * shares. The drawing helpers paint straight onto the caller's canvas, while the path helpers only
 * return geometry, which the caller fills or strokes in its own colours. Nothing here changes
 * after start-up, so calls do not depend on one another.
 */
#include "style.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// clang-format off
const ThemePalette kThemes[5] = {
  {"meadow", Color::hex(0x6fc3f7), Color::hex(0xd8f1ff), Color::hex(0xa9d8ef), Color::hex(0x8cc7a8),
   Color::hex(0x5fb54a), Color::hex(0x3f9a3c), Color::hex(0x62c43c), Color::hex(0xb0713a),
   Color::hex(0x8a5229), Color::hex(0x6a4a3a)},
  {"desert", Color::hex(0xf7b267), Color::hex(0xfff0c9), Color::hex(0xf3c98b), Color::hex(0xe6aa6a),
   Color::hex(0xe09a52), Color::hex(0xc47a3a), Color::hex(0xf6d27a), Color::hex(0xd9924a),
   Color::hex(0xb06a30), Color::hex(0x8a5a3a)},
  {"snow", Color::hex(0x7fa8e8), Color::hex(0xe6f1ff), Color::hex(0xc4d6f2), Color::hex(0xa6bfe6),
   Color::hex(0x3d7a6a), Color::hex(0x2f5f56), Color::hex(0xf4f9ff), Color::hex(0x6f8fbf),
   Color::hex(0x4f6f9f), Color::hex(0x4a5a7a)},
  {"cave", Color::hex(0x1d1830), Color::hex(0x3b3158), Color::hex(0x2c2546), Color::hex(0x3a3057),
   Color::hex(0x4e4470), Color::hex(0x3f365c), Color::hex(0x8f86a6), Color::hex(0x5d5570),
   Color::hex(0x443d56), Color::hex(0x2e2840)},
  {"castle", Color::hex(0x2f2a5a), Color::hex(0xc0708a), Color::hex(0x5a4a80), Color::hex(0x4a3c6c),
   Color::hex(0x5c5878), Color::hex(0x45425e), Color::hex(0xa8a8b8), Color::hex(0x7c7890),
   Color::hex(0x5e5a72), Color::hex(0x3c3850)},
};
// clang-format on

}  // namespace

// Wraps a number outside 1 to 5 round the table. The second + 5 and % 5 lift a negative remainder:
// 0 gives -1, then 4, which is castle, and 6 gives 0, meadow.
const ThemePalette& theme(int number) {
  const int index = ((number - 1) % 5 + 5) % 5;
  return kThemes[index];
}

// The last two arguments change places on the way: shadedShape takes the outline before the band.
void shaded(Canvas& c, const Path& path, Color base, float band, float outline) {
  c.shadedShape(path, canvas::tonesOf(base), kInk, outline, band);
}

// Moves the origin to the centre first, so that the ellipse turns about its own middle. `alpha`
// must lie in 0 to 1 to fit the byte; 0.75 becomes 191.
void gloss(Canvas& c, Point centre, float rx, float ry, float angle, float alpha) {
  c.save();
  c.translate(centre.x, centre.y);
  c.rotate(angle);
  const Color white(255, 255, 255, static_cast<std::uint8_t>(alpha * 255.0f));
  // The fade follows the longer radius. With rx 10 and ry 4 the short side ends at 0.4 of the
  // gradient, still at full strength, so only the long ends turn soft.
  c.fill(Path().addEllipse(Point{0, 0}, rx, ry),
         Paint::radial(Point{0, 0}, std::max(rx, ry), {{0.0f, white}, {0.6f, white}, {1.0f, Color(255, 255, 255, 0)}}));
  c.restore();
}

void sparkle(Canvas& c, Point p, float r, Color color) {
  const float w = r * 0.22f;
  Path star;
  // Control points close to the centre pinch the sides into thin points: for r = 10 they sit 0.88
  // pixels off each axis.
  star.moveTo(p.x, p.y - r)
      .quadTo(Point{p.x + w * 0.4f, p.y - w * 0.4f}, Point{p.x + r, p.y})
      .quadTo(Point{p.x + w * 0.4f, p.y + w * 0.4f}, Point{p.x, p.y + r})
      .quadTo(Point{p.x - w * 0.4f, p.y + w * 0.4f}, Point{p.x - r, p.y})
      .quadTo(Point{p.x - w * 0.4f, p.y - w * 0.4f}, Point{p.x, p.y - r})
      .close();
  c.fill(Path().addCircle(p, r * 0.55f),
         Paint::radial(p, r * 0.55f, canvas::withAlpha(color, 150), canvas::withAlpha(color, 0)));
  c.fill(star, color);
}

// Works in units of -1 to 1 scaled to half the width and height. The lobes peak near -0.89, since
// the curves do not reach their control points, so a heart with h = 20 spans about -8.9 to 10
// around cy.
Path heartPath(float cx, float cy, float w, float h) {
  const float sx = w * 0.5f, sy = h * 0.5f;
  auto p = [&](float x, float y) { return Point{cx + x * sx, cy + y * sy}; };
  Path path;
  path.moveTo(p(0.0f, -0.55f))
      .cubicTo(p(0.18f, -1.02f), p(1.0f, -1.05f), p(1.0f, -0.38f))
      .cubicTo(p(1.0f, 0.12f), p(0.42f, 0.52f), p(0.0f, 1.0f))
      .cubicTo(p(-0.42f, 0.52f), p(-1.0f, 0.12f), p(-1.0f, -0.38f))
      .cubicTo(p(-1.0f, -1.05f), p(-0.18f, -1.02f), p(0.0f, -0.55f))
      .close();
  return path;
}

// The head takes 0.62 of the width from the length: 24 by 14 starts it at x = 3.32. A length below
// that share would fold the shaft back on itself.
Path arrowPath(float length, float width, float shaftWidth) {
  const float half = length * 0.5f, head = width * 0.62f;
  return Path().addPolygon({{-half, -shaftWidth * 0.5f},
                            {half - head, -shaftWidth * 0.5f},
                            {half - head, -width * 0.5f},
                            {half, 0.0f},
                            {half - head, width * 0.5f},
                            {half - head, shaftWidth * 0.5f},
                            {-half, shaftWidth * 0.5f}});
}

}  // namespace pictures
