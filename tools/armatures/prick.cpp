// The spiny walker: a long, low hedgehog-like beast with a row of white
// spines on its back. 120 x 56 points, faces left, four stubby legs.
#include <cmath>

#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

const Color kFur = Color::hex(0x7b5a44);
const Color kSpine = Color::hex(0xf2efe6);
const Color kSnout = Color::hex(0xe7b48c);
const Color kFeet = Color::hex(0x3e2a20);
constexpr float kBodyY = 9.0f;
constexpr float kFootY = 10.0f;

void drawBody(Canvas& c) {
  Path p;
  // Spans y -30 to 1 around the pivot, y down; with the bone at kBodyY that is 8 to 39 in the
  // armature, y up.
  p.addRoundRect(-52, -30, 104, 31, 15);
  art::shaded(c, p, kFur, 4);
  c.save();
  // The light belly is centred at y 4, below the body's lower edge at 1, so without the clip it
  // would spill out. The outline follows after restore, so the belly doesn't cover it.
  c.clipTo(p);
  c.fill(art::ellipse(Point{-8, 4}, 40, 10), canvas::lighter(kFur, 0.3f));
  c.restore();
  c.stroke(p, art::kOutline, canvas::outlineFor(kFur));
}

void drawSpines(Canvas& c) {
  const int count = 7;
  // Runs from right to left so that each spine overlaps the one behind it; bases are 16 wide but
  // 14 apart. The sine varies the height, about 23.9 at i = 2 and 16.1 at i = 5, and the tip at x
  // + 2 leans towards the tail.
  for (int i = count - 1; i >= 0; --i) {
    const float x = -42.0f + 14.0f * static_cast<float>(i);
    const float h = 20.0f + 4.0f * std::sin(static_cast<float>(i) * 0.9f);
    Path s;
    s.addPolygon({{x - 8, 4}, {x + 8, 4}, {x + 5, -h * 0.6f}, {x + 2, -h}, {x - 1, -h * 0.7f}});
    c.shadedShape(s, canvas::Tones{Color::hex(0xffffff), kSpine, Color::hex(0xb8b0a0)}, Color::hex(0x2a2420),
                  art::kOutline, 2);
    c.line(Point{x + 1, -h + 3}, Point{x + 1, -h + 1}, 2.2f, Color::hex(0xd0443a));
  }
}

void drawHead(Canvas& c, bool hurt) {
  Path head;
  head.addEllipse(Point{-2, 0}, 17, 14);
  art::shaded(c, head, kFur);
  Path snout;
  snout.moveTo(-12, -6).quadTo(Point{-24, -4}, Point{-25, 3}).quadTo(Point{-20, 9}, Point{-8, 7}).close();
  art::shaded(c, snout, kSnout, 2);
  c.fill(art::ellipse(Point{-24, 1}, 3.2f, 2.6f), Color::hex(0x2a1a1a));
  if (hurt) {
    art::crossEye(c, Point{-7, -5}, 3);
  } else {
    art::eye(c, Point{-7, -5}, 4, Point{-1.2f, 0.5f});
    art::brow(c, Point{-12, -12}, Point{-3, -9.5f});
  }
  c.stroke([] { Path m; m.moveTo(-20, 6).quadTo(Point{-16, 4}, Point{-11, 6}); return m; }(), 1.5f, Color::hex(0x3a2018));
}

void drawFoot(Canvas& c, Color color) {
  Path f;
  f.addEllipse(Point{-2, 4.5f}, 8, 5);
  art::shaded(c, f, color, 2);
}

}  // namespace

Built makePrick() {
  PartSet parts("prick");
  parts.add("body", drawBody);
  parts.add("spines", drawSpines);
  parts.add("head", [](Canvas& c) { drawHead(c, false); });
  parts.add("foot", [](Canvas& c) { drawFoot(c, kFeet); });
  parts.add("foot_back", [](Canvas& c) { drawFoot(c, canvas::darker(kFeet, 0.3f)); });
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "prick";
  const float backFeet[2] = {-24, 32}, frontFeet[2] = {-36, 20};
  // No bone here has a parent, so the body's keys don't carry the spines or the head along, and
  // run has to key all three. The layer numbers stack far feet, spines, body, head and near feet
  // from back to front.
  addPartBone(a, b.parts, "foot_b1", "", backFeet[0], kFootY, 0, "foot_back");
  addPartBone(a, b.parts, "foot_b2", "", backFeet[1], kFootY, 0, "foot_back");
  addPartBone(a, b.parts, "spines", "", 6, kBodyY + 25, 1, "spines");
  addPartBone(a, b.parts, "body", "", 6, kBodyY, 2, "body");
  addPartBone(a, b.parts, "head", "", -36, kBodyY + 14, 3, "head");
  addPartBone(a, b.parts, "foot_f1", "", frontFeet[0], kFootY, 4, "foot");
  addPartBone(a, b.parts, "foot_f2", "", frontFeet[1], kFootY, 4, "foot");
  // c1 has the body's width, x -46 to 58 with the bone at 6, and ends at height 38, where c2
  // starts and takes in the spines.
  addBox(a, "c1", -46, 0, 104, kBodyY + 29);
  addBox(a, "c2", -40, kBodyY + 29, 92, 16);
  addBox(a, "c3", -62, 8, 20, 28);

  // A heavy trot: 16 frames take 40 game frames at speed 0.4.
  constexpr int kCycle = 16;
  Animation& run = a.addAnimation("run", kCycle, true, 4);
  // The last argument pairs the feet diagonally, as in a trot: foot_f1 and foot_b2 share 0.0,
  // while foot_b1 and foot_f2 share 0.5, half a cycle apart from them.
  footCycle(run, "foot_f1", kCycle, frontFeet[0] - 6, frontFeet[0] + 6, kFootY, 4, 0.0f);
  footCycle(run, "foot_b1", kCycle, backFeet[0] - 6, backFeet[0] + 6, kFootY, 4, 0.5f);
  footCycle(run, "foot_f2", kCycle, frontFeet[1] - 6, frontFeet[1] + 6, kFootY, 4, 0.5f);
  footCycle(run, "foot_b2", kCycle, backFeet[1] - 6, backFeet[1] + 6, kFootY, 4, 0.0f);
  // Low points of two bounces per cycle; frame 16 repeats frame 0 so that the loop closes without
  // a jump. Out slows the rise and In speeds up the fall: body y is 9 + 2 * 0.75 = 10.5 at frame 2
  // and 11 - 2 * 0.25 = 10.5 at frame 6.
  for (int f : {0, 8, 16}) {
    run.key("body", f).at(6, kBodyY).eased(Ease::Out);
    run.key("spines", f).at(6, kBodyY + 25).rot(-1.5f).eased(Ease::Out);
    run.key("head", f).at(-36, kBodyY + 14).rot(-4).eased(Ease::Out);
  }
  for (int f : {4, 12}) {
    run.key("body", f).at(6, kBodyY + 2).eased(Ease::In);
    run.key("spines", f).at(6, kBodyY + 28).rot(1.5f).eased(Ease::In);
    run.key("head", f).at(-36, kBodyY + 16).rot(3).eased(Ease::In);
  }
  return b;
}

}  // namespace rig
