// The pipe plant: a snapping bulb on a vine that rises out of a pipe. About
// 80 points wide and under 104 tall, so that it hides completely when the
// game lowers it by 104 into the pipe. Its jaws open to the left.
#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

const Color kStem = Color::hex(0x3fa34d);
const Color kLeaf = Color::hex(0x5cc45a);
const Color kHead = Color::hex(0x8ccf4a);
const Color kSpot = Color::hex(0xffe04a);
const Color kMouth = Color::hex(0xc8386a);
constexpr float kHeadY = 58.0f;  // the jaws' hinge height
constexpr float kHinge = 20.0f;  // hinge, right of the stem

void drawStem(Canvas& c) {
  Path p;
  p.moveTo(-5, 0).quadTo(Point{-8, -30}, Point{-4, -60}).lineTo(4, -60).quadTo(Point{0, -30}, Point{5, 0}).close();
  art::shaded(c, p, kStem, 2);
}

void drawLeaf(Canvas& c, Color tint) {
  // Rooted at the origin, pointing right.
  Path p;
  p.moveTo(0, 0).cubicTo(Point{8, -14}, Point{26, -14}, Point{34, -4}).cubicTo(Point{24, 4}, Point{8, 6}, Point{0, 0}).close();
  art::shaded(c, p, tint, 2);
  c.line(Point{2, -1}, Point{28, -5}, 1.2f, canvas::darker(tint, 0.35f));
}

void drawUpperJaw(Canvas& c) {
  // Hinge at the origin; the jaw reaches left.
  Path p;
  p.moveTo(4, 0).cubicTo(Point{6, -34}, Point{-46, -36}, Point{-48, 0}).close();
  c.fill([] { Path m; m.moveTo(2, 0).lineTo(-46, 0).lineTo(-44, 6).lineTo(0, 6).close(); return m; }(), kMouth);
  art::shaded(c, p, kHead, 4);
  // A fringe of bristles along the jaw's back, and a pink throat band.
  for (int i = 0; i < 6; ++i) {
    const float u = static_cast<float>(i) / 5.0f;
    const Point base{-44 + 44 * u, -26 * (1 - (2 * u - 1) * (2 * u - 1)) - 2};
    Path bristle;
    bristle.addPolygon({{base.x - 2.5f, base.y + 2}, {base.x + 2.5f, base.y + 2}, {base.x, base.y - 7}});
    art::flat(c, bristle, kSpot, canvas::outlineFor(kHead), 1.2f);
  }
  c.fill(art::ellipse(Point{-22, -9}, 14, 4), canvas::lighter(kHead, 0.35f));
  for (float x = -42; x <= -4; x += 8) {
    Path t;
    t.addPolygon({{x - 3, 0}, {x + 3, 0}, {x, 5}});
    art::flat(c, t, Color::hex(0xffffff), Color::hex(0x3a1018), 1.0f);
  }
  art::eye(c, Point{-26, -22}, 3.6f, Point{-1.2f, 0.6f});
}

void drawLowerJaw(Canvas& c) {
  Path p;
  p.moveTo(4, 0).cubicTo(Point{4, 20}, Point{-40, 20}, Point{-44, 0}).close();
  art::shaded(c, p, canvas::darker(kHead, 0.1f), 3);
  for (float x = -38; x <= -6; x += 8) {
    Path t;
    t.addPolygon({{x - 3, 0}, {x + 3, 0}, {x, -5}});
    art::flat(c, t, Color::hex(0xffffff), Color::hex(0x3a1018), 1.0f);
  }
}

}  // namespace

Built makeSewer() {
  PartSet parts("sewer");
  parts.add("stem", drawStem);
  parts.add("leaf", [](Canvas& c) { drawLeaf(c, kLeaf); });
  parts.add("leaf_back", [](Canvas& c) { drawLeaf(c, canvas::darker(kLeaf, 0.2f)); });
  parts.add("jaw_top", drawUpperJaw);
  parts.add("jaw_bottom", drawLowerJaw);
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "sewer";
  addPartBone(a, b.parts, "stem", "", 0, 0, 2, "stem");
  addPartBone(a, b.parts, "leaf_l", "stem", -2, 22, 1, "leaf_back").scaleX = -1;
  addPartBone(a, b.parts, "leaf_r", "stem", 2, 30, 3, "leaf");
  addJoint(a, "head", "stem", 0, kHeadY);
  addPartBone(a, b.parts, "jaw_bottom", "head", kHinge, 0, 4, "jaw_bottom");
  addPartBone(a, b.parts, "jaw_top", "head", kHinge, 0, 5, "jaw_top");
  addBox(a, "c1", -30, kHeadY - 12, 56, 40);
  addBox(a, "c2", -7, 0, 14, kHeadY - 12);

  // Played at speed 1: two snaps a second and a half.
  Animation& run = a.addAnimation("run", 90, true, 0);
  const int snaps[2] = {0, 45};
  for (int s : snaps) {
    run.key("jaw_top", s).rot(0).eased(Ease::Out);
    run.key("jaw_top", s + 16).rot(-28).eased(Ease::In);
    run.key("jaw_top", s + 22).rot(2).eased(Ease::Out);
    run.key("jaw_top", s + 26).rot(0);
    run.key("jaw_bottom", s).rot(0).eased(Ease::Out);
    run.key("jaw_bottom", s + 16).rot(22).eased(Ease::In);
    run.key("jaw_bottom", s + 22).rot(-2).eased(Ease::Out);
    run.key("jaw_bottom", s + 26).rot(0);
  }
  run.key("jaw_top", 90).rot(0);
  run.key("jaw_bottom", 90).rot(0);
  run.key("stem", 0).rot(-4).eased(Ease::InOut);
  run.key("stem", 45).rot(4).eased(Ease::InOut);
  run.key("stem", 90).rot(-4);
  run.key("leaf_l", 0).rot(-10).eased(Ease::InOut);
  run.key("leaf_l", 30).rot(12).eased(Ease::InOut);
  run.key("leaf_l", 60).rot(-6).eased(Ease::InOut);
  run.key("leaf_l", 90).rot(-10);
  run.key("leaf_r", 0).rot(8).eased(Ease::InOut);
  run.key("leaf_r", 40).rot(-14).eased(Ease::InOut);
  run.key("leaf_r", 90).rot(8);
  return b;
}

}  // namespace rig
