// The flyers: a round striped bug with two wings. fly hops along, fly2
// hovers, fly_armor wears a steel helmet. 55 x 50 points, face left. Once
// stomped they lose their wings and walk ("run").
#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

struct FlyerStyle {
  Color body;
  Color stripe;
  Color wing;
  bool helmet;
  bool antennae;
};

// Names other than fly2 and fly_armor get the plain look, which is how fly itself is styled.
FlyerStyle styleOf(const std::string& name) {
  if (name == "fly2") return {Color::hex(0xe0609e), Color::hex(0x7a2450), Color::hex(0xd8f4ff), false, true};
  if (name == "fly_armor") return {Color::hex(0xf4bf3a), Color::hex(0x5a3a1a), Color::hex(0xdcefff), true, false};
  return {Color::hex(0xf4bf3a), Color::hex(0x5a3a1a), Color::hex(0xdcefff), false, false};
}

// Bone positions count y upward from the ground, while the draw functions below use y downward
// from the part's own origin.
constexpr float kBodyY = 25.0f;  // body centre
constexpr float kFootY = 9.0f;
constexpr float kWingX = 5.0f;   // wing roots, from the body centre
constexpr float kWingY = 9.0f;

void drawBody(Canvas& c, const FlyerStyle& s, bool hurt) {
  Path body;
  body.addEllipse(Point{0, 0}, 19, 16);
  art::shaded(c, body, s.body);
  // The stripes are plain bars from -20 to 20, taller than the body's radius of 16, and the clip
  // trims them to its curve.
  c.save();
  c.clipTo(body);
  for (float x : {6.0f, 14.0f}) c.fillRect(x, -20, 4.5f, 40, s.stripe);
  c.restore();
  // Stroked after the clip is lifted, so the outline keeps its full width and lies over the stripe
  // ends.
  c.stroke(body, art::kOutline, canvas::outlineFor(s.body));
  if (hurt) {
    art::crossEye(c, Point{-11, -3}, 3);
    art::crossEye(c, Point{-2, -3}, 3);
  } else {
    art::eye(c, Point{-11, -3}, 4.4f, Point{-1.3f, 0.4f});
    art::eye(c, Point{-1.5f, -3}, 4.2f, Point{-1.3f, 0.4f});
  }
  Path mouth;
  mouth.moveTo(-12, 7).quadTo(Point{-8, 10}, Point{-4, 7});
  c.stroke(mouth, 1.6f, Color::hex(0x2a1418));
  c.fill(art::ellipse(Point{-15, 4}, 2.6f, 1.8f), Color(255, 120, 120, 140));
  if (s.antennae) {
    for (float x : {-8.0f, 0.0f}) {
      c.line(Point{x, -14}, Point{x - 4, -22}, 1.6f, Color::hex(0x2a1418));
      art::flat(c, art::ellipse(Point{x - 4.5f, -23}, 2.6f, 2.6f), s.stripe, Color::hex(0x2a1418), 1.2f);
    }
  }
  // Drawn last so that the cap covers the top of the head. No style has both helmet and antennae,
  // which would overlap here.
  if (s.helmet) {
    Path cap;
    cap.moveTo(-18, -5).cubicTo(Point{-18, -25}, Point{18, -25}, Point{18, -5}).close();
    art::shaded(c, cap, Color::hex(0xa9b4c0));
    c.fillRect(-16, -7.5f, 32, 2.5f, Color::hex(0x6d7782));
  }
}

void drawWing(Canvas& c, Color tint, float opacity) {
  // Rooted at the origin, pointing up and back (right).
  Path w;
  w.moveTo(0, 0).cubicTo(Point{-5, -11}, Point{6, -19}, Point{13, -15}).cubicTo(Point{18, -10}, Point{10, -2}, Point{0, 0}).close();
  c.setOpacity(opacity);
  c.fill(w, tint);
  // Only the wing's fill is translucent. Opacity goes back to full before the vein and the edge
  // are drawn, which also leaves the canvas opaque for later drawing.
  c.setOpacity(1.0f);
  c.line(Point{1, -2}, Point{9, -12}, 1.0f, canvas::darker(tint, 0.4f));
  c.stroke(w, 1.6f, Color::hex(0x3a4a5a));
}

// The ellipse reaches 8 points below the pivot, so an unrotated foot bone at kFootY 9 has its sole
// 1 point above the ground, not counting the outline.
void drawFoot(Canvas& c, Color color) { art::shaded(c, art::ellipse(Point{-1.5f, 4}, 6, 4), color, 1.5f); }

}  // namespace

// The three flyers share bones, box and animations and differ only in how their parts are drawn.
// Each draw function holds its own copy of the style, so it does not depend on the local s.
Built makeFlyer(const std::string& name) {
  const FlyerStyle s = styleOf(name);
  PartSet parts(name);
  parts.addGroup({{"body", [s](Canvas& c) { drawBody(c, s, false); }},
                  {"body_hurt", [s](Canvas& c) { drawBody(c, s, true); }}});
  parts.add("wing", [s](Canvas& c) { drawWing(c, s.wing, 0.85f); });
  parts.add("wing_back", [s](Canvas& c) { drawWing(c, canvas::darker(s.wing, 0.15f), 0.8f); });
  parts.add("foot", [s](Canvas& c) { drawFoot(c, s.stripe); });
  parts.add("foot_back", [s](Canvas& c) { drawFoot(c, canvas::darker(s.stripe, 0.3f)); });
  // b takes a copy of parts, so every part must be added before this line. The bones and the frame
  // lookups below use that copy.
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = name;
  addPartBone(a, b.parts, "wing_b", "", kWingX + 4, kBodyY + kWingY, 0, "wing_back").rotation = 15;
  addPartBone(a, b.parts, "foot_b", "", 7, kFootY, 1, "foot_back");
  addPartBone(a, b.parts, "body", "", 0, kBodyY, 2, "body");
  addPartBone(a, b.parts, "foot_f", "", -6, kFootY, 3, "foot");
  addPartBone(a, b.parts, "wing_f", "", kWingX, kBodyY + kWingY, 4, "wing");
  // The box runs from the ground to y = 39, just below the top of the body at 41. No animation
  // here keys it, so it keeps this place while the body moves.
  addBox(a, "c1", -18, 0, 36, kBodyY + 14);

  // Wing beats: 6 frames take 15 game frames at speed 0.4.
  Animation& fly = a.addAnimation("fly", 12, true, 3);
  // Frames 0, 6 and 12 hold the same wing pose and 3 and 9 the opposite one, so the wings beat
  // twice while the body bobs once. Frame 12 repeats frame 0 to close the loop without a jump.
  for (int f : {0, 6, 12}) {
    fly.key("wing_f", f).at(kWingX, kBodyY + kWingY).rot(-25).scale(1, 1).eased(Ease::InOut);
    fly.key("wing_b", f).at(kWingX + 4, kBodyY + kWingY).rot(-5).eased(Ease::InOut);
  }
  for (int f : {3, 9}) {
    fly.key("wing_f", f).at(kWingX, kBodyY + kWingY).rot(45).scale(1, 0.7f).eased(Ease::InOut);
    fly.key("wing_b", f).at(kWingX + 4, kBodyY + kWingY).rot(60).eased(Ease::InOut);
  }
  // run and death1 hide the wings, so fly states at its start that they are visible.
  fly.key("wing_f", 0).hidden(false);
  fly.key("wing_b", 0).hidden(false);
  // The picture is named here because death1 switches the body to body_hurt; run does the same.
  fly.key("body", 0).at(0, kBodyY).rot(-3).show(b.parts.frame("body")).eased(Ease::InOut);
  fly.key("body", 6).at(0, kBodyY + 2).rot(2).eased(Ease::InOut);
  fly.key("body", 12).at(0, kBodyY).rot(-3);
  // Feet dangle while flying.
  fly.key("foot_f", 0).at(-6, kFootY + 1).rot(15).eased(Ease::InOut);
  fly.key("foot_f", 6).at(-6, kFootY + 3).rot(-5).eased(Ease::InOut);
  fly.key("foot_f", 12).at(-6, kFootY + 1).rot(15);
  // The back foot turns from -5 to 15 while the front foot turns from 15 to -5, so the two do not
  // swing as one.
  fly.key("foot_b", 0).at(7, kFootY + 2).rot(-5).eased(Ease::InOut);
  fly.key("foot_b", 6).at(7, kFootY + 3).rot(15).eased(Ease::InOut);
  fly.key("foot_b", 12).at(7, kFootY + 2).rot(-5);

  // Walking without wings after a stomp.
  constexpr int kCycle = 10;
  Animation& run = a.addAnimation("run", kCycle, true, 3);
  run.key("wing_f", 0).hidden();
  run.key("wing_b", 0).hidden();
  // The flyer faces left, so the front of a step is the smaller x. The phases are half a cycle
  // apart: foot_f is on the ground in frames 0 to 5 and foot_b in frames 5 to 10.
  footCycle(run, "foot_f", kCycle, -12, -1, kFootY, 4, 0.0f);
  footCycle(run, "foot_b", kCycle, 2, 12, kFootY, 4, 0.5f);
  run.key("body", 0).at(0, kBodyY).rot(-4).show(b.parts.frame("body")).eased(Ease::Out);
  // The body is highest at frames 3 and 8, about the middle of each foot's time on the ground, and
  // back down at 5 and 10 when the feet change over. If kCycle changes, these frame numbers must
  // change with it.
  run.key("body", 3).at(0, kBodyY + 2).eased(Ease::In);
  run.key("body", 5).at(0, kBodyY).rot(4).eased(Ease::Out);
  run.key("body", 8).at(0, kBodyY + 2).eased(Ease::In);
  run.key("body", 10).at(0, kBodyY).rot(-4);

  Animation& death = a.addAnimation("death1", 50, false, 0);
  death.key("wing_f", 0).hidden();
  death.key("wing_b", 0).hidden();
  // The hurt body is squashed as it sinks: at frame 25 its half height of 16 is scaled to 6.4 and
  // its centre is at y = 13, while the feet have slid apart to -16 and 16.
  death.key("body", 0).at(0, kBodyY).scale(1, 1).show(b.parts.frame("body_hurt")).eased(Ease::Out);
  death.key("body", 10).at(0, kBodyY - 8).scale(1.2f, 0.6f).eased(Ease::Out);
  // The last body key is at frame 25 of 50, so the second half of the animation brings no further
  // change of pose.
  death.key("body", 25).at(0, kBodyY - 12).scale(1.3f, 0.4f);
  death.key("foot_f", 0).at(-6, kFootY).eased(Ease::Out);
  death.key("foot_f", 20).at(-16, 4).rot(-30);
  death.key("foot_b", 0).at(7, kFootY).eased(Ease::Out);
  death.key("foot_b", 20).at(16, 4).rot(30);
  return b;
}

}  // namespace rig
