// The two fixed hazards: the blade trap "sword" (three blades thrusting out
// of an iron base, 56 x 40 points) and the cannon "battery_attack" (a long
// gun on a pedestal, 112 x 90 points, firing to the left with a recoil).
#include "characters.h"
#include "style.h"

namespace rig {
namespace {

using art::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

const Color kIron = Color::hex(0x5d6673);
const Color kSteel = Color::hex(0xd6dde6);
const Color kWood = Color::hex(0x9a6234);
const Color kBarrel = Color::hex(0x3c4250);

// Blade trap. The game stands it on its tile's centre, so its base hangs half
// a tile (26 points) below the armature's origin, down to the tile's floor.
constexpr float kSwordFloor = -26.0f;
constexpr float kBaseHeight = 12.0f;
constexpr float kBladeRest = 2.0f;  // blade root height at rest; sunk 2 lower it stays behind the base
constexpr float kBladeXs[3] = {-17, 0, 17};

void drawBase(Canvas& c) {
  Path p;
  p.addRoundRect(-28, -kBaseHeight, 56, kBaseHeight, 3);
  art::shaded(c, p, kIron, 3);
  for (float x : {-21.0f, -7.0f, 7.0f, 21.0f}) c.fillCircle(Point{x, -kBaseHeight / 2}, 1.8f, canvas::lighter(kIron, 0.45f));
}

void drawBlade(Canvas& c) {
  // Root at the origin, tip 32 points up.
  Path p;
  p.addPolygon({{-5, 0}, {5, 0}, {5, -22}, {0, -32}, {-5, -22}});
  c.shadedShape(p, canvas::Tones{Color::hex(0xffffff), kSteel, Color::hex(0x8a96a6)}, Color::hex(0x232a36), art::kOutline, 2.5f);
  c.line(Point{0, -3}, Point{0, -26}, 1.2f, Color::hex(0x9aa6b6));
}

// Cannon: a long gun on a stone pedestal. The game puts its shot 104 points
// left of and 78 above the cannon's feet, so the barrel's axis is at that
// height and its muzzle ends where the 40-point shot begins.
constexpr float kMountY = 54.0f;  // top of the pedestal, where the carriage stands
constexpr float kBarrelY = kMountY + 24.0f;  // trunnion height: the shot's height
constexpr float kWheelY = kMountY + 8.0f;
constexpr float kMuzzleX = -86.0f;  // the mouth, relative to the trunnion bone at x = 6
const Color kStone = Color::hex(0x8a8f99);

void drawPedestal(Canvas& c) {
  Path p;
  p.moveTo(-24, 0).lineTo(24, 0).lineTo(18, -kMountY).lineTo(-18, -kMountY).close();
  art::shaded(c, p, kStone, 3);
  const Color joint = canvas::darker(kStone, 0.35f);
  for (float y : {-14.0f, -28.0f, -42.0f}) c.line(Point{-21 - y * 0.1f, y}, Point{21 + y * 0.1f, y}, 1.2f, joint);
  c.line(Point{0, -14}, Point{0, -28}, 1.2f, joint);
  c.line(Point{-9, 0}, Point{-9, -14}, 1.2f, joint);
  c.line(Point{9, 0}, Point{9, -14}, 1.2f, joint);
  c.line(Point{-8, -28}, Point{-8, -42}, 1.2f, joint);
  c.line(Point{8, -28}, Point{8, -42}, 1.2f, joint);
}

void drawCarriage(Canvas& c) {
  Path p;
  p.moveTo(-22, 0).lineTo(22, 0).lineTo(18, -20).lineTo(-10, -20).close();
  art::shaded(c, p, kWood, 3);
  c.line(Point{-16, -6}, Point{18, -6}, 1.2f, canvas::darker(kWood, 0.35f));
}

void drawWheel(Canvas& c, Color tint) {
  art::shaded(c, art::ellipse(Point{0, 0}, 8, 8), tint, 2);
  c.fillCircle(Point{0, 0}, 2.5f, canvas::darker(tint, 0.5f));
  c.line(Point{-6, 0}, Point{6, 0}, 1.2f, canvas::darker(tint, 0.35f));
  c.line(Point{0, -6}, Point{0, 6}, 1.2f, canvas::darker(tint, 0.35f));
}

void drawBarrel(Canvas& c) {
  // Trunnion at the origin; the long barrel tapers to the muzzle on the left.
  const float mouth = kMuzzleX + 4;
  Path tube;
  tube.moveTo(10, -10).lineTo(mouth, -7).lineTo(mouth, 7).lineTo(10, 10).quadTo(Point{20, 10}, Point{20, 0})
      .quadTo(Point{20, -10}, Point{10, -10}).close();
  art::shaded(c, tube, kBarrel, 3);
  for (float x : {-6.0f, -40.0f}) c.fillRect(x, -9, 4, 18, Color::hex(0xe0b040));
  Path rim;
  rim.addRoundRect(kMuzzleX, -10, 7, 20, 2.5f);
  art::shaded(c, rim, canvas::lighter(kBarrel, 0.15f), 2);
  c.fill(art::ellipse(Point{kMuzzleX + 1, 0}, 1.8f, 5.5f), Color::hex(0x10121a));
}

void drawFlash(Canvas& c) {
  Path star;
  star.addStar(Point{0, 0}, 8, 9, 4, 0.2f);
  art::flat(c, star, Color::hex(0xffd23a), Color::hex(0xd8581e), 1.5f);
  c.fillCircle(Point{0, 0}, 4, Color::hex(0xfff8d0));
}

}  // namespace

Built makeSword() {
  PartSet parts("sword");
  parts.add("base", drawBase);
  parts.add("blade", drawBlade);
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "sword";
  const char* blades[3] = {"blade1", "blade2", "blade3"};
  for (int i = 0; i < 3; ++i)
    addPartBone(a, b.parts, blades[i], "", kBladeXs[i], kSwordFloor + kBladeRest, 1, "blade");
  addPartBone(a, b.parts, "base", "", 0, kSwordFloor, 2, "base");
  addBox(a, "c1", -27, kSwordFloor, 54, kBaseHeight);
  addBox(a, "c2", -23, kSwordFloor + kBaseHeight, 46, 26);

  // The game plays it at speed 0.5: 36 frames take 72 game frames; the blades
  // thrust one after another.
  constexpr int kCycle = 36;
  Animation& run = a.addAnimation("run", kCycle, true, 0);
  for (int i = 0; i < 3; ++i) {
    const int start = i * 12;
    auto at = [&](int offset) { return (start + offset) % kCycle; };
    const float rest = kSwordFloor + kBladeRest;
    std::vector<std::pair<int, float>> keys = {
        {at(0), rest}, {at(3), rest + 6}, {at(18), rest + 6}, {at(26), rest - 2}, {at(34), rest - 2}};
    for (const auto& k : keys) run.key(blades[i], k.first).at(kBladeXs[i], k.second).eased(Ease::InOut);
    // Close the loop with the value the cycle starts from.
    const Track& t = run.track(blades[i]);
    const float first = *t.keys.front().y;
    if (t.keys.front().frame != 0) {
      // Interpolate the wrap-around so frame 0 and frame 36 agree.
      const Key& last = t.keys.back();
      const float span = static_cast<float>(kCycle - last.frame + t.keys.front().frame);
      const float u = static_cast<float>(kCycle - last.frame) / span;
      const float v = *last.y + (first - *last.y) * u;
      run.key(blades[i], 0).at(kBladeXs[i], v);
      run.key(blades[i], kCycle).at(kBladeXs[i], v);
    } else {
      run.key(blades[i], kCycle).at(kBladeXs[i], first);
    }
  }
  return b;
}

Built makeCannon() {
  PartSet parts("battery_attack");
  parts.add("carriage", drawCarriage);
  parts.add("wheel", [](Canvas& c) { drawWheel(c, kWood); });
  parts.add("wheel_back", [](Canvas& c) { drawWheel(c, canvas::darker(kWood, 0.25f)); });
  parts.add("barrel", drawBarrel);
  parts.add("flash", drawFlash);
  parts.add("pedestal", drawPedestal);
  Built b{Armature{}, parts};
  Armature& a = b.armature;
  a.name = "battery_attack";
  addPartBone(a, b.parts, "pedestal", "", 0, 0, 0, "pedestal");
  addPartBone(a, b.parts, "wheel_b", "", 12, kWheelY, 1, "wheel_back");
  addPartBone(a, b.parts, "carriage", "", 2, kMountY, 2, "carriage");
  addPartBone(a, b.parts, "barrel", "", 6, kBarrelY, 3, "barrel");
  addPartBone(a, b.parts, "wheel_f", "", -10, kWheelY, 4, "wheel");
  Bone& flash = addPartBone(a, b.parts, "flash", "barrel", kMuzzleX - 4, 0, 5, "flash");
  flash.visible = false;
  addBox(a, "c1", -22, 0, 44, kMountY);
  addBox(a, "c2", -22, kMountY, 46, 22);
  addBox(a, "c3", 6 + kMuzzleX, kBarrelY - 9, 20 - kMuzzleX - 6, 18);

  // One shot: 14 frames take 35 game frames at speed 0.4.
  Animation& fire = a.addAnimation("fire", 14, false, 0);
  fire.key("barrel", 0).at(6, kBarrelY).rot(0).eased(Ease::Out);
  fire.key("barrel", 2).at(13, kBarrelY + 1).rot(8).scale(1.08f, 0.92f).eased(Ease::InOut);
  fire.key("barrel", 14).at(6, kBarrelY).rot(0).scale(1, 1);
  fire.key("flash", 0).scale(0.6f, 0.6f).hidden(false).eased(Ease::Out);
  fire.key("flash", 2).scale(1.15f, 1.15f);
  fire.key("flash", 5).scale(0.5f, 0.5f).hidden();
  fire.key("carriage", 0).scale(1, 1).eased(Ease::Out);
  fire.key("carriage", 2).at(4, kMountY).scale(1.04f, 0.9f).eased(Ease::InOut);
  fire.key("carriage", 14).at(2, kMountY).scale(1, 1);
  fire.key("wheel_f", 0).rot(0).eased(Ease::Out);
  fire.key("wheel_f", 3).at(-8, kWheelY).rot(35).eased(Ease::InOut);
  fire.key("wheel_f", 14).at(-10, kWheelY).rot(0);
  fire.key("wheel_b", 0).rot(0).eased(Ease::Out);
  fire.key("wheel_b", 3).at(14, kWheelY).rot(35).eased(Ease::InOut);
  fire.key("wheel_b", 14).at(12, kWheelY).rot(0);
  return b;
}

}  // namespace rig
