// The hovering spawner: a big round mother critter held up by a propeller,
// with a pouch its little walkers drop from. 90 x 70 points, faces left.
#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

// Draws a round flying creature and rigs it with one looping animation, "fly". The mast hangs on
// the body and the blades on the mast, so both follow the body's bob and tilt without position
// keys. The arms and the two boxes have no parent and must be given the same bob in keys of their
// own. A change to the bob therefore has to be made in each of these places.
const Color kBody = Color::hex(0x6a7ee0);
const Color kPouch = Color::hex(0xc7d0ff);
const Color kMetal = Color::hex(0xb8c2cc);
constexpr float kBodyY = 30.0f;  // body centre
constexpr float kMastY = 22.0f;  // above the body centre

void drawBody(Canvas& c) {
  Path body;
  body.addEllipse(Point{0, 0}, 40, 25);
  art::shaded(c, body, kBody, 4);
  Path pouch;
  pouch.moveTo(-22, 6).quadTo(Point{-4, 30}, Point{18, 6}).quadTo(Point{-2, 12}, Point{-22, 6}).close();
  art::shaded(c, pouch, kPouch, 2);
  art::eye(c, Point{-24, -6}, 5.2f, Point{-1.6f, 0.5f});
  art::eye(c, Point{-10, -6}, 5.0f, Point{-1.6f, 0.5f});
  art::brow(c, Point{-30, -15}, Point{-20, -13});
  art::brow(c, Point{-14, -13}, Point{-4, -15.5f});
  Path mouth;
  mouth.moveTo(-26, 5).quadTo(Point{-19, 10}, Point{-12, 5});
  c.stroke(mouth, 1.8f, Color::hex(0x1c1a3a));
}

void drawMast(Canvas& c) {
  Path m;
  m.addRoundRect(-3, -12, 6, 13, 2);
  art::shaded(c, m, kMetal, 1.5f);
  art::shaded(c, art::ellipse(Point{0, -12}, 5, 3.5f), Color::hex(0xe0483a), 1.5f);
}

// Both blades lie on either side of the origin, so scaling the bone in x narrows them evenly about
// the mast.
void drawBlades(Canvas& c) {
  Path b;
  b.addEllipse(Point{-14, 0}, 14, 3.5f);
  b.addEllipse(Point{14, 0}, 14, 3.5f);
  art::shaded(c, b, Color::hex(0xf2c94c), 1.5f);
}

void drawArm(Canvas& c, Color tint) { art::shaded(c, art::limb(9, 9), tint, 2); }

}  // namespace

Built makeMather() {
  PartSet parts("mather");
  parts.add("body", drawBody);
  parts.add("mast", drawMast);
  parts.add("blades", drawBlades);
  parts.add("arm", [](Canvas& c) { drawArm(c, kBody); });
  parts.add("arm_back", [](Canvas& c) { drawArm(c, canvas::darker(kBody, 0.2f)); });
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "mather";
  addPartBone(a, b.parts, "arm_b", "", 31, kBodyY - 4, 0, "arm_back").rotation = -40;
  addPartBone(a, b.parts, "body", "", 0, kBodyY, 2, "body");
  // The mast starts 22 above the body's centre, inside its top edge at 25, and is drawn behind the
  // body, which hides its foot.
  addPartBone(a, b.parts, "mast", "body", 4, kMastY, 1, "mast");
  addPartBone(a, b.parts, "blades", "mast", 0, 12, 3, "blades");
  addPartBone(a, b.parts, "arm_f", "", -31, kBodyY - 4, 4, "arm").rotation = 40;
  // The box is given relative to its bone, which is then raised to the body's centre: -24..24
  // becomes 6..54. Its keys can thus use the same heights as the body's.
  Bone& body = addBox(a, "c1", -40, -24, 80, 48);
  body.y = kBodyY;
  Bone& top = addBox(a, "c2", -12, 24, 24, 16);
  top.y = kBodyY;

  // One bob per second at speed 0.4; the blades spin four times as fast.
  constexpr int kCycle = 24;
  Animation& fly = a.addAnimation("fly", kCycle, true, 4);
  for (const char* bone : {"body", "c1", "c2"}) {
    fly.key(bone, 0).at(0, kBodyY).eased(Ease::InOut);
    fly.key(bone, 12).at(0, kBodyY + 3).eased(Ease::InOut);
    fly.key(bone, 24).at(0, kBodyY);
  }
  fly.key("body", 0).rot(-2);
  fly.key("body", 12).rot(2);
  fly.key("body", 24).rot(-2);
  // Switching between full and 15% width makes the blades seem to turn. Frame 24 is full width
  // again, like frame 0.
  for (int f = 0; f <= kCycle; f += 2) fly.key("blades", f).scale((f / 2) % 2 == 0 ? 1.0f : 0.15f, 1);
  for (int f : {0, 6, 12, 18, 24}) {
    const bool up = (f / 6) % 2 == 0;
    // Follows the body's bob: 0, 1.5, 3, 1.5, 0 points at the five keys. The arms need keys at
    // frames 6 and 18 for their swing, where the body is halfway.
    const float y = kBodyY - 4 + ((f == 12) ? 3.0f : (f == 0 || f == 24) ? 0.0f : 1.5f);
    // The arms flap in turn: while the left one is swung out to 70, the right one hangs at -25,
    // and six frames later they are at 25 and -70.
    fly.key("arm_f", f).at(-31, y).rot(up ? 70 : 25).eased(Ease::InOut);
    fly.key("arm_b", f).at(31, y).rot(up ? -25 : -70).eased(Ease::InOut);
  }
  return b;
}

}  // namespace rig
