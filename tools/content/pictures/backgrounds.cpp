/*
 * Paints the far background, near background and corner light of a theme, with numbers outside 1
 * to 4 getting the castle set. Both backgrounds must join seamlessly with a copy of themselves:
 * skylines are sums of whole waves across the picture, and separate features go through wrapped,
 * which repeats them on the other side when they cross an edge. Layers are painted back to front,
 * so the order of the fills matters, and nearer ground often hides the feet of what stands behind
 * it.
 */
#include "backgrounds.h"

#include <cmath>
#include <vector>

#include "tiles_internal.h"

namespace pictures {
namespace {

constexpr float kW = static_cast<float>(kBackgroundWidth);
// How far the castle's wall reaches past each side of the picture, pixels.
constexpr float kWallOverhang = 16.0f;

// One term of a skyline. Amplitudes are in pixels and add up: waves of 60, 25 and 10 move the line
// at most 95 above or below its base. Phases are in radians.
struct Wave {
  int period;  // whole waves across the picture, so both edges meet
  float amplitude;
  float phase;
};

// Gives the y of a skyline at x. As y grows downwards, a positive wave is subtracted to raise the
// line. Fills, outlines and the feet of trees and cacti all use this function, so they agree on
// where the ground is.
float ridgeHeight(float base, const std::vector<Wave>& waves, float x, float sharpness = 0.0f) {
  float y = base;
  for (const Wave& w : waves) {
    float s = std::sin(2.0f * kPi * static_cast<float>(w.period) * x / kW + w.phase);
    // A zero of the sine becomes a peak (1) and both of its extremes become valleys (-1), so each
    // wave yields two peaks. Sharpness must stay below 1: at 1 the exponent is 0 and the wave
    // turns flat.
    if (sharpness > 0.0f) {
      // Folding the wave gives peaks instead of round hills.
      s = 1.0f - 2.0f * std::pow(std::fabs(s), 1.0f - sharpness);
    }
    y -= w.amplitude * s;
  }
  return y;
}

// The top line of a skyline that repeats every kW pixels: base height minus a
// sum of waves, from the left edge to the right one (open).
Path ridgeTop(float base, const std::vector<Wave>& waves, float sharpness = 0.0f) {
  Path p;
  p.moveTo(0, ridgeHeight(base, waves, 0, sharpness));
  // The step must divide the width for the last point to land on the right edge: 1136 = 284 x 4.
  // ridge uses the same step, so the outline follows the fill exactly.
  for (int i = 4; i <= kBackgroundWidth; i += 4) {
    const float x = static_cast<float>(i);
    p.lineTo(x, ridgeHeight(base, waves, x, sharpness));
  }
  return p;
}

// The skyline filled down to `bottom`.
Path ridge(float base, const std::vector<Wave>& waves, float bottom, float sharpness = 0.0f) {
  Path p;
  p.moveTo(0, bottom);
  for (int i = 0; i <= kBackgroundWidth; i += 4) {
    const float x = static_cast<float>(i);
    p.lineTo(x, ridgeHeight(base, waves, x, sharpness));
  }
  p.lineTo(kW, bottom);
  return p.close();
}

// Draws a feature at x and again one picture width to the left or right when
// it crosses an edge, so that it continues on the neighbouring copy.
template <typename Draw>
void wrapped(float x, float halfWidth, Draw draw) {
  // With x = 20 and halfWidth 80 the feature is drawn at 20 and again at 1156. The callback must
  // take its position from its argument, and anything random must be chosen before the call, or
  // the two halves would not match.
  draw(x);
  if (x - halfWidth < 0.0f) draw(x + kW);
  if (x + halfWidth > kW) draw(x - kW);
}

void sky(Canvas& c, const ThemePalette& t, int height) {
  // The colour changes only from top to bottom, so the left and right edges match.
  c.fillRect(0, 0, kW, static_cast<float>(height),
             Paint::linear(Point{0, 0}, Point{0, static_cast<float>(height)}, t.skyTop, t.skyBottom));
}

void cloud(Canvas& c, float x, float y, float s, Color body, Color shade) {
  // At scale s the cloud reaches from 52s left of x to 56s right of it, within the 80s that
  // farShapes passes to wrapped.
  Path p;
  p.addCircle(Point{x - 30 * s, y}, 22 * s);
  p.addCircle(Point{x, y - 14 * s}, 30 * s);
  p.addCircle(Point{x + 32 * s, y - 2 * s}, 24 * s);
  p.addRoundRect(x - 52 * s, y - 4 * s, 108 * s, 26 * s, 13 * s);
  // The shade is the same shape 5s lower, painted first, so it shows mainly as a rim along the
  // underside.
  c.fill(p.transformed(Transform::translation(0, 5 * s)), shade);
  c.fill(p, body);
}

void stars(Canvas& c, std::uint32_t seed, int count, float maxY, std::uint8_t alpha) {
  tiles::Dice dice(seed);
  for (int i = 0; i < count; ++i) {
    // Centres keep 4 pixels from both sides and radii stay within 2, so the dots cross no edge and
    // need no wrapped copy.
    const Point p{dice.range(4, kW - 4), dice.range(4, maxY)};
    const float r = dice.range(0.8f, 2.0f);
    c.fill(Path().addCircle(p, r), Color(255, 255, 240, alpha));
    if (r > 1.7f) {
      sparkle(c, p, r * 3.0f, Color(255, 255, 240, alpha));
    }
  }
}

// Coordinates are those of the 640 high scene; the caller has already moved the origin below the
// extra strip of sky.
void farShapes(Canvas& c, int n, const ThemePalette& t) {
  const float h = static_cast<float>(kFarSceneHeight);
  switch (n) {
    case 1: {  // meadow: clouds, blue mountains, green far hills
      tiles::Dice dice(11);
      for (int i = 0; i < 6; ++i) {
        // Clouds start about 189 pixels apart (1136 / 6) and shift right by up to 80. Position and
        // size are fixed here, outside the callback, so both copies of a cloud are alike.
        const float x = static_cast<float>(i) * kW / 6.0f + dice.range(0, 80), y = dice.range(70, 220);
        const float s = dice.range(0.7f, 1.2f);
        wrapped(x, 80 * s, [&](float cx) { cloud(c, cx, y, s, Color(255, 255, 255, 235), Color(200, 225, 245, 235)); });
      }
      c.fill(ridge(400, {{2, 60, 0.3f}, {5, 25, 1.1f}, {9, 10, 2.0f}}, h, 0.3f), t.farShapes);
      c.fill(ridge(480, {{3, 30, 2.0f}, {7, 14, 0.4f}}, h), t.farShapes2);
      break;
    }
    case 2: {  // desert: flat-topped buttes and far dunes
      // Despite the name, these waves shape the dunes painted in front at the end of this case;
      // the buttes themselves are the polygons in the loop.
      const std::vector<Wave> buttes = {{3, 40, 0.2f}, {5, 18, 1.4f}};
      for (float bx : {140.0f, 470.0f, 820.0f, 1040.0f}) {
        wrapped(bx, 120, [&](float x) {
          // Gives tops of 330, 380, 380 and 390 for the four buttes. It uses bx, not x, so the
          // copy at the other edge has the same height.
          const float top = 330.0f + std::fmod(bx, 70.0f);
          Path b;
          b.moveTo(x - 110, 500).lineTo(x - 70, top + 20).lineTo(x - 60, top).lineTo(x + 50, top)
              .lineTo(x + 62, top + 18).lineTo(x + 100, 500).close();
          c.fill(b, t.farShapes);
          c.fill(Path().addRect(x - 64, top + 30, 118, 6), canvas::darker(t.farShapes, 0.06f));
        });
      }
      c.fill(ridge(470, buttes, h), t.farShapes2);
      break;
    }
    case 3: {  // snow: white-capped peaks
      const std::vector<Wave> peaks = {{3, 110, 0.5f}, {7, 40, 1.3f}};
      const Path mountains = ridge(360, peaks, h, 0.45f);
      c.fill(mountains, t.farShapes);
      // The clip limits the shading to the mountains and must be undone before the next full-width
      // ridge is painted.
      c.save();
      c.clipTo(mountains);
      // Same waves, with the base 20 lower and a shift of 60, so the darker area starts a constant
      // 80 pixels below the mountain line.
      c.fill(ridge(380, peaks, h, 0.45f).transformed(Transform::translation(0, 60)), canvas::darker(t.farShapes, 0.08f));
      c.restore();
      c.save();
      c.clipTo(mountains);
      // Whatever part of the mountains lies above y = 330 turns white, so high peaks get caps and
      // low ones stay bare.
      c.fillRect(0, 0, kW, 330, Color(255, 255, 255, 230));
      c.restore();
      c.fill(ridge(500, {{4, 24, 0.9f}, {9, 10, 0.1f}}, h), t.farShapes2);
      tiles::Dice dice(33);
      for (int i = 0; i < 60; ++i) {
        c.fill(Path().addCircle(Point{dice.range(0, kW), dice.range(0, 560)}, dice.range(1.0f, 2.4f)),
               Color(255, 255, 255, 200));
      }
      break;
    }
    case 4: {  // cave: ceiling teeth, far rock walls, faint crystal glows
      stars(c, 44, 40, 600, 60);
      Path ceiling;
      ceiling.moveTo(0, 0).lineTo(kW, 0).lineTo(kW, 40);
      // Runs from right to left because the path has just come down the right edge. Each tooth
      // hangs half a step right of x and returns to y = 40, so the ceiling has the same height at
      // both edges.
      for (int i = 24; i >= 0; --i) {
        const float x = kW * static_cast<float>(i) / 24.0f;
        // Varies the teeth without random numbers: i = 0 to 4 gives tips at 40, 84, 128, 62 and
        // 106, then the pattern repeats.
        const float tip = 40.0f + ((i * 37) % 5) * 22.0f;
        ceiling.lineTo(x + kW / 48.0f, tip).lineTo(x, 40);
      }
      c.fill(ceiling.close(), t.farShapes2);
      c.fill(ridge(420, {{3, 50, 0.7f}, {8, 22, 0.2f}}, h, 0.2f), t.farShapes);
      for (float gx : {180.0f, 560.0f, 930.0f}) {
        wrapped(gx, 60, [&](float x) {
          c.fillCircle(Point{x, 470}, 60, Paint::radial(Point{x, 470}, 60, Color(170, 110, 255, 90), Color(170, 110, 255, 0)));
        });
      }
      c.fill(ridge(520, {{5, 18, 1.7f}, {11, 8, 0.5f}}, h), t.farShapes2);
      break;
    }
    default: {  // castle: dusk stars, mountains and a far keep
      stars(c, 55, 70, 360, 200);
      c.fill(ridge(420, {{2, 70, 2.2f}, {6, 25, 0.6f}}, h, 0.35f), t.farShapes);
      for (float kx : {300.0f, 860.0f}) {
        // The half width of 90 covers the tower roofs, which reach 89 pixels to either side.
        wrapped(kx, 90, [&](float x) {
          Path keep;
          keep.addRect(x - 60, 330, 120, 200);
          keep.addRect(x - 85, 290, 36, 240);
          keep.addRect(x + 49, 300, 36, 230);
          for (float tx : {x - 85.0f, x + 49.0f}) {
            keep.addPolygon({{tx - 4, 300}, {tx + 18, 250}, {tx + 40, 300}});
          }
          // Five battlements, 16 wide and 26 apart, run from x - 60 to x + 60, flush with the
          // body. They end at 332, overlapping its top at 330 so no gap shows.
          for (int i = 0; i < 5; ++i) {
            keep.addRect(x - 60 + static_cast<float>(i) * 26, 318, 16, 14);
          }
          c.fill(keep, t.farShapes2);
          for (float wx : {x - 30.0f, x + 10.0f}) {
            c.fill(Path().addRoundRect(wx, 380, 12, 20, 6), Color(255, 210, 120, 200));
          }
        });
      }
      c.fill(ridge(520, {{4, 20, 0.2f}, {9, 8, 1.2f}}, h), canvas::darker(t.farShapes2, 0.15f));
      break;
    }
  }
}

// Soft outline for background shapes: present, but quieter than the playfield's ink.
// Shapes that run across the picture are outlined along their top only: an
// outline down the picture's edges would show as a dark line where the two
// copies meet.
void softOutline(Canvas& c, const Path& p) { c.stroke(p, 2.0f, canvas::withAlpha(kInk, 110)); }

// Paints no sky, only the shapes. Ground and pillars run to h + 4, which puts their lower edge
// outside the picture.
void nearShapes(Canvas& c, int n, const ThemePalette& t) {
  const float h = static_cast<float>(kNearHeight);
  switch (n) {
    case 1: {  // meadow: two rows of rolling hills with round trees
      const std::vector<Wave> back = {{2, 50, 0.6f}, {5, 20, 2.1f}};
      const Path far = ridge(200, back, h + 4);
      c.shadedShapeVertical(far, canvas::tonesOf(t.nearShapes2, 0.25f, 0.15f), kInk, 0, 6);
      for (float tx : {90.0f, 380.0f, 640.0f, 980.0f}) {
        wrapped(tx, 40, [&](float x) {
          // The foot is planted 10 pixels below the hill line. The skyline repeats every kW
          // pixels, so a wrapped copy gets the same y.
          const float y = ridgeHeight(200, back, x) + 10;
          c.fill(Path().addRect(x - 4, y - 30, 8, 34), Color::hex(0x6a4a30));
          // The main circle ends at y - 20 and the trunk starts at y - 30, so the crown, painted
          // second, hides the joint.
          const Path crown = Path().addCircle(Point{x, y - 46}, 26).addCircle(Point{x - 18, y - 30}, 16).addCircle(Point{x + 18, y - 30}, 16);
          c.shadedShape(crown, canvas::tonesOf(canvas::darker(t.nearShapes, 0.05f), 0.25f, 0.25f), kInk, 0, 5);
          softOutline(c, crown);
        });
      }
      softOutline(c, ridgeTop(200, back));
      const std::vector<Wave> front = {{3, 40, 1.9f}, {7, 14, 0.3f}};
      // Painted after the trees, so the front hill can cover the lower parts of those behind it.
      const Path near = ridge(290, front, h + 4);
      c.shadedShapeVertical(near, canvas::tonesOf(t.nearShapes, 0.3f, 0.2f), kInk, 0, 8);
      softOutline(c, ridgeTop(290, front));
      break;
    }
    case 2: {  // desert: dunes with cacti
      const std::vector<Wave> back = {{2, 40, 2.6f}, {5, 16, 0.4f}};
      const Path far = ridge(220, back, h + 4);
      c.shadedShapeVertical(far, canvas::tonesOf(t.nearShapes, 0.3f, 0.2f), kInk, 0, 8);
      softOutline(c, ridgeTop(220, back));
      for (float cx : {200.0f, 700.0f, 1010.0f}) {
        wrapped(cx, 30, [&](float x) {
          // These waves and the base 300 appear again in the fill and the outline of the near dune
          // below; all three must stay equal. The cactus ends a few pixels under that line, and
          // the dune, painted later, hides its foot.
          const float y = ridgeHeight(300, {{3, 34, 0.8f}, {8, 10, 1.5f}}, x) + 6;
          Path cactus;
          cactus.addRoundRect(x - 8, y - 90, 16, 92, 8);
          cactus.addRoundRect(x - 30, y - 70, 12, 34, 6).addRect(x - 26, y - 44, 20, 10);
          cactus.addRoundRect(x + 18, y - 80, 12, 30, 6).addRect(x + 6, y - 58, 20, 10);
          c.shadedShape(cactus, canvas::tonesOf(Color::hex(0x6aa85a), 0.25f, 0.25f), kInk, 0, 4);
          softOutline(c, cactus);
        });
      }
      const Path near = ridge(300, {{3, 34, 0.8f}, {8, 10, 1.5f}}, h + 4);
      c.shadedShapeVertical(near, canvas::tonesOf(t.nearShapes2, 0.35f, 0.2f), kInk, 0, 8);
      softOutline(c, ridgeTop(300, {{3, 34, 0.8f}, {8, 10, 1.5f}}));
      break;
    }
    case 3: {  // snow: pines on snowy slopes
      const std::vector<Wave> slope = {{2, 36, 1.2f}, {6, 12, 0.2f}};
      for (int i = 0; i < 14; ++i) {
        // The remainders spread the pines unevenly: offsets of 0, 13, 26, 39 and 12 for the first
        // five, with scales of 0.8, 1.0, 1.2, 0.9 and 1.1.
        const float px = static_cast<float>(i) * kW / 14.0f + static_cast<float>((i * 53) % 40);
        const float s = 0.8f + static_cast<float>((i * 7) % 5) * 0.1f;
        wrapped(px, 50 * s, [&](float x) {
          const float base = ridgeHeight(260, slope, x) + 10;
          Path tree;
          // At scale 1 the tiers start 150, 110 and 70 above the base and are 60 high, so each
          // overlaps the next by 20 and the tree has no gaps.
          for (int k = 0; k < 3; ++k) {
            const float top = base - (150 - static_cast<float>(k) * 40) * s;
            const float w = (28 + static_cast<float>(k) * 14) * s;
            tree.addPolygon({{x, top}, {x + w, top + 60 * s}, {x - w, top + 60 * s}});
          }
          tree.addRect(x - 6 * s, base - 32 * s, 12 * s, 34 * s);
          c.shadedShape(tree, canvas::tonesOf(t.nearShapes, 0.2f, 0.25f), kInk, 0, 5);
          c.save();
          // The snow bands are plain rectangles 120 wide; the clip trims them to the tree. It is
          // lifted before softOutline, which would otherwise lose the outer half of its stroke.
          c.clipTo(tree);
          for (int k = 0; k < 3; ++k) {
            // Must match the tier tops computed above, or the snow would leave the tips of the
            // tiers.
            const float top = base - (150 - static_cast<float>(k) * 40) * s;
            c.fillRect(x - 60, top, 120, 16 * s, Color(244, 249, 255, 235));
          }
          c.restore();
          softOutline(c, tree);
        });
      }
      const Path snow = ridge(260, slope, h + 4);
      c.shadedShapeVertical(snow, Tones{Color(255, 255, 255), Color::hex(0xdce8f8), Color::hex(0xb8cce8)}, kInk, 0, 8);
      softOutline(c, ridgeTop(260, slope));
      break;
    }
    case 4: {  // cave: stalagmite pillars and glowing crystals
      for (int i = 0; i < 7; ++i) {
        const float px = static_cast<float>(i) * kW / 7.0f + 40.0f;
        // Tops cycle through 60, 100, 140, 180 and 220 while half widths cycle through 50, 64, 78
        // and 92; the unequal cycles keep neighbouring pillars different.
        const float top = 60.0f + static_cast<float>((i * 71) % 5) * 40.0f;
        const float w = 50.0f + static_cast<float>((i * 13) % 4) * 14.0f;
        // The first pillar, at x = 40 with half width 50, crosses the left edge and is drawn again
        // at 1176.
        wrapped(px, w, [&](float x) {
          Path pillar;
          pillar.moveTo(x - w, h + 4).cubicTo(Point{x - w * 0.4f, h - 100}, Point{x - w * 0.35f, top + 40}, Point{x, top})
              .cubicTo(Point{x + w * 0.35f, top + 40}, Point{x + w * 0.4f, h - 100}, Point{x + w, h + 4}).close();
          c.shadedShape(pillar, canvas::tonesOf(t.nearShapes, 0.25f, 0.3f), kInk, 0, 8);
          softOutline(c, pillar);
        });
      }
      for (float gx : {120.0f, 450.0f, 760.0f, 1060.0f}) {
        wrapped(gx, 40, [&](float x) {
          // The glow comes first so that the crystals stand in front of it; it fades to nothing at
          // its rim and leaves no visible circle.
          c.fillCircle(Point{x, 330}, 45, Paint::radial(Point{x, 330}, 45, Color(120, 230, 255, 120), Color(120, 230, 255, 0)));
          Path crystal;
          crystal.addPolygon({{x - 14, 360}, {x - 8, 310}, {x - 2, 360}});
          crystal.addPolygon({{x - 4, 360}, {x + 4, 290}, {x + 12, 360}});
          crystal.addPolygon({{x + 8, 360}, {x + 16, 322}, {x + 22, 360}});
          c.shadedShape(crystal, canvas::tonesOf(Color::hex(0x6ad8f0), 0.4f, 0.3f), kInk, 0, 3);
          softOutline(c, crystal);
        });
      }
      // The same base and waves are written out again for the outline below; change both together.
      const Path floor = ridge(350, {{4, 12, 0.5f}, {9, 6, 1.1f}}, h + 4);
      c.shadedShapeVertical(floor, canvas::tonesOf(t.nearShapes2, 0.2f, 0.2f), kInk, 0, 6);
      softOutline(c, ridgeTop(350, {{4, 12, 0.5f}, {9, 6, 1.1f}}));
      break;
    }
    default: {  // castle: towers with battlements and lit windows
      for (int i = 0; i < 5; ++i) {
        const float px = static_cast<float>(i) * kW / 5.0f + 60.0f;
        const float top = 80.0f + static_cast<float>((i * 3) % 4) * 36.0f;
        const float w = 44.0f + static_cast<float>(i % 2) * 14.0f;
        wrapped(px, w + 10, [&](float x) {
          Path tower;
          tower.addRect(x - w, top, 2 * w, h + 4 - top);
          // Four battlements share the ledge's width of 2w + 12. For w = 44 that is a pitch of 25:
          // 17 of stone and a gap of 8.
          for (int k = 0; k < 4; ++k) {
            const float bx = x - w - 6 + static_cast<float>(k) * (2 * w + 12) / 4.0f;
            tower.addRect(bx, top - 18, (2 * w + 12) / 4.0f - 8, 20);
          }
          tower.addRect(x - w - 6, top - 2, 2 * w + 12, 12);
          c.shadedShape(tower, canvas::tonesOf(t.nearShapes, 0.2f, 0.25f), kInk, 0, 6);
          softOutline(c, tower);
          // A tower with its top at 80 gets windows at 120, 200 and 280. The wall painted
          // afterwards covers the lowest part of the towers, windows included.
          for (float wy = top + 40; wy < h - 60; wy += 80) {
            const Path win = Path().addRoundRect(x - 8, wy, 16, 30, 8);
            c.fill(win, Paint::linear(Point{0, wy}, Point{0, wy + 30}, Color::hex(0xffe08a), Color::hex(0xf0a040)));
            c.stroke(win, 2.0f, canvas::withAlpha(kInk, 160));
          }
        });
      }
      Path wall;
      // Wider than the picture: the shading of its ends must not show where
      // two copies meet.
      wall.addRect(-kWallOverhang, 300, kW + 2 * kWallOverhang, h - 296);
      // Each battlement leaves 4 pixels of its pitch free on the left and 8 on the right. The last
      // one ends at 1128, so the gap across the seam is 8 + 4 = 12, like the others.
      for (int k = 0; k < 36; ++k) {
        wall.addRect(static_cast<float>(k) * kW / 36.0f + 4, 286, kW / 36.0f - 12, 16);
      }
      c.shadedShape(wall, canvas::tonesOf(t.nearShapes2, 0.2f, 0.2f), kInk, 0, 5);
      // A separate path for the outline: it leaves out the wall's sides and bottom. Its
      // battlements must use the same numbers as the filled ones above.
      Path wallTop;
      wallTop.moveTo(0, 300).lineTo(kW, 300);
      for (int k = 0; k < 36; ++k) {
        wallTop.addRect(static_cast<float>(k) * kW / 36.0f + 4, 286, kW / 36.0f - 12, 16);
      }
      softOutline(c, wallTop);
      break;
    }
  }
}

}  // namespace

Image farBackgroundAsShown(int n) {
  Image img(kBackgroundWidth, kFarHeight);
  Canvas c(img);
  // The sky is painted before the origin moves down by 80 (720 - 640), so it also fills the strip
  // above the scene.
  sky(c, theme(n), kFarHeight);
  c.translate(0, static_cast<float>(kFarHeight - kFarSceneHeight));
  farShapes(c, n, theme(n));
  return img;
}

// Drawn at full size and then reduced, 1136 x 720 to 568 x 360.
Image farBackground(int n) { return farBackgroundAsShown(n).downsampled(kFarStoredShrink); }

Image nearBackground(int n) {
  Image img(kBackgroundWidth, kNearHeight);
  Canvas c(img);
  nearShapes(c, n, theme(n));
  return img;
}

Image cornerLight(int n) {
  Image img(kLightSize, kLightSize);
  Canvas c(img);
  // The light hangs at the top-right corner of the screen; its glow falls towards the middle.
  const Point centre{215, 85};
  // The glows reach past the top and right edges and are cut off there, but they must fade out
  // before the left and bottom ones, where a cut would show. Around (215, 85) a radius of 150 ends
  // at x = 65 and y = 235.
  switch (n) {
    case 1:
    case 2: {
      const Color glow = n == 1 ? Color(255, 250, 200, 150) : Color(255, 230, 150, 170);
      c.fillCircle(centre, 150, Paint::radial(centre, 150, {{0.0f, glow}, {0.4f, canvas::withAlpha(glow, 70)}, {1.0f, canvas::withAlpha(glow, 0)}}));
      // Twelve thin triangles, 30 degrees apart, run from radius 62 to 120. They start outside the
      // disc of radius 50, which leaves a gap around it.
      for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * kPi / 6.0f + 0.13f;
        Path ray;
        ray.moveTo(centre.x + std::cos(a - 0.08f) * 62, centre.y + std::sin(a - 0.08f) * 62)
            .lineTo(centre.x + std::cos(a) * 120, centre.y + std::sin(a) * 120)
            .lineTo(centre.x + std::cos(a + 0.08f) * 62, centre.y + std::sin(a + 0.08f) * 62).close();
        c.fill(ray, Color(255, 240, 160, 110));
      }
      c.shadedShape(Path().addCircle(centre, 50), Tones{Color::hex(0xfffbd0), Color::hex(0xffe066), Color::hex(0xffb830)},
                    canvas::withAlpha(Color::hex(0xe89020), 220), 3.0f, 6.0f);
      break;
    }
    case 3: {
      c.fillCircle(centre, 140, Paint::radial(centre, 140, {{0.0f, Color(255, 255, 255, 170)}, {0.45f, Color(230, 240, 255, 70)}, {1.0f, Color(230, 240, 255, 0)}}));
      c.fill(Path().addCircle(centre, 44), Paint::radial(Point{centre.x - 10, centre.y - 10}, 50, Color(255, 255, 250), Color::hex(0xf0f4ff)));
      c.stroke(Path().addCircle(centre, 60), 3.0f, Color(255, 255, 255, 90));
      break;
    }
    case 4: {
      // A lamp hanging from the cave roof.
      const Point lamp{210, 120};
      c.fillCircle(lamp, 150, Paint::radial(lamp, 150, {{0.0f, Color(255, 200, 110, 170)}, {0.5f, Color(255, 170, 80, 60)}, {1.0f, Color(255, 160, 60, 0)}}));
      // The cord ends at the top of the lamp's body and is drawn first, so the upper cap covers
      // its end.
      c.line(Point{lamp.x, 0}, Point{lamp.x, lamp.y - 30}, 3.0f, kInk);
      c.shadedShape(Path().addRoundRect(lamp.x - 18, lamp.y - 30, 36, 52, 8), Tones{Color::hex(0xfff6c0), Color::hex(0xffd86a), Color::hex(0xe8a030)}, kInk, 3.0f, 5.0f);
      c.shadedShape(Path().addRoundRect(lamp.x - 22, lamp.y - 36, 44, 9, 3), canvas::tonesOf(Color::hex(0x4a4458)), kInk, 2.5f, 2.0f);
      c.shadedShape(Path().addRoundRect(lamp.x - 22, lamp.y + 20, 44, 9, 3), canvas::tonesOf(Color::hex(0x4a4458)), kInk, 2.5f, 2.0f);
      break;
    }
    default: {
      // A crescent moon.
      c.fillCircle(centre, 140, Paint::radial(centre, 140, {{0.0f, Color(255, 240, 210, 140)}, {0.45f, Color(220, 200, 255, 50)}, {1.0f, Color(220, 200, 255, 0)}}));
      // The moon gets a picture of its own because erasing on the main canvas would also cut a
      // hole in the glow.
      Image moon(kLightSize, kLightSize);
      Canvas m(moon);
      m.shadedShape(Path().addCircle(centre, 46), Tones{Color::hex(0xfffbe8), Color::hex(0xf4e8c0), Color::hex(0xd8c890)}, kInk, 0.0f, 5.0f);
      m.setBlendMode(canvas::BlendMode::Erase);
      // The erasing circle is shifted up and left and reaches past the disc there, leaving a
      // crescent thickest at the lower right, about 35 pixels.
      m.fill(Path().addCircle(Point{centre.x - 26, centre.y - 14}, 40), Color(0, 0, 0));
      // The outline is added after the erasing, so it follows the crescent's inner curve as well.
      c.drawImage(moon.withOutline(2.5f, canvas::withAlpha(kInk, 200)), 0, 0);
      break;
    }
  }
  return img;
}

}  // namespace pictures
