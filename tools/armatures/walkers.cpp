// The walkers: a round grumbling critter in five kinds. normal1 is the plain
// one; normal_armor and normal_armor2 wear a steel and a spiked golden helmet;
// normal_attack and normal_attack2 are taller horned ones with fangs. All face
// left with the feet at y = 0.
#include <cmath>

#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

enum class Headgear { Sprout, Helmet, SpikedHelmet, TwoHorns, OneHorn };

// styleOf() fills this by position, so a field added or moved here must be matched in each of its
// returns.
struct WalkerStyle {
  Color body;
  Color belly;
  Color feet;
  float width;   // body, points
  float height;  // body, points
  Headgear gear;
  bool fangs;
};

// Chooses the look by exact name. Any name not listed gets the plain sprout look instead of an
// error, which is also how normal1 is served. The armoured normal_armor has the same colours as
// that fallback and differs in height and headgear.
WalkerStyle styleOf(const std::string& name) {
  if (name == "normal_armor") return {Color::hex(0xe8843a), Color::hex(0xffd9a0), Color::hex(0x6a3a1c), 52, 28, Headgear::Helmet, false};
  if (name == "normal_armor2") return {Color::hex(0xc9673a), Color::hex(0xffd0a0), Color::hex(0x5a2a14), 52, 28, Headgear::SpikedHelmet, false};
  if (name == "normal_attack") return {Color::hex(0xd8413a), Color::hex(0xffc2a8), Color::hex(0x5a1c1c), 50, 31, Headgear::TwoHorns, true};
  if (name == "normal_attack2") return {Color::hex(0x8b5bd0), Color::hex(0xe2cdf6), Color::hex(0x3a2262), 50, 31, Headgear::OneHorn, true};
  return {Color::hex(0xe8843a), Color::hex(0xffd9a0), Color::hex(0x6a3a1c), 52, 29, Headgear::Sprout, false};
}

// Rig heights, points.
constexpr float kBodyY = 6.0f;  // body's bottom above the ground
// drawFoot()'s ellipse reaches 8 points below its joint, so an ankle at 8.5 leaves the sole half a
// point above the ground before the outline is added.
constexpr float kFootY = 8.5f;  // ankles

// Body outline with its base on y = 0 and its top at -h, since y points down when drawing.
Path domePath(float w, float h) {
  // A cubic dome: controls set so that the top reaches exactly h above the base.
  const float side = 7.0f;
  // At its middle the cubic's height is (2 * -side + 6 * ctrl) / 8, and this solves it for -h.
  // With h = 28, ctrl is -35 and the middle is (-14 - 210) / 8 = -28. Changing side keeps the top
  // in place; changing the curve's shape does not.
  const float ctrl = -(8.0f * h - 2.0f * side) / 6.0f;
  Path p;
  p.moveTo(-w / 2, -side)
      .cubicTo(Point{-w / 2, ctrl}, Point{w / 2, ctrl}, Point{w / 2, -side})
      .quadTo(Point{w / 2, 0}, Point{w / 2 - 7, 0})
      .lineTo(-w / 2 + 7, 0)
      .quadTo(Point{-w / 2, 0}, Point{-w / 2, -side})
      .close();
  return p;
}

void drawBody(Canvas& c, const WalkerStyle& s, bool hurt) {
  const Path dome = domePath(s.width, s.height);
  art::shaded(c, dome, s.body);
  c.save();
  c.clipTo(dome);
  // The belly's centre lies below the base line, so only its upper part shows; the clip removes
  // the rest and also holds the ribs inside the dome.
  c.fill(art::ellipse(Point{-s.width * 0.12f, 2}, s.width * 0.3f, s.height * 0.36f), s.belly);
  if (s.gear == Headgear::Sprout) {
    // Pumpkin ribs on the back half, away from the face.
    for (float rx : {s.width * 0.12f, s.width * 0.3f}) {
      Path rib;
      rib.moveTo(rx - 2, -s.height + 2).quadTo(Point{rx + 6, -s.height * 0.5f}, Point{rx + 1, -1});
      c.stroke(rib, 1.6f, canvas::darker(s.body, 0.3f));
    }
  }
  c.restore();
  // Belly and ribs have painted over the inner half of the outline, so it is stroked again once
  // the clip is gone.
  c.stroke(dome, art::kOutline, canvas::outlineFor(s.body));
  const float eyeY = -s.height * 0.55f;
  // Face features are placed from the left edge, not the centre, so they stay at the front
  // whatever the width: at width 52 the eyes sit at x = -15 and -4.
  const Point e1{-s.width / 2 + 11, eyeY}, e2{-s.width / 2 + 22, eyeY};
  if (hurt) {
    art::crossEye(c, e1, 3.2f);
    art::crossEye(c, e2, 3.2f);
    art::flat(c, art::ellipse(Point{-s.width / 2 + 15, eyeY + 10}, 4, 2.5f), Color::hex(0x5a1a20), Color::hex(0x2a1014), 1.2f);
    return;
  }
  art::eye(c, e1, 4.2f, Point{-1.3f, 0.6f});
  art::eye(c, e2, 4.0f, Point{-1.3f, 0.6f});
  // Both brows drop towards the gap between the eyes, which makes the scowl.
  art::brow(c, Point{e1.x - 4, e1.y - 7}, Point{e1.x + 4, e1.y - 4.5f});
  art::brow(c, Point{e2.x - 3, e2.y - 4.5f}, Point{e2.x + 5, e2.y - 7.5f});
  Path mouth;
  const float my = eyeY + 10;
  // The middle is pulled up above the corners, giving a downturned mouth; the fangs below start
  // near the height of that middle.
  mouth.moveTo(-s.width / 2 + 9, my + 1).quadTo(Point{-s.width / 2 + 16, my - 2.5f}, Point{-s.width / 2 + 23, my + 1});
  c.stroke(mouth, 1.8f, Color::hex(0x2a1418));
  if (s.fangs) {
    const Color tooth = Color::hex(0xfffbea);
    for (float fx : {-s.width / 2 + 11.5f, -s.width / 2 + 19.5f}) {
      Path t;
      t.addPolygon({{fx - 2, my - 0.8f}, {fx + 2, my - 0.8f}, {fx, my + 4}});
      art::flat(c, t, tooth, Color::hex(0x2a1418), 1.0f);
    }
  }
}

void drawFoot(Canvas& c, Color color) {
  Path f;
  f.addEllipse(Point{-2, 3.5f}, 8, 4.5f);
  art::shaded(c, f, color, 2);
}

void drawGear(Canvas& c, const WalkerStyle& s) {
  const float w = s.width, h = s.height;
  switch (s.gear) {
    case Headgear::Sprout: {
      c.line(Point{0, 2}, Point{1, -5}, 3, Color::hex(0x3d7a2a));
      Path leaf;
      leaf.moveTo(1, -4).quadTo(Point{-6, -11}, Point{-13, -6}).quadTo(Point{-6, -1}, Point{1, -4}).close();
      leaf.moveTo(1, -5).quadTo(Point{8, -13}, Point{14, -8}).quadTo(Point{8, -2}, Point{1, -5}).close();
      art::shaded(c, leaf, Color::hex(0x5cc45a), 2);
      break;
    }
    case Headgear::Helmet:
    case Headgear::SpikedHelmet: {
      const Color metal = s.gear == Headgear::Helmet ? Color::hex(0xa9b4c0) : Color::hex(0xf0ba30);
      Path cap;
      cap.moveTo(-w / 2 - 1, 4).cubicTo(Point{-w / 2, -14}, Point{w / 2, -14}, Point{w / 2 + 1, 4}).close();
      if (s.gear == Headgear::SpikedHelmet) {
        // Spikes go in before the cap so that it covers their bases. The outer two are set lower
        // to follow its curve: their tips are at -9.4, the centre one's at -13.
        for (float sx : {-12.0f, 0.0f, 12.0f}) {
          Path spike;
          spike.addPolygon({{sx - 4, -7 + std::fabs(sx) * 0.25f}, {sx + 4, -7 + std::fabs(sx) * 0.25f}, {sx, -13 + std::fabs(sx) * 0.3f}});
          art::shaded(c, spike, Color::hex(0xe6e6ea), 1.5f);
        }
      }
      art::shaded(c, cap, metal);
      c.fillRect(-w / 2 + 2, 1, w - 4, 2.5f, canvas::darker(metal, 0.3f));
      for (float rx : {-w / 2 + 8, -4.0f, w / 2 - 14}) c.fillCircle(Point{rx, -3}, 1.6f, canvas::lighter(metal, 0.5f));
      break;
    }
    case Headgear::TwoHorns:
    case Headgear::OneHorn: {
      const Color horn = Color::hex(0xfff1d0);
      // hx is the middle of the horn's base and lean moves its tip sideways. At width 50 the pair
      // stands at -11 and 11 with tips at -15 and 15, leaning apart.
      auto drawHorn = [&](float hx, float lean) {
        Path p;
        p.moveTo(hx - 5, 2).quadTo(Point{hx - 4 + lean * 0.3f, -6}, Point{hx + lean, -10}).quadTo(Point{hx + 2, -4}, Point{hx + 5, 2}).close();
        art::shaded(c, p, horn, 2);
      };
      if (s.gear == Headgear::TwoHorns) {
        drawHorn(-w * 0.22f, -4);
        drawHorn(w * 0.22f, 4);
      } else {
        drawHorn(-w * 0.08f, -5);
      }
      break;
    }
  }
  (void)h;
}

}  // namespace

// Builds the parts, the skeleton with its boxes, and both animations from one style, so sizes
// changed in styleOf() carry through to all of them.
Built makeWalker(const std::string& name) {
  const WalkerStyle s = styleOf(name);
  PartSet parts(name);
  // Two faces for one bone: "run" shows the first and "death1" switches to the second. The
  // callbacks hold their own copy of the style, so they do not depend on this function's local.
  parts.addGroup({{"body", [s](Canvas& c) { drawBody(c, s, false); }},
                  {"body_hurt", [s](Canvas& c) { drawBody(c, s, true); }}});
  parts.add("foot", [s](Canvas& c) { drawFoot(c, s.feet); });
  parts.add("foot_back", [s](Canvas& c) { drawFoot(c, canvas::darker(s.feet, 0.25f)); });
  parts.add("gear", [s](Canvas& c) { drawGear(c, s); });

  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = name;
  addPartBone(a, b.parts, "foot_b", "", 10, kFootY, 1, "foot_back");
  addPartBone(a, b.parts, "body", "", 0, kBodyY, 2, "body");
  addPartBone(a, b.parts, "foot_f", "", -9, kFootY, 3, "foot");
  // The headgear is not a child of the body, so that it flies off instead of
  // being flattened with it when stomped.
  const float gearY = kBodyY + s.height - 4;
  // The gear's origin sits 4 points under the top of the dome, so its lower edge overlaps the body
  // and no gap shows.
  addPartBone(a, b.parts, "gear", "", 0, gearY, 4, "gear");
  const float top = kBodyY + s.height;
  // Two stacked boxes follow the dome, the upper one narrower. For normal1 (52 by 29, top at 35)
  // the lower is 50 wide from 0 to 25, the upper 36 wide from 25 to 41, which takes in part of the
  // sprout.
  addBox(a, "c1", -s.width / 2 + 1, 0, s.width - 2, top - 10);
  addBox(a, "c2", -s.width / 2 + 8, top - 10, s.width - 16, 10 + (s.gear == Headgear::Sprout ? 6 : 4));

  // Half a second per stride pair at the game's speed scale 0.4.
  constexpr int kCycle = 12;
  Animation& run = a.addAnimation("run", kCycle, true, 4);
  // The feet run half a cycle apart. Each range is centred on that foot's rest position: -15 to -3
  // around -9, and 4 to 16 around 10.
  footCycle(run, "foot_f", kCycle, -15, -3, kFootY, 5, 0.0f);
  footCycle(run, "foot_b", kCycle, 4, 16, kFootY, 5, 0.5f);
  for (int f : {0, 6, 12}) run.key("body", f).at(0, kBodyY).scale(1.03f, 0.96f).eased(Ease::Out);
  for (int f : {3, 9}) run.key("body", f).at(0, kBodyY + 2).scale(0.98f, 1.03f).eased(Ease::In);
  // The body bobs twice per cycle but rocks only once. Frames 0 and 12 carry the same pose, so the
  // loop closes without a jump.
  run.key("body", 0).rot(-3).show(b.parts.frame("body"));
  run.key("body", 6).rot(3);
  run.key("body", 12).rot(-3);
  {
    // The gear has to follow the body's bob by hand. At height 29 the squash lowers the top by
    // about 1.2 and the stretch with its lift raises it by about 2.9, hence -1 and +3; retune
    // these if the body's keys change.
    for (int f : {0, 6, 12}) run.key("gear", f).at(0, gearY - 1).eased(Ease::Out);
    for (int f : {3, 9}) run.key("gear", f).at(0, gearY + 3).eased(Ease::In);
    run.key("gear", 0).rot(-2);
    run.key("gear", 6).rot(2);
    run.key("gear", 12).rot(-2);
  }

  // Played at speed 5 once stomped: 50 frames take 10 game frames, then it holds.
  Animation& death = a.addAnimation("death1", 50, false, 0);
  death.key("body", 0).at(0, kBodyY).scale(1, 1).show(b.parts.frame("body_hurt")).eased(Ease::Out);
  death.key("body", 10).at(0, kBodyY - 2).scale(1.2f, 0.6f).eased(Ease::Out);
  death.key("body", 25).at(0, kBodyY - 4).scale(1.3f, 0.38f);
  death.key("foot_f", 0).at(-9, kFootY).eased(Ease::Out);
  // The feet slide outwards and tip over as the body comes down between them.
  death.key("foot_f", 20).at(-20, 4).rot(-30);
  death.key("foot_b", 0).at(10, kFootY).eased(Ease::Out);
  death.key("foot_b", 20).at(20, 4).rot(30);
  const bool attached = s.gear == Headgear::TwoHorns || s.gear == Headgear::OneHorn || s.gear == Headgear::Sprout;
  if (attached) {
    // Horns and sprout belong to the head: they sink with the flattened body.
    death.key("gear", 0).at(0, gearY).eased(Ease::Out);
    // The gear sat height - 4 above the body's base, so that distance is multiplied by the body's
    // vertical scale at the same frame. For height 29 it goes from 31 to 19 and then 11.5; the
    // factors must match the body keys above.
    death.key("gear", 10).at(0, kBodyY - 2 + (s.height - 4) * 0.6f).scale(1.1f, 0.7f).eased(Ease::Out);
    death.key("gear", 25).at(0, kBodyY - 4 + (s.height - 4) * 0.38f).scale(1.2f, 0.5f);
  } else {
    death.key("gear", 0).at(0, gearY).eased(Ease::Out);
    // A helmet is thrown 22 points up and to the left, then drops while it keeps turning, ending 8
    // points above where it started.
    death.key("gear", 25).at(-8, gearY + 22).rot(-35).eased(Ease::In);
    death.key("gear", 50).at(-16, gearY + 8).rot(-80);
  }
  return b;
}

}  // namespace rig
