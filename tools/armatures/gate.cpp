// The level gate "end": a stone arch with bunting and a flag waving on top.
// It stands on the ground (y = 0) centred on x = 0, so the hero stops under it.
#include <cmath>

#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

const Color kStone = Color::hex(0xc9b99a);
const Color kFlag = Color::hex(0xe8383a);
const Color kPole = Color::hex(0x8a5a2e);
const Color kGold = Color::hex(0xffd23a);
// Pillars 18 wide centred at -44 and 44 leave an opening of 70 points between their shafts.
constexpr float kPillarX = 44.0f;
constexpr float kPillarHeight = 112.0f;
// This is 4 points lower than the pillars are tall, so the arch overlaps their tops and no gap
// shows.
constexpr float kArchY = 108.0f;
constexpr float kPoleTop = 46.0f;  // above the arch bone
// The looks are a quarter wave apart in drawFlag, so four make one full wave. A different count
// needs a different phase step there, and an even count keeps the tilt in run equal at both ends
// of the loop.
constexpr int kFlagLooks = 4;

void drawPillar(Canvas& c) {
  Path p;
  p.addRect(-9, -kPillarHeight, 18, kPillarHeight);
  art::shaded(c, p, kStone, 3);
  // Joints fall at 14, 28 and so on up to 98 points; the strict comparison leaves out 112, the
  // pillar's top edge.
  for (float y = -14; y > -kPillarHeight; y -= 14) c.line(Point{-8, y}, Point{8, y}, 1.2f, canvas::darker(kStone, 0.3f));
  Path foot;
  foot.addRoundRect(-12, -8, 24, 8, 2);
  art::shaded(c, foot, canvas::darker(kStone, 0.1f), 2);
}

void drawArch(Canvas& c) {
  // Origin at the middle of the arch's bottom edge.
  Path p;
  // The outer curve peaks 27 points above the bottom edge's ends and the inner one 12, so the arch
  // is 15 thick in the middle.
  p.moveTo(-56, 0).lineTo(-56, -12).quadTo(Point{0, -42}, Point{56, -12}).lineTo(56, 0).quadTo(Point{0, -24}, Point{-56, 0}).close();
  art::shaded(c, p, kStone, 3);
  Path sign;
  sign.addRoundRect(-20, -30, 40, 14, 4);
  art::shaded(c, sign, kGold, 2);
  Path star;
  star.addStar(Point{0, -23}, 5, 5.5f, 2.5f);
  c.fill(star, Color::hex(0xe8383a));
}

void drawPole(Canvas& c) {
  Path p;
  p.addRoundRect(-2.5f, -kPoleTop, 5, kPoleTop, 2);
  art::shaded(c, p, kPole, 1.5f);
}

void drawFlag(Canvas& c, int look) {
  // Attached at the origin (top of the pole), flying to the right.
  const float phase = static_cast<float>(look) * 3.14159265f / 2.0f;
  Path p;
  const int steps = 12;
  const float len = 38, h = 22;
  p.moveTo(0, 0);
  for (int i = 1; i <= steps; ++i) {
    const float x = len * static_cast<float>(i) / steps;
    // The wave is scaled by x / len: it is zero at the pole, so the flag stays attached, and
    // reaches its full 3 points at the free end.
    p.lineTo(x, 3.0f * std::sin(phase + x * 0.17f) * (x / len) + x * 0.05f);
  }
  // The lower edge is walked back toward the pole so that the outline closes. It carries the same
  // wave as the upper edge, so the height depends only on the slopes: 22 at the pole and about
  // 15.5 at the free end.
  for (int i = steps; i >= 0; --i) {
    const float x = len * static_cast<float>(i) / steps;
    p.lineTo(x, h - x * 0.12f + 3.0f * std::sin(phase + x * 0.17f) * (x / len));
  }
  p.close();
  art::shaded(c, p, kFlag, 3);
  Path star;
  star.addStar(Point{16, h / 2}, 5, 6, 2.6f);
  c.fill(star, Color::hex(0xffffff));
}

void drawKnob(Canvas& c) {
  Path star;
  star.addStar(Point{0, 0}, 5, 9, 4);
  art::shaded(c, star, kGold, 2);
}

void drawPennant(Canvas& c, Color tint) {
  Path p;
  p.addPolygon({{-6, 0}, {6, 0}, {0, 12}});
  art::shaded(c, p, tint, 1.5f);
}

}  // namespace

Built makeGate() {
  PartSet parts("end");
  parts.add("pillar", drawPillar);
  parts.add("arch", drawArch);
  parts.add("pole", drawPole);
  std::vector<std::pair<std::string, DrawPart>> flags;
  // i is captured by value because the function is kept in the list after the loop has moved on.
  for (int i = 0; i < kFlagLooks; ++i) flags.push_back({"flag" + std::to_string(i + 1), [i](Canvas& c) { drawFlag(c, i); }});
  parts.addGroup(flags);
  parts.add("knob", drawKnob);
  const Color pennantColors[3] = {Color::hex(0x3a8ee8), Color::hex(0xffd23a), Color::hex(0x4cc45a)};
  for (int i = 0; i < 3; ++i) parts.add("pennant" + std::to_string(i + 1), [&, i](Canvas& c) { drawPennant(c, pennantColors[i]); });
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "end";
  addPartBone(a, b.parts, "pillar_l", "", -kPillarX, 0, 1, "pillar");
  addPartBone(a, b.parts, "pillar_r", "", kPillarX, 0, 1, "pillar");
  addPartBone(a, b.parts, "arch", "", 0, kArchY, 2, "arch");
  // The pole hangs from the arch bone, and its foot at 22 is below the arch's peak at 27, so the
  // two overlap. Flag and knob hang from the pole in turn, so moving the arch carries all three.
  addPartBone(a, b.parts, "pole", "arch", 0, 22, 0, "pole");
  // The pole reaches 2.5 points to each side, so x = 2 starts the flag just inside its right edge.
  addPartBone(a, b.parts, "flag", "pole", 2, kPoleTop - 2, 1, "flag1");
  addPartBone(a, b.parts, "knob", "pole", 0, kPoleTop + 3, 2, "knob");
  const float pennantX[5] = {-26, -13, 0, 13, 26};
  for (int i = 0; i < 5; ++i) {
    // A larger sag puts the pennant higher. With the 6 added, the offsets are 9 in the middle,
    // 8.22 at 13 to either side and 5.88 at 26, which follows the curve of the arch.
    const float sag = 3.0f - 0.12f * pennantX[i] * pennantX[i] / 26.0f;
    addPartBone(a, b.parts, "pennant" + std::to_string(i + 1), "arch", pennantX[i], sag + 6, 3,
                "pennant" + std::to_string(i % 3 + 1));
  }

  // Waving: 16 frames take 40 game frames at speed 0.4.
  constexpr int kCycle = 16;
  Animation& run = a.addAnimation("run", kCycle, true, 0);
  // The loop runs one step past the last look: keys fall at frames 0, 4, 8, 12 and 16, and the one
  // at 16 shows flag1 again with the starting tilt, so the cycle closes.
  for (int i = 0; i <= kFlagLooks; ++i) {
    const int f = i * kCycle / kFlagLooks;
    run.key("flag", f).show(b.parts.frame("flag" + std::to_string(i % kFlagLooks + 1))).rot(i % 2 == 0 ? -2.0f : 3.0f);
  }
  // Frames 8 and 16 here and for the pennants are the half and the end of kCycle written out, so
  // they must change together with it.
  run.key("knob", 0).scale(1, 1).rot(0).eased(Ease::InOut);
  run.key("knob", 8).scale(1.2f, 1.2f).rot(20).eased(Ease::InOut);
  run.key("knob", 16).scale(1, 1).rot(0);
  for (int i = 0; i < 5; ++i) {
    const std::string bone = "pennant" + std::to_string(i + 1);
    // Neighbouring pennants start on opposite sides and so swing against each other.
    const float swing = (i % 2 == 0) ? 8.0f : -8.0f;
    run.key(bone, 0).rot(swing).eased(Ease::InOut);
    run.key(bone, 8).rot(-swing).eased(Ease::InOut);
    run.key(bone, 16).rot(swing);
  }
  return b;
}

}  // namespace rig
