// The hero: a young adventurer with a red headband and a yellow scarf. Faces
// right, about 45 x 90 points, feet at y = 0, centred on x = 0.
#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

// Draws the hero's body parts and joins them into a jointed figure with five animations.
// makeHero() takes its pictures from heroParts(), hangs the bones on a hips joint that has no
// picture, adds three boxes and then lets the four add functions key the movements. Drawings have
// y growing downward from the part's joint, while bone positions have y growing upward, so a thigh
// drawn down to y = 14 carries its shin at y = -14. Bones and pictures are matched by string, so a
// renamed bone or part must be renamed in the animations as well.
const Color kSkin = Color::hex(0xffd2a6);
const Color kHair = Color::hex(0x5a3420);
const Color kJacket = Color::hex(0x2f7fd8);
const Color kScarf = Color::hex(0xffc83a);
const Color kBand = Color::hex(0xe8383a);
const Color kTrousers = Color::hex(0x3d3763);
const Color kBoot = Color::hex(0x9a5730);
const Color kBelt = Color::hex(0x6b3b1f);

// Rig lengths, points.
constexpr float kHipHeight = 31.0f;
// Used both as the drawn length and as the knee's offset, so the two move together. With straight
// legs the sole lies at 31 + 1 - 14 - 17 = 1 before its outline: hip height, thigh offset, thigh,
// shin with boot. A longer thigh needs higher hips by the same amount.
constexpr float kThigh = 14.0f;
constexpr float kUpperArm = 11.0f;
constexpr float kShoulder = 22.0f;  // above the hip
constexpr float kNeck = 22.0f;      // above the hip

// Darkens the limbs on the far side so that they stand apart from the near ones when they cross.
Color back(Color c) { return canvas::darker(c, 0.22f); }

enum class Face { Open, Blink, Hurt };

// The origin is the neck joint, and the skull spans y from -33 to -1 above it. All three faces
// share this geometry and differ only in eyes and mouth, so swapping the picture on the head bone
// does not make the head jump.
void drawHead(Canvas& c, Face face) {
  const Point centre{2, -17};
  const float r = 16;
  Path skull;
  skull.addCircle(centre, r);
  // Headband tails behind the head, drawn first so the head covers their roots.
  Path tail;
  tail.moveTo(-12, -25).quadTo(Point{-22, -27}, Point{-25, -19}).lineTo(-21, -17).quadTo(Point{-19, -22}, Point{-12, -20});
  art::shaded(c, tail, kBand, 2);
  art::shaded(c, skull, kSkin);
  c.save();
  c.clipTo(skull);
  Path hair;
  // The polygon reaches well past the skull and relies on the clip for its round outer edge. The
  // zigzag over the forehead ends between y = -28 and -24, where the band from -27 to -22 covers
  // most of it; behind the ear the hair runs on below the band.
  hair.addPolygon({{-22, -40}, {24, -40}, {24, -27}, {17, -25}, {13, -28}, {8, -24}, {3, -28}, {-2, -24},
                   {-5, -20}, {-8, -11}, {-22, -7}});
  art::shaded(c, hair, kHair);
  c.fillRect(-20, -27, 40, 5, kBand);
  c.fillRect(-20, -27, 40, 1.5f, canvas::lighter(kBand, 0.35f));
  c.restore();
  // Drawn after the restore because it rises to y = -35.5, above the skull's top at -33, and the
  // clip would cut it off.
  Path tuft;
  tuft.addPolygon({{-6, -31}, {-2, -35.5f}, {2, -32}, {6, -34.5f}, {8, -30}});
  art::shaded(c, tuft, kHair, 2);
  // Hair and band were painted right up to the skull's edge, over the inner half of its outline,
  // so the outline is stroked again. This has to follow the restore, or the clip would remove the
  // outer half of the stroke.
  c.stroke(skull, art::kOutline, canvas::outlineFor(kSkin));
  // Ear on the back side of the face.
  art::flat(c, art::ellipse(Point{-3, -14}, 3.2f, 4), canvas::darker(kSkin, 0.08f), canvas::outlineFor(kSkin), 1.5f);
  // The far eye is drawn slightly smaller than the near one, which turns the face to the right.
  const Point eyeNear{8, -16}, eyeFar{14.5f, -16};
  // There is no default case: a new Face value needs its own case here, or its head has no eyes.
  switch (face) {
    case Face::Open:
      art::eye(c, eyeNear, 3.0f, Point{0.9f, 0.3f});
      art::eye(c, eyeFar, 2.6f, Point{0.9f, 0.3f});
      break;
    case Face::Blink:
      art::closedEye(c, eyeNear, 3);
      art::closedEye(c, eyeFar, 2.8f);
      break;
    case Face::Hurt:
      art::crossEye(c, eyeNear, 2.6f);
      art::crossEye(c, eyeFar, 2.4f);
      break;
  }
  c.fill(art::ellipse(Point{15, -9}, 2.6f, 1.6f), Color(255, 130, 130, 150));  // cheek
  if (face == Face::Hurt) {
    art::flat(c, art::ellipse(Point{12, -6}, 2.4f, 3), Color::hex(0x7a2430), Color::hex(0x2a1418), 1.2f);
  } else {
    Path mouth;
    mouth.moveTo(9, -8).quadTo(Point{12, -5}, Point{15, -8});
    c.stroke(mouth, 1.6f, Color::hex(0x3a1c14));
  }
}

// The origin is the hip joint. Belt, buckle and jacket seam are clipped to the torso, so their
// rectangles may overshoot its curved sides; the outline is then stroked again on top of them.
void drawBody(Canvas& c) {
  Path torso;
  torso.moveTo(-10, 2).lineTo(10, 2).quadTo(Point{12, -14}, Point{9, -24}).quadTo(Point{0, -28}, Point{-9, -24})
      .quadTo(Point{-12, -14}, Point{-10, 2}).close();
  art::shaded(c, torso, kJacket);
  c.save();
  c.clipTo(torso);
  c.fillRect(-14, -4, 28, 5, kBelt);
  c.fillRect(1, -4.5f, 5, 6, Color::hex(0xe0b040));  // buckle
  c.line(Point{2, -22}, Point{2, -5}, 1.2f, canvas::darker(kJacket, 0.35f));
  c.restore();
  c.stroke(torso, art::kOutline, canvas::outlineFor(kJacket));
  // Scarf wrapped round the neck.
  Path scarf;
  // Covers 22 to 29 points above the hip, which hides both the torso's neckline, peaking at 26,
  // and the neck joint at 22 where the head turns.
  scarf.addRoundRect(-10, -29, 20, 7, 3.5f);
  art::shaded(c, scarf, kScarf, 2);
}

void drawScarfTail(Canvas& c) {
  Path p;
  p.moveTo(-3, 0).quadTo(Point{-5, 8}, Point{-2, 15}).lineTo(4, 13).quadTo(Point{2, 7}, Point{3, 0}).close();
  art::shaded(c, p, canvas::darker(kScarf, 0.08f), 2);
}

// The elbow bone sits kUpperArm below the shoulder, exactly where this drawing ends; a fixed
// length here would open a gap when the constant changes.
void drawUpperArm(Canvas& c, Color jacket) { art::shaded(c, art::limb(kUpperArm, 8), jacket, 2); }

void drawForearm(Canvas& c, Color jacket, Color skin) {
  art::shaded(c, art::limb(7, 7), jacket, 2);
  // The hand reaches up to y = 5.5 and is drawn over the sleeve, which is 7 long, so no gap shows
  // at the wrist.
  art::shaded(c, art::ellipse(Point{0, 10}, 4.5f, 4.5f), skin, 1.5f);
}

void drawThigh(Canvas& c, Color cloth) { art::shaded(c, art::limb(kThigh, 10), cloth, 2); }

void drawShin(Canvas& c, Color cloth, Color boot) {
  art::shaded(c, art::limb(8, 9), cloth, 2);
  Path b;
  // The boot starts at y = 6, inside the trouser leg of length 8, and hides its end. The toe
  // points right, to x = 10, against a heel at -5.5.
  b.moveTo(-5, 6).lineTo(4, 6).quadTo(Point{10, 9}, Point{10, 14}).lineTo(10, 17).lineTo(-5.5f, 17).close();
  art::shaded(c, b, boot, 2);
  c.fillRect(-5, 15.5f, 15, 1.5f, canvas::darker(boot, 0.45f));
}

PartSet heroParts() {
  PartSet p("hero");
  // The animations show these by path, set name plus part name, as in "hero/head_blink.png".
  p.addGroup({{"head", [](Canvas& c) { drawHead(c, Face::Open); }},
              {"head_blink", [](Canvas& c) { drawHead(c, Face::Blink); }},
              {"head_hurt", [](Canvas& c) { drawHead(c, Face::Hurt); }}});
  p.add("body", drawBody);
  p.add("scarf", drawScarfTail);
  p.add("arm", [](Canvas& c) { drawUpperArm(c, kJacket); });
  p.add("arm_back", [](Canvas& c) { drawUpperArm(c, back(kJacket)); });
  p.add("hand", [](Canvas& c) { drawForearm(c, kJacket, kSkin); });
  p.add("hand_back", [](Canvas& c) { drawForearm(c, back(kJacket), back(kSkin)); });
  p.add("thigh", [](Canvas& c) { drawThigh(c, kTrousers); });
  p.add("thigh_back", [](Canvas& c) { drawThigh(c, back(kTrousers)); });
  p.add("shin", [](Canvas& c) { drawShin(c, kTrousers, kBoot); });
  p.add("shin_back", [](Canvas& c) { drawShin(c, back(kTrousers), back(kBoot)); });
  return p;
}

// Limb angles of one pose, degrees clockwise (for a figure facing right a
// negative angle swings a hanging limb forward).
struct Limbs {
  // F is the side nearer the viewer and B the farther one, whichever way the limb swings. Hand and
  // shin turn relative to the limb they hang on: thighF -42 with shinF 12 leaves the shin at -30
  // overall. Poses are written as plain lists, so the order of these fields must not change.
  float armF, handF, armB, handB, thighF, shinF, thighB, shinB;
};

// Keys all eight limb bones at one frame. The ease belongs to the movement that starts at this
// key, which is why closing poses are passed without one.
void keyLimbs(Animation& a, int frame, const Limbs& l, Ease e = Ease::Linear) {
  a.key("arm_f", frame).rot(l.armF).eased(e);
  a.key("hand_f", frame).rot(l.handF).eased(e);
  a.key("arm_b", frame).rot(l.armB).eased(e);
  a.key("hand_b", frame).rot(l.handB).eased(e);
  a.key("thigh_f", frame).rot(l.thighF).eased(e);
  a.key("shin_f", frame).rot(l.shinF).eased(e);
  a.key("thigh_b", frame).rot(l.thighB).eased(e);
  a.key("shin_b", frame).rot(l.shinB).eased(e);
}

void addStand(Armature& a) {
  Animation& s = a.addAnimation("stand", 90, true, 6);
  // Each track here ends at frame 90 with its value from frame 0, so the loop has no jump. The
  // hands are not keyed.
  s.key("hips", 0).at(0, kHipHeight).eased(Ease::InOut);
  s.key("hips", 45).at(0, kHipHeight - 1).eased(Ease::InOut);
  s.key("hips", 90).at(0, kHipHeight);
  // Knees give a little as the hips sink, so the feet stay on the ground.
  s.key("thigh_f", 0).rot(-4).eased(Ease::InOut);
  s.key("thigh_f", 45).rot(-9).eased(Ease::InOut);
  s.key("thigh_f", 90).rot(-4);
  s.key("shin_f", 0).rot(4).eased(Ease::InOut);
  s.key("shin_f", 45).rot(13).eased(Ease::InOut);
  s.key("shin_f", 90).rot(4);
  s.key("thigh_b", 0).rot(6).eased(Ease::InOut);
  s.key("thigh_b", 45).rot(2).eased(Ease::InOut);
  s.key("thigh_b", 90).rot(6);
  s.key("shin_b", 0).rot(-2).eased(Ease::InOut);
  s.key("shin_b", 45).rot(7).eased(Ease::InOut);
  s.key("shin_b", 90).rot(-2);
  s.key("arm_f", 0).rot(-6).eased(Ease::InOut);
  s.key("arm_f", 45).rot(-2).eased(Ease::InOut);
  s.key("arm_f", 90).rot(-6);
  s.key("arm_b", 0).rot(8).eased(Ease::InOut);
  s.key("arm_b", 45).rot(12).eased(Ease::InOut);
  s.key("arm_b", 90).rot(8);
  s.key("scarf", 0).rot(8).eased(Ease::InOut);
  s.key("scarf", 45).rot(14).eased(Ease::InOut);
  s.key("scarf", 90).rot(8);
  // Blink once per loop.
  s.key("head", 0).rot(0).show("hero/head.png").eased(Ease::InOut);
  s.key("head", 45).rot(-3).eased(Ease::InOut);
  // The closed eyes last from frame 70 to 76, where the open face must be shown again.
  s.key("head", 70).rot(-1.5f).show("hero/head_blink.png");
  s.key("head", 76).rot(-1).show("hero/head.png");
  s.key("head", 90).rot(0);
}

void addRun(Armature& a) {
  // One stride cycle in 20 frames (a third of a second) at the hero's full speed.
  constexpr int kCycle = 20;
  Animation& r = a.addAnimation("run", kCycle, true, 4);
  // The second half of the stride is the first with the F and B values exchanged, so contact2 and
  // passing2 must be changed along with contact and passing. Arms swing against the legs: the near
  // thigh is forward at -42 while the near arm is back at 45.
  const Limbs contact{45, -55, -40, -70, -42, 12, 36, 40};
  const Limbs passing{0, -80, 0, -80, -8, 30, 5, 95};
  const Limbs contact2{-40, -70, 45, -55, 36, 40, -42, 12};
  const Limbs passing2{0, -80, 0, -80, 5, 95, -8, 30};
  keyLimbs(r, 0, contact);
  keyLimbs(r, 5, passing);
  keyLimbs(r, 10, contact2);
  keyLimbs(r, 15, passing2);
  keyLimbs(r, 20, contact);
  // The hips are lowest at the contacts, 29, and highest in between, 32.5. Easing out on the way
  // up and in on the way down gives the bounce the feel of gravity.
  for (int f : {0, 10, 20}) r.key("hips", f).at(0, kHipHeight - 2).eased(Ease::Out);
  for (int f : {5, 15}) r.key("hips", f).at(0, kHipHeight + 1.5f).eased(Ease::In);
  r.key("body", 0).rot(10);
  r.key("body", 5).rot(7);
  r.key("body", 10).rot(10);
  r.key("body", 15).rot(7);
  r.key("body", 20).rot(10);
  r.key("head", 0).rot(-6).show("hero/head.png");
  r.key("head", 10).rot(-3);
  r.key("head", 20).rot(-6);
  r.key("scarf", 0).rot(62);
  r.key("scarf", 5).rot(75);
  r.key("scarf", 10).rot(58);
  r.key("scarf", 15).rot(72);
  r.key("scarf", 20).rot(62);
}

void addJumps(Armature& a) {
  Animation& up = a.addAnimation("jumpup", 10, false, 2);
  keyLimbs(up, 0, Limbs{-30, -60, 30, -40, -30, 40, 20, 30}, Ease::Out);
  keyLimbs(up, 10, Limbs{-95, -70, 45, -40, -70, 95, 25, 60});
  up.key("hips", 0).at(0, kHipHeight);
  up.key("body", 0).rot(4);
  up.key("head", 0).rot(-8).show("hero/head.png");
  // The knees come up in the jump; the leg boxes follow them.
  for (const char* box : {"c1", "c3"}) {
    // These are offsets from where the boxes were added: c1 goes from 0..56 to 6..62, while c2
    // around the head stays.
    up.key(box, 0).at(0, 0).eased(Ease::Out);
    up.key(box, 10).at(0, 6);
  }
  up.key("scarf", 0).rot(20).eased(Ease::Out);
  up.key("scarf", 10).rot(10);

  Animation& down = a.addAnimation("jumpdown", 12, false, 2);
  keyLimbs(down, 0, Limbs{-95, -70, 45, -40, -50, 70, 20, 50}, Ease::InOut);
  keyLimbs(down, 12, Limbs{-70, -20, 80, -20, -22, 18, 18, 26});
  down.key("hips", 0).at(0, kHipHeight);
  down.key("body", 0).rot(0);
  down.key("head", 0).rot(4).show("hero/head.png");
  down.key("scarf", 0).rot(120).eased(Ease::InOut);
  down.key("scarf", 12).rot(160);
}

void addDead(Armature& a) {
  // Frame 0 is already the knocked-out pose: the result panel shows it paused.
  Animation& d = a.addAnimation("dead", 48, false, 0);
  const Limbs flung{-125, 20, 140, -20, -28, 24, 28, 24};
  const Limbs flung2{-110, 30, 150, -30, -20, 14, 20, 14};
  keyLimbs(d, 0, flung, Ease::Out);
  keyLimbs(d, 12, flung2, Ease::In);
  keyLimbs(d, 24, flung, Ease::Out);
  keyLimbs(d, 36, flung2, Ease::In);
  keyLimbs(d, 48, flung);
  // Two bounces of falling height, 12 points and then 7, each landing at 29.
  d.key("hips", 0).at(0, kHipHeight - 2).eased(Ease::Out);
  d.key("hips", 12).at(0, kHipHeight + 10).eased(Ease::In);
  d.key("hips", 24).at(0, kHipHeight - 2).eased(Ease::Out);
  d.key("hips", 36).at(0, kHipHeight + 5).eased(Ease::In);
  d.key("hips", 48).at(0, kHipHeight - 2);
  d.key("head", 0).rot(-10).show("hero/head_hurt.png").eased(Ease::InOut);
  d.key("head", 12).rot(8).eased(Ease::InOut);
  d.key("head", 24).rot(-10).eased(Ease::InOut);
  d.key("head", 36).rot(6).eased(Ease::InOut);
  d.key("head", 48).rot(-6);
  d.key("scarf", 0).rot(150);
  d.key("scarf", 12).rot(170);
  d.key("scarf", 24).rot(140);
  d.key("scarf", 48).rot(160);
}

}  // namespace

Built makeHero() {
  Built b{Armature{}, heroParts()};
  Armature& a = b.armature;
  a.name = "hero";
  const PartSet& p = b.parts;
  addJoint(a, "hips", "", 0, kHipHeight);
  // A parent is added before its children. The number before the part name is the drawing order,
  // higher in front: far arm 0, far leg 1, scarf 2, body 3, near leg 4, head 6, near arm 7 and 8.
  // The rest rotations of the bones that "stand" keys equal its first frame.
  addPartBone(a, p, "thigh_b", "hips", -3, 1, 1, "thigh_back").rotation = 6;
  addPartBone(a, p, "shin_b", "thigh_b", 0, -kThigh, 1, "shin_back").rotation = -2;
  addPartBone(a, p, "body", "hips", 0, 0, 3, "body");
  addPartBone(a, p, "arm_b", "body", -1, kShoulder, 0, "arm_back").rotation = 8;
  addPartBone(a, p, "hand_b", "arm_b", 0, -kUpperArm, 0, "hand_back").rotation = -10;
  addPartBone(a, p, "scarf", "body", -7, kNeck - 2, 2, "scarf").rotation = 8;
  addPartBone(a, p, "head", "body", 1, kNeck, 6, "head");
  addPartBone(a, p, "thigh_f", "hips", 3, 1, 4, "thigh").rotation = -4;
  addPartBone(a, p, "shin_f", "thigh_f", 0, -kThigh, 4, "shin").rotation = 4;
  addPartBone(a, p, "arm_f", "body", 1, kShoulder, 7, "arm").rotation = -6;
  addPartBone(a, p, "hand_f", "arm_f", 0, -kUpperArm, 8, "hand").rotation = -15;
  // c1 and c2 meet at y = 56 and together reach from the feet to 88.
  addBox(a, "c1", -12, 0, 24, 56);
  addBox(a, "c2", -14, 56, 32, 32);
  // The legs spread wide in the run and the jumps.
  addBox(a, "c3", -19, 0, 38, 24);
  addStand(a);
  addRun(a);
  addJumps(a);
  addDead(a);
  return b;
}

}  // namespace rig
