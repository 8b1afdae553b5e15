// The ghost: a floating sheet with little waving hands. 56 x 75 points, faces
// left, floats a few points above the ground line.
#include <cmath>

#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

const Color kSheet = Color::hex(0xe9ecff);
constexpr float kBodyY = 36.0f;  // centre of the sheet at rest
constexpr float kFloat = 4.0f;   // half the float height

Path sheetPath(float phase) {
  // Round top, straight sides, a hem of four scallops whose depth moves with phase.
  Path p;
  p.moveTo(-24, 20).lineTo(-24, -8).cubicTo(Point{-24, -40}, Point{24, -40}, Point{24, -8}).lineTo(24, 22);
  const int scallops = 4;
  for (int i = 0; i < scallops; ++i) {
    const float x0 = 24.0f - 12.0f * static_cast<float>(i);
    const float dip = 6.0f + 3.0f * std::sin(phase + static_cast<float>(i) * 1.7f);
    p.quadTo(Point{x0 - 6, 22 + dip * 2}, Point{x0 - 12, 20 + (i % 2 == 0 ? 2.0f : 0.0f)});
  }
  p.close();
  return p;
}

void drawBody(Canvas& c, float phase) {
  const Path body = sheetPath(phase);
  c.shadedShape(body, canvas::Tones{Color::hex(0xffffff), kSheet, Color::hex(0xb4b9e6)},
                Color::hex(0x2c2a4a), art::kOutline, 4);
  art::eye(c, Point{-13, -10}, 4.6f, Point{-1.4f, 0.4f}, Color::hex(0x2a2060));
  art::eye(c, Point{-1, -10}, 4.3f, Point{-1.4f, 0.4f}, Color::hex(0x2a2060));
  art::flat(c, art::ellipse(Point{-8, 5}, 5, 6.5f), Color::hex(0x4a2050), Color::hex(0x2c2a4a), 1.5f);
  c.fill(art::ellipse(Point{-8, 8}, 3, 2.5f), Color::hex(0xf07a9a));
  c.fill(art::ellipse(Point{-19, -1}, 3, 2), Color(255, 150, 190, 140));
}

void drawHand(Canvas& c, Color tint) {
  Path p;
  p.addEllipse(Point{0, 5}, 5.5f, 7);
  art::shaded(c, p, tint, 2);
}

}  // namespace

Built makeGhost() {
  PartSet parts("ghost");
  parts.addGroup({{"body", [](Canvas& c) { drawBody(c, 0.0f); }}, {"body2", [](Canvas& c) { drawBody(c, 2.4f); }}});
  parts.add("hand", [](Canvas& c) { drawHand(c, kSheet); });
  parts.add("hand_back", [](Canvas& c) { drawHand(c, canvas::darker(kSheet, 0.15f)); });
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "ghost";
  addPartBone(a, b.parts, "hand_b", "", 20, kBodyY + 2, 1, "hand_back").rotation = -30;
  addPartBone(a, b.parts, "body", "", 0, kBodyY, 2, "body");
  addPartBone(a, b.parts, "hand_f", "", -21, kBodyY, 3, "hand").rotation = 40;
  // The box rides with the sheet as it floats.
  Bone& box = addBox(a, "c1", -22, -28, 44, 56);
  box.y = kBodyY;

  // A slow float: 40 frames take 100 game frames at speed 0.4.
  Animation& run = a.addAnimation("run", 40, true, 6);
  for (const char* bone : {"body", "c1"}) {
    run.key(bone, 0).at(0, kBodyY - kFloat).eased(Ease::InOut);
    run.key(bone, 20).at(0, kBodyY + kFloat).eased(Ease::InOut);
    run.key(bone, 40).at(0, kBodyY - kFloat);
  }
  run.key("body", 0).rot(-4).show(b.parts.frame("body"));
  run.key("body", 10).show(b.parts.frame("body2"));
  run.key("body", 20).rot(4).show(b.parts.frame("body"));
  run.key("body", 30).show(b.parts.frame("body2"));
  run.key("body", 40).rot(-4);
  for (int f = 0; f <= 40; f += 10) {
    const float lift = (f == 20) ? kFloat : (f == 0 || f == 40) ? -kFloat : 0.0f;
    const bool up = (f / 10) % 2 == 0;
    run.key("hand_f", f).at(-21, kBodyY + lift).rot(up ? 60 : 15).eased(Ease::InOut);
    run.key("hand_b", f).at(20, kBodyY + 2 + lift).rot(up ? -15 : -55).eased(Ease::InOut);
  }
  return b;
}

}  // namespace rig
