/*
 * Builds small paths around a given centre or origin and hands them to the canvas with the
 * characters' fixed inks and proportions, so callers choose little beyond place, size and colour.
 */
#include "style.h"

namespace art {

void shaded(Canvas& c, const Path& path, Color base, float band) {
  c.shadedShape(path, canvas::tonesOf(base), canvas::outlineFor(base), kOutline, band);
}

void flat(Canvas& c, const Path& path, Color fill, Color outline, float outlineWidth) {
  c.fillAndOutline(path, fill, outline, outlineWidth);
}

void eye(Canvas& c, Point centre, float r, Point look, Color iris) {
  c.fill(ellipse(centre, r, r * 1.3f), Color::hex(0xfbfbf4));
  const Point p{centre.x + look.x, centre.y + look.y};
  c.save();
  // The pupil is shifted by look, so the clip cuts off whatever would spill over the white; the
  // glint and rim come after restore() and are drawn whole.
  c.clipTo(ellipse(centre, r, r * 1.3f));
  c.fill(ellipse(p, r * 0.66f, r * 0.86f), iris);
  c.restore();
  c.fill(ellipse(Point{p.x - r * 0.22f, p.y - r * 0.32f}, r * 0.24f, r * 0.26f), Color::hex(0xffffff));
  c.stroke(ellipse(centre, r, r * 1.3f), 1.0f, canvas::mix(Color::hex(0x1c1a24), iris, 0.3f));
}

void closedEye(Canvas& c, Point centre, float r) {
  Path p;
  p.moveTo(centre.x - r, centre.y).quadTo(Point{centre.x, centre.y + r * 0.8f}, Point{centre.x + r, centre.y});
  c.stroke(p, 2.0f, Color::hex(0x1c1a24));
}

void crossEye(Canvas& c, Point centre, float r) {
  const Color ink = Color::hex(0x1c1a24);
  c.line(Point{centre.x - r, centre.y - r}, Point{centre.x + r, centre.y + r}, 2.2f, ink);
  c.line(Point{centre.x - r, centre.y + r}, Point{centre.x + r, centre.y - r}, 2.2f, ink);
}

void brow(Canvas& c, Point a, Point b, float width) { c.line(a, b, width, Color::hex(0x1c1a24)); }

Path limb(float length, float width) {
  Path p;
  // Half a width is added at both ends, so the round caps are centred on the joints: length 20 and
  // width 8 span y from -4 to 24.
  p.addRoundRect(-width / 2, -width / 2, width, length + width, width / 2);
  return p;
}

Path ellipse(Point centre, float rx, float ry) {
  Path p;
  p.addEllipse(centre, rx, ry);
  return p;
}

void shine(Canvas& c, Point centre, float rx, float ry, float opacity) {
  // save() does not store the opacity, so it is put back to full by hand below.
  c.setOpacity(opacity);
  c.fill(ellipse(centre, rx, ry), Color::hex(0xffffff));
  c.setOpacity(1.0f);
}

}  // namespace art
