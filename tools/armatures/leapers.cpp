// The leapers: a fire spirit that jumps straight up out of lava (jump_fire,
// 80 x 60 points) and a fish that leaps out of water (jump_water, 100 x 45
// points). Both face left.
#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

// Fire spirit.
const Color kFlameOuter = Color::hex(0xff5a1e);
const Color kFlameInner = Color::hex(0xffd23a);
constexpr float kCoreY = 26.0f;

// Builds a flame with its root on y = 0 and its tip at -height. The control points differ left and
// right, so the flame curls a little instead of being a symmetric drop.
Path tongue(float height, float width) {
  Path p;
  p.moveTo(-width / 2, 0).cubicTo(Point{-width / 2, -height * 0.5f}, Point{-width * 0.1f, -height * 0.7f}, Point{0, -height})
      .cubicTo(Point{width * 0.2f, -height * 0.6f}, Point{width / 2, -height * 0.5f}, Point{width / 2, 0}).close();
  return p;
}

// The inner flame has 60% of the height and half the width, so a 30 x 26 flame gets an 18 x 13
// heart. It is moved up one point to leave the outer flame's colour visible along the root.
void drawFlame(Canvas& c, float height, float width) {
  c.shadedShape(tongue(height, width), canvas::Tones{Color::hex(0xff9a3a), kFlameOuter, Color::hex(0xc8301a)},
                Color::hex(0x5a1408), art::kOutline, 3);
  c.fill(tongue(height * 0.6f, width * 0.5f).transformed(canvas::Transform::translation(0, -1)), kFlameInner);
}

void drawCore(Canvas& c) {
  Path core;
  core.addCircle(Point{0, 0}, 22);
  // The gradient's centre lies up and to the left of the circle's, which makes the ball look lit
  // from there.
  c.fill(core, canvas::Paint::radial(Point{-6, -6}, 26, Color::hex(0xfff4a0), Color::hex(0xff8a1e)));
  c.stroke(core, art::kOutline, Color::hex(0x5a1408));
  art::eye(c, Point{-10, -4}, 4.6f, Point{-1.5f, 0.5f}, Color::hex(0x5a1408));
  art::eye(c, Point{2, -4}, 4.4f, Point{-1.5f, 0.5f}, Color::hex(0x5a1408));
  // The inner ends of both brows are lower than the outer ones, which gives the scowl.
  art::brow(c, Point{-15, -12}, Point{-5, -9}, 3.2f);
  art::brow(c, Point{-2, -9}, Point{8, -12.5f}, 3.2f);
  Path grin;
  // Two curves between the same corners form a crescent: the lower one sags to y = 10.5 and the
  // upper one to 8.5, so the grin is 2 points thick in the middle.
  grin.moveTo(-13, 7).quadTo(Point{-5, 14}, Point{3, 7}).quadTo(Point{-5, 10}, Point{-13, 7}).close();
  art::flat(c, grin, Color::hex(0x7a1a10), Color::hex(0x5a1408), 1.4f);
}

// Fish.
const Color kScales = Color::hex(0x3f8fe0);
const Color kBelly = Color::hex(0xe4f4ff);
const Color kFin = Color::hex(0x8fd0ff);
constexpr float kFishY = 22.0f;

void drawFish(Canvas& c) {
  Path body;
  // The head is the blunt end at x = -34. The other end is cut off 6 points high, the same height
  // as the root of the tail.
  body.moveTo(-34, 0).cubicTo(Point{-34, -26}, Point{14, -26}, Point{34, -3}).lineTo(34, 3)
      .cubicTo(Point{14, 24}, Point{-34, 22}, Point{-34, 0}).close();
  art::shaded(c, body, kScales, 4);
  c.save();
  c.clipTo(body);
  c.fill(art::ellipse(Point{-4, 16}, 30, 10), kBelly);
  // Draws four scale arcs, at x = -8, 1, 10 and 19.
  for (float x = -8; x <= 20; x += 9) {
    Path arc;
    arc.moveTo(x, -12).quadTo(Point{x + 5, -6}, Point{x, 0});
    c.stroke(arc, 1.3f, canvas::darker(kScales, 0.3f));
  }
  c.restore();
  c.stroke(body, art::kOutline, canvas::outlineFor(kScales));
  art::eye(c, Point{-20, -5}, 5.5f, Point{-1.6f, 0.3f});
  Path mouth;
  mouth.moveTo(-33, 5).quadTo(Point{-28, 8}, Point{-24, 6});
  c.stroke(mouth, 1.8f, Color::hex(0x14243a));
}

void drawTail(Canvas& c) {
  // Rooted at the body's narrow end, spreading right.
  Path t;
  t.moveTo(0, -3).cubicTo(Point{10, -8}, Point{20, -20}, Point{26, -18}).quadTo(Point{18, 0}, Point{26, 18})
      .cubicTo(Point{20, 20}, Point{10, 8}, Point{0, 3}).close();
  art::shaded(c, t, kFin, 3);
}

// The root lies on y = 0 and the tip leans to the right at 45 degrees, 0.8 * length across and up.
void drawFin(Canvas& c, float length) {
  Path f;
  f.moveTo(-6, 0).quadTo(Point{0, -length}, Point{length * 0.8f, -length * 0.8f}).quadTo(Point{6, -4}, Point{8, 0}).close();
  art::shaded(c, f, kFin, 2);
}

}  // namespace

Built makeJumpFire() {
  PartSet parts("jump_fire");
  parts.add("core", drawCore);
  parts.add("flame_big", [](Canvas& c) { drawFlame(c, 30, 26); });
  parts.add("flame", [](Canvas& c) { drawFlame(c, 22, 18); });
  parts.add("flame_small", [](Canvas& c) { drawFlame(c, 14, 12); });
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "jump_fire";
  struct Tongue {
    const char* bone;
    const char* part;
    float x, y, rotation;
  };
  // The tongues fan out around the ball, negative angles to the left. Each root lies inside the
  // core's radius of 22, the farthest about 19.7 from its centre, and the core is drawn in front,
  // so the roots stay hidden even while the tongues sway.
  const Tongue tongues[] = {{"flame_m", "flame_big", 2, kCoreY + 10, 0},   {"flame_l", "flame", -14, kCoreY + 6, -40},
                            {"flame_r", "flame", 16, kCoreY + 6, 45},      {"flame_bl", "flame_small", -18, kCoreY - 8, -100},
                            {"flame_br", "flame_small", 18, kCoreY - 8, 105}};
  for (const Tongue& t : tongues) addPartBone(a, b.parts, t.bone, "", t.x, t.y, 1, t.part).rotation = t.rotation;
  addPartBone(a, b.parts, "core", "", 0, kCoreY, 2, "core");
  // Encloses the core exactly: radius 22 around y = 26 gives 4 to 48.
  addBox(a, "c1", -22, 4, 44, 44);
  addBox(a, "c2", -12, 48, 26, 10);
  addBox(a, "c3", -32, 24, 64, 16);

  // Flicker: 10 frames take 25 game frames at speed 0.4.
  Animation& run = a.addAnimation("run", 10, true, 2);
  float phase = 0;
  for (const Tongue& t : tongues) {
    for (int f = 0; f <= 10; f += 2) {
      // The phase grows by one per tongue, so neighbours in the table are in opposite states: when
      // flame_m is tall, flame_l is short.
      const bool tall = ((f / 2) + static_cast<int>(phase)) % 2 == 0;
      // A tall tongue gets narrower and a short one wider, as if its volume were kept. The big
      // flame of 30 points varies between 37.5 and 25.5.
      run.key(t.bone, f).rot(t.rotation + (tall ? 7.0f : -7.0f)).scale(tall ? 0.9f : 1.05f, tall ? 1.25f : 0.85f)
          .eased(Ease::InOut);
    }
    phase += 1;
  }
  run.key("core", 0).scale(1, 1).eased(Ease::InOut);
  run.key("core", 5).at(0, kCoreY + 1).scale(1.05f, 0.96f).eased(Ease::InOut);
  run.key("core", 10).scale(1, 1);
  return b;
}

Built makeJumpWater() {
  PartSet parts("jump_water");
  parts.add("body", drawFish);
  parts.add("tail", drawTail);
  parts.add("fin_top", [](Canvas& c) { drawFin(c, 14); });
  parts.add("fin_side", [](Canvas& c) { drawFin(c, 10); });
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "jump_water";
  addPartBone(a, b.parts, "body", "", -8, kFishY, 2, "body");
  // Tail and fins are children of the body and follow its tilt. The tail's root at x = 32 overlaps
  // the body's end at 34 and is drawn behind it, which hides the joint while the tail beats.
  addPartBone(a, b.parts, "fin_top", "body", 2, 15, 1, "fin_top").rotation = 10;
  addPartBone(a, b.parts, "tail", "body", 32, 0, 1, "tail");
  // The fin is drawn pointing up and to the right; 150 degrees clockwise turns it to point down,
  // on the near side of the body.
  addPartBone(a, b.parts, "fin_side", "body", -8, -6, 3, "fin_side").rotation = 150;
  // Spans the body from nose to tail root, since its bone stands at x = -8: -34 - 8 = -42 and 34 -
  // 8 = 26.
  addBox(a, "c1", -42, 4, 68, 36);
  addBox(a, "c2", 24, 6, 24, 32);

  // A wriggle: 16 frames take 40 game frames at speed 0.4.
  Animation& run = a.addAnimation("run", 16, true, 3);
  for (int f : {0, 8, 16}) {
    // Frames 0 and 16 share one pose, which closes the loop. Tail and body turn in opposite
    // directions, so the fish bends rather than rocks.
    const bool left = f != 8;
    run.key("tail", f).rot(left ? -25.0f : 25.0f).eased(Ease::InOut);
    run.key("body", f).rot(left ? 4.0f : -4.0f).eased(Ease::InOut);
    run.key("fin_top", f).rot(left ? 4.0f : 18.0f).eased(Ease::InOut);
  }
  // The side fin beats twice per wriggle: 150 at frames 0, 8 and 16, 120 at 4 and 12.
  for (int f : {0, 4, 8, 12, 16}) run.key("fin_side", f).rot((f / 4) % 2 == 0 ? 150.0f : 120.0f).eased(Ease::InOut);
  return b;
}

}  // namespace rig
