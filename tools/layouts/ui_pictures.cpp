/*
 * Draws two pictures in code and gives them the names they are saved under. drawPictures() passes
 * sizes and colours to the picture builders, which make an image, paint it through a canvas and
 * return it. pictureFile() adds the "lay_" prefix to a name, kitFile() does not.
 */
#include "ui_pictures.h"

#include <functional>

#include "canvas/canvas.h"

namespace layouts {
namespace {

using canvas::Canvas;
using canvas::Color;
using canvas::Image;
using canvas::Path;
using canvas::Point;

const Color kInk = Color::hex(0x2a1e3a);
const Color kRed = Color::hex(0xe5483e);
constexpr float kOutline = 3.0f;

// A heart around (0, 0) made of two curves mirrored in x, with its tip at y = 0.42 s. For s = 36
// the tip is at 15.12, within the 20 pixels the 40-pixel picture has on that side.
Path heartPath(float s) {
  Path p;
  p.moveTo(0, s * 0.42f)
      .cubicTo(Point{-s * 0.62f, 0}, Point{-s * 0.42f, -s * 0.55f}, Point{0, -s * 0.22f})
      .cubicTo(Point{s * 0.42f, -s * 0.55f}, Point{s * 0.62f, 0}, Point{0, s * 0.42f})
      .close();
  return p;
}

Image ribbonPicture(float w, float h, Color col) {
  // Leaves 4 pixels free on each side, so that the outline is not cut off.
  Image img(static_cast<int>(w) + 8, static_cast<int>(h) + 8);
  Canvas c(img);
  const float tail = h * 0.45f;
  for (float side : {0.0f, 1.0f}) {
    Path t;
    const float x0 = side == 0 ? 4 : 4 + w - tail * 1.4f;
    const float x1 = x0 + tail * 1.4f;
    if (side == 0) {
      t.addPolygon({{x0, 4 + h * 0.25f}, {x1, 4 + h * 0.25f}, {x1, 4 + h}, {x0, 4 + h}, {x0 + tail * 0.6f, 4 + h * 0.62f}});
    } else {
      t.addPolygon({{x0, 4 + h * 0.25f}, {x1, 4 + h * 0.25f}, {x1 - tail * 0.6f, 4 + h * 0.62f}, {x1, 4 + h}, {x0, 4 + h}});
    }
    c.fillAndOutline(t, canvas::darker(col, 0.3f), kInk, kOutline);
  }
  // Drawn after the tails to cover their inner ends: for h = 96 the left tail reaches x = 64.48
  // and the band starts at 47.2.
  Path band;
  band.addRoundRect(4 + tail, 4, w - 2 * tail, h * 0.8f, 10);
  c.shadedShape(band, canvas::tonesOf(col), kInk, kOutline, 5);
  return img;
}

Image iconPicture(float size, const std::function<void(Canvas&)>& draw) {
  Image img(static_cast<int>(size), static_cast<int>(size));
  Canvas c(img);
  c.translate(size / 2, size / 2);
  draw(c);
  return img;
}

}  // namespace

std::string pictureFile(const std::string& name) { return "css_pics/lay_" + name + ".png"; }

std::string kitFile(const std::string& stem) { return "css_pics/" + stem + ".png"; }

std::vector<std::pair<std::string, Image>> drawPictures() {
  std::vector<std::pair<std::string, Image>> out;
  out.emplace_back("ribbon", ribbonPicture(480, 96, kRed));
  out.emplace_back("heart_blank", iconPicture(40, [](Canvas& c) {
    c.shadedShape(heartPath(36), canvas::tonesOf(Color::hex(0x5a5468)), kInk, 2.5f, 3);
  }));
  return out;
}

}  // namespace layouts
