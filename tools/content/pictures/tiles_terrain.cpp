/*
 * Draws the terrain and block tiles, one kind per function, onto a caller's canvas in the square
 * from (0, 0) to (kT, kT). Work goes from back to front, so the order of the calls decides what
 * covers what. Ground tops combine two helper paths with earthFill or castleWall, while the solid
 * blocks start from blockBase and add their own marks. Nothing is kept between calls: the
 * scattered details come from a Dice built from the seed passed in. Edges that must meet a
 * neighbouring tile run past the border or end at a fixed height.
 */
#include <algorithm>
#include <cmath>

#include "tiles_internal.h"

namespace pictures::tiles {
namespace {

// Depth of the top layer (grass, sand, snow, ...) of a ground tile, pixels.
constexpr float kTopDepth = 15.0f;
// Shared by the fill outline in endShape and the ink edge in groundTop. Both must round the corner
// by the same amount, or the ink would leave the edge of the fill.
constexpr float kEndRadius = 12.0f;

// Goes clockwise from the top left. A rounded corner stops r short of the corner and uses the
// corner point itself as the control point, so the curve runs smoothly into both sides. With
// End::Left the path starts at (12, 0) and its last curve comes back to that point; with End::None
// it is the plain square.
Path endShape(End end) {
  // The outline of a ground tile: a square with its outer top corner rounded at a platform end.
  const float r = kEndRadius;
  Path p;
  const bool left = end == End::Left || end == End::Both;
  const bool right = end == End::Right || end == End::Both;
  p.moveTo(left ? r : 0.0f, 0.0f);
  if (right) {
    p.lineTo(kT - r, 0).quadTo(Point{kT, 0}, Point{kT, r});
  } else {
    p.lineTo(kT, 0);
  }
  p.lineTo(kT, kT).lineTo(0, kT);
  if (left) {
    p.lineTo(0, r).quadTo(Point{0, 0}, Point{r, 0});
  } else {
    p.lineTo(0, 0);
  }
  return p.close();
}

// The lower edge of the top layer: a wave that repeats every tile so that
// neighbouring tiles meet without a step.
Path topLayerShape(Top top, float depth) {
  Path p;
  // The top and sides of the layer lie 2 pixels outside the tile, so a stroke along the path shows
  // the wave and not a frame around the tile.
  p.moveTo(-2, -2).lineTo(kT + 2, -2).lineTo(kT + 2, depth);
  const int bumps = top == Top::Rock ? 5 : 4;
  const float step = kT / static_cast<float>(bumps);
  // Counts down because the path has just come down the right side and must return to the left.
  // Each bump ends at exactly depth, which gives both tile borders the same height.
  for (int i = bumps; i > 0; --i) {
    const float x0 = step * static_cast<float>(i), x1 = step * static_cast<float>(i - 1);
    const float xm = (x0 + x1) * 0.5f;
    switch (top) {
      case Top::Grass:
        // A quadratic curve reaches only half way to its control point: at depth 15 the control is
        // at 24 and the tuft hangs down to 19.5.
        p.quadTo(Point{xm, depth + 9.0f}, Point{x1, depth});
        break;
      case Top::Snow:
        // Control points 2 pixels beyond both ends give fuller, rounder lobes than grass. The
        // cubic covers three quarters of the 10 pixels, so a lobe hangs 7.5 below depth.
        p.cubicTo(Point{x0 - 2, depth + 10.0f}, Point{x1 + 2, depth + 10.0f}, Point{x1, depth});
        break;
      case Top::Sand:
        // Even bumps dip and odd ones rise, which makes a loose ripple. With four bumps, two go
        // each way.
        p.quadTo(Point{xm, depth + (i % 2 == 0 ? 5.0f : -3.0f)}, Point{x1, depth});
        break;
      case Top::Rock:
        // Five bumps is an odd count, so the first and last are both the shallow 3 pixel kind and
        // the 6 pixel ones stay inside.
        p.lineTo(xm, depth + (i % 2 == 0 ? 6.0f : 3.0f)).lineTo(x1, depth);
        break;
      case Top::Battlement:
        p.lineTo(x1, depth);
        break;
    }
  }
  p.lineTo(-2, depth);
  return p.close();
}

}  // namespace

// Covers the whole square first, so callers need no background. The pebbles and specks share one
// Dice, so a pick added or removed early changes every detail drawn after it.
void earthFill(Canvas& c, int themeNumber, std::uint32_t seed) {
  const ThemePalette& t = theme(themeNumber);
  c.fillRect(0, 0, kT, kT, t.groundFill);
  Dice dice(seed);
  // Pebbles and specks stay clear of the tile border so that fill tiles repeat seamlessly.
  for (int i = 0; i < 5; ++i) {
    // Braces evaluate from left to right, so x is picked before y. The inset of 8 has to exceed
    // the widest pebble, 4.5 * 1.3 = 5.85 pixels; enlarging pebbles means enlarging the inset too.
    const Point p{dice.range(8, kT - 8), dice.range(8, kT - 8)};
    const float r = dice.range(2.0f, 4.5f);
    c.fill(Path().addEllipse(p, r * 1.3f, r), t.groundDetail);
    c.fill(Path().addEllipse(Point{p.x - 0.6f, p.y - 0.8f}, r * 0.7f, r * 0.45f), canvas::lighter(t.groundFill, 0.2f));
  }
  for (int i = 0; i < 6; ++i) {
    const Point p{dice.range(4, kT - 4), dice.range(4, kT - 4)};
    c.fill(Path().addCircle(p, dice.range(0.8f, 1.5f)), canvas::darker(t.groundFill, 0.18f));
  }
}

// Paints body, shadow, top layer and surface details inside the clip of endShape, then adds the
// ink edge without it. Pixels outside a rounded corner are left as they were.
void groundTop(Canvas& c, int themeNumber, Top top, End end) {
  const ThemePalette& t = theme(themeNumber);
  const Path outline = endShape(end);
  c.save();
  c.clipTo(outline);
  if (top == Top::Battlement) {
    castleWall(c);
  } else {
    // The seed mixes theme and end, so the left, middle and right tiles of one theme get different
    // pebbles, yet the same tile comes out alike each time.
    earthFill(c, themeNumber, static_cast<std::uint32_t>(themeNumber * 31 + static_cast<int>(end)));
  }
  const float depth = top == Top::Battlement ? 14.0f : kTopDepth;
  const Path layer = topLayerShape(top, depth);
  const Tones tones = canvas::tonesOf(t.groundTop, 0.35f, top == Top::Snow ? 0.18f : 0.3f);
  // The same layer moved down 2.5 pixels and painted first leaves a dark strip under the wave, as
  // if the layer cast a shadow on the earth.
  c.fill(layer.transformed(Transform::translation(0, 2.5f)), canvas::darker(t.groundFill, 0.35f));
  c.shadedShapeVertical(layer, tones, kInk, 0.0f, 3.0f);
  switch (top) {
    case Top::Grass:
      for (float x = 4; x < kT; x += 8) {
        c.line(Point{x, 4.5f}, Point{x + 2.5f, 8.5f}, 1.3f, tones.light);
      }
      break;
    case Top::Sand:
      for (float x = 6; x < kT; x += 11) {
        c.fill(Path().addCircle(Point{x, 7.0f + std::fmod(x, 3.0f)}, 1.1f), tones.dark);
      }
      break;
    case Top::Snow:
      c.fill(Path().addRect(0, 2.5f, kT, 3.0f), Color(255, 255, 255, 200));
      break;
    case Top::Rock:
      for (float x = 9; x < kT; x += 17) {
        c.line(Point{x, 4.0f}, Point{x + 4.0f, 9.0f}, 1.2f, tones.dark);
      }
      break;
    case Top::Battlement:
      // The limit is inclusive so that a joint also falls on the right border. In a 52 pixel tile
      // the joints are at 0, 26 and 52, and the halves at the borders complete each other in
      // neighbouring tiles.
      for (float x = 0; x <= kT; x += 26) {
        c.line(Point{x, 0}, Point{x, depth}, kDetailLine, kInk);
      }
      c.line(Point{0, depth}, Point{kT, depth}, kDetailLine, kInk);
      break;
  }
  c.stroke(layer, kDetailLine, canvas::withAlpha(kInk, 160));
  // Drop the clip before inking, otherwise it could trim the outer side of the edge line at a
  // rounded corner.
  c.restore();
  // The walking surface and the platform ends carry the ink outline.
  Path edge;
  const bool left = end == End::Left || end == End::Both;
  const bool right = end == End::Right || end == End::Both;
  const float r = kEndRadius;
  // The line starts and ends 2 pixels beyond the tile, so its butt ends are cut off by the canvas
  // and not seen. With End::None it is just a straight line at y = 1.
  edge.moveTo(left ? 0.0f : -2.0f, left ? kT + 2 : 1.0f);
  if (left) {
    edge.lineTo(1.0f, r).quadTo(Point{1.0f, 1.0f}, Point{r, 1.0f});
  }
  if (right) {
    edge.lineTo(kT - r, 1.0f).quadTo(Point{kT - 1.0f, 1.0f}, Point{kT - 1.0f, r}).lineTo(kT - 1.0f, kT + 2);
  } else {
    edge.lineTo(kT + 2, 1.0f);
  }
  c.stroke(edge, kTileOutline + 0.5f, kInk, canvas::LineCap::Butt);
}

// The mortar is the background showing through: each brick is inset by 1 pixel, which leaves 2
// pixel joints, also across tile borders.
void brickWall(Canvas& c, Color base, Color mortar) {
  c.fillRect(0, 0, kT, kT, mortar);
  const float rowH = kT / 4.0f;
  for (int row = 0; row < 4; ++row) {
    const float y = static_cast<float>(row) * rowH;
    // Odd rows move by half of the 26 pixel pitch. In a 52 pixel tile their bricks start at -13,
    // 13 and 39, and the half cut off on the right continues as the left half in the next tile.
    const float shift = (row % 2 == 0) ? 0.0f : -13.0f;
    for (float x = shift; x < kT; x += 26.0f) {
      const Path brick = Path().addRoundRect(x + 1.0f, y + 1.0f, 24.0f, rowH - 2.0f, 1.5f);
      c.shadedShape(brick, canvas::tonesOf(base, 0.3f, 0.3f), kInk, 0.0f, 2.0f);
    }
  }
}

// Lays a two by two grid over a dark joint colour. Each stone takes three picks from the Dice in
// order: its tone, then the x and y of its pit.
void stoneBricks(Canvas& c, Color base, std::uint32_t seed) {
  c.fillRect(0, 0, kT, kT, canvas::darker(base, 0.45f));
  Dice dice(seed);
  const float half = kT / 2.0f;
  for (int i = 0; i < 4; ++i) {
    // The remainder gives the column and the quotient the row, so i = 2 is the lower left stone.
    const float x = static_cast<float>(i % 2) * half, y = static_cast<float>(i / 2) * half;
    const Color tone = canvas::mix(base, canvas::lighter(base, 0.2f), dice.range(0.0f, 1.0f));
    const Path stone = Path().addRoundRect(x + 1.5f, y + 1.5f, half - 3.0f, half - 3.0f, 3.0f);
    c.shadedShape(stone, canvas::tonesOf(tone, 0.3f, 0.3f), kInk, 0.0f, 2.5f);
    c.fill(Path().addCircle(Point{x + dice.range(7, half - 7), y + dice.range(7, half - 7)}, 1.3f),
           canvas::darker(tone, 0.25f));
  }
}

namespace {

// A raised block with a bevel, filling the whole tile, for every solid block kind.
void blockBase(Canvas& c, const Tones& tones) {
  const Path block = Path().addRoundRect(1.0f, 1.0f, kT - 2.0f, kT - 2.0f, 4.0f);
  c.shadedShape(block, tones, kInk, kTileOutline, 4.0f);
}

}  // namespace

// The brick look returns early and has no cracks; only the stone look goes through blockBase.
void breakableBlock(Canvas& c, bool brickLook) {
  if (brickLook) {
    const Color base = Color::hex(0xc8583a);
    c.save();
    // The same rounded square as in blockBase, so both looks have one silhouette. Change the two
    // together.
    c.clipTo(Path().addRoundRect(1.0f, 1.0f, kT - 2.0f, kT - 2.0f, 4.0f));
    brickWall(c, base, Color::hex(0x5a2a22));
    c.restore();
    // Stroked after the restore because the clip runs along the middle of this line and would
    // remove its outer half.
    c.stroke(Path().addRoundRect(1.0f, 1.0f, kT - 2.0f, kT - 2.0f, 4.0f), kTileOutline, kInk);
    return;
  }
  const Tones stone{Color::hex(0xd4cbbd), Color::hex(0xaea391), Color::hex(0x7a6f62)};
  blockBase(c, stone);
  // Cracks tell the player this block can be broken.
  Path crack;
  crack.moveTo(14, 6).lineTo(20, 17).lineTo(16, 26).lineTo(24, 36);
  // Starts on the second point of the first crack, which makes that crack fork.
  crack.moveTo(20, 17).lineTo(30, 19);
  crack.moveTo(44, 30).lineTo(36, 36).lineTo(38, 45);
  c.stroke(crack, kDetailLine, kInk);
}

// The point p is the anchor and s the scale of all offsets. With s = 22 the hook is 7.48 wide and
// the dot sits 15.84 below p.
void questionMark(Canvas& c, Point p, float s, Color color) {
  Path hook;
  hook.moveTo(p.x - 0.45f * s, p.y - 0.35f * s)
      .cubicTo(Point{p.x - 0.45f * s, p.y - 0.95f * s}, Point{p.x + 0.5f * s, p.y - 0.95f * s},
               Point{p.x + 0.45f * s, p.y - 0.4f * s})
      .cubicTo(Point{p.x + 0.42f * s, p.y - 0.05f * s}, Point{p.x, p.y}, Point{p.x, p.y + 0.3f * s});
  const Point dot{p.x, p.y + 0.72f * s};
  // The ink is 3 pixels wider on the line but 1.5 larger on the dot's radius, so both get a 1.5
  // pixel rim. All ink goes down before any colour, so no rim can cover the other part.
  c.stroke(hook, s * 0.34f + 3.0f, kInk);
  c.fill(Path().addCircle(dot, s * 0.17f + 1.5f), kInk);
  c.stroke(hook, s * 0.34f, color);
  c.fill(Path().addCircle(dot, s * 0.17f), color);
}

void coinBlock(Canvas& c) {
  blockBase(c, Tones{Color::hex(0xffe27a), Color::hex(0xffbf2a), Color::hex(0xd7860e)});
  for (const Point p : {Point{7, 7}, Point{45, 7}, Point{7, 45}, Point{45, 45}}) {
    c.fill(Path().addCircle(p, 2.0f), Color::hex(0x8a5208));
  }
  questionMark(c, Point{26.5f, 24.0f}, 22.0f, Color(255, 255, 255));
}

void usedBlock(Canvas& c) {
  blockBase(c, Tones{Color::hex(0xb38a66), Color::hex(0x8c6646), Color::hex(0x5e4230)});
  for (const Point p : {Point{8, 8}, Point{44, 8}, Point{8, 44}, Point{44, 44}}) {
    c.fill(Path().addCircle(p, 2.4f), Color::hex(0x3e2a1e));
    c.fill(Path().addCircle(Point{p.x - 0.6f, p.y - 0.6f}, 1.0f), Color::hex(0xc8a080));
  }
}

void metalBlock(Canvas& c) {
  blockBase(c, Tones{Color::hex(0xe0e6f0), Color::hex(0xa8b2c4), Color::hex(0x6a7488)});
  c.stroke(Path().addRoundRect(8, 8, kT - 16, kT - 16, 3), kDetailLine, Color::hex(0x5a6478));
  // The rivets come after the inner frame because they reach it: centre 6 plus radius 2.2 passes
  // the frame line at 8.
  for (const Point p : {Point{6, 6}, Point{46, 6}, Point{6, 46}, Point{46, 46}, Point{26, 6}, Point{26, 46},
                        Point{6, 26}, Point{46, 26}}) {
    c.fill(Path().addCircle(p, 2.2f), Color::hex(0x4e586c));
    c.fill(Path().addCircle(Point{p.x - 0.6f, p.y - 0.6f}, 0.9f), Color(255, 255, 255));
  }
}

void crate(Canvas& c) {
  blockBase(c, Tones{Color::hex(0xe8b070), Color::hex(0xc8864a), Color::hex(0x8e5a2e)});
  const Color plank = Color::hex(0x7a4a24);
  c.stroke(Path().addRect(7, 7, kT - 14, kT - 14), 2.5f, plank);
  c.line(Point{9, 9}, Point{kT - 9, kT - 9}, 5.0f, plank);
  // Half as wide as the dark line beneath it, so 1.25 pixels of dark remain on both sides as the
  // edge of the brace.
  c.line(Point{9, 9}, Point{kT - 9, kT - 9}, 2.5f, Color::hex(0xd89a5a));
  for (float y : {18.0f, 34.0f}) {
    c.line(Point{4, y}, Point{8, y}, 1.2f, plank);
    c.line(Point{kT - 8, y}, Point{kT - 4, y}, 1.2f, plank);
  }
}

void iceBlock(Canvas& c) {
  const Tones ice{Color::hex(0xeaffff), Color::hex(0xa8e4f8), Color::hex(0x6aaee0)};
  blockBase(c, ice);
  // Both glints are translucent, so the bevel and tones of the block still show through them.
  c.line(Point{10, 40}, Point{40, 10}, 4.0f, Color(255, 255, 255, 170));
  c.line(Point{20, 44}, Point{44, 20}, 2.0f, Color(255, 255, 255, 140));
  c.stroke(Path().moveTo(30, 30).lineTo(36, 38).lineTo(33, 46), 1.0f, Color::hex(0x5a9ed0));
}

void spikes(Canvas& c) {
  // A dark base plate with four steel spikes: danger must read on every theme.
  const Path plate = Path().addRoundRect(1, 38, kT - 2, 13, 3);
  c.shadedShape(plate, canvas::tonesOf(Color::hex(0x5a5068)), kInk, kTileOutline, 2.5f);
  // Four spikes of 12.5 pixels fill x = 1 to 51. Their feet are at 39, one pixel below the top of
  // the plate, so no gap opens between them.
  for (int i = 0; i < 4; ++i) {
    const float x = 1.0f + static_cast<float>(i) * 12.5f;
    const Path spike = Path().addPolygon({{x, 39}, {x + 6.25f, 3}, {x + 12.5f, 39}});
    c.fill(spike, Color::hex(0xb8c0d0));
    c.fill(Path().addPolygon({{x + 6.25f, 3}, {x + 12.5f, 39}, {x + 6.25f, 39}}), Color::hex(0x7a8498));
    // The glint follows the left flank: at y = 19 that flank is about 3.47 from x, and the glint's
    // corner is at 3.5. A wider one would spill out of the spike.
    c.fill(Path().addPolygon({{x + 6.25f, 3}, {x + 3.5f, 19}, {x + 6.25f, 19}}), Color(255, 255, 255));
    c.stroke(spike, kTileOutline, kInk);
  }
  for (int i = 0; i < 4; ++i) {
    c.fill(Path().addCircle(Point{7.25f + static_cast<float>(i) * 12.5f, 45}, 1.6f), Color::hex(0xff5a4a));
  }
}

void floatingPlatform(Canvas& c, End end) {
  const bool left = end == End::Left || end == End::Both;
  const bool right = end == End::Right || end == End::Both;
  // An open side runs 6 pixels past the tile, which puts its outline and shading off the canvas,
  // so neighbouring pieces join without a seam. A closed side stops 1 pixel inside.
  const float x0 = left ? 1.0f : -6.0f, x1 = right ? kT - 1.0f : kT + 6.0f;
  Path slab;
  slab.moveTo(x0 + (left ? 6 : 0), 1).lineTo(x1 - (right ? 6 : 0), 1);
  if (right) {
    slab.quadTo(Point{x1, 1}, Point{x1, 7}).lineTo(x1, 34).quadTo(Point{x1, 48}, Point{x1 - 14, 50});
  } else {
    slab.lineTo(x1, 1).lineTo(x1, 50);
  }
  if (left) {
    slab.lineTo(x0 + 14, 50).quadTo(Point{x0, 48}, Point{x0, 34}).lineTo(x0, 7).quadTo(Point{x0, 1}, Point{x0 + 6, 1});
  } else {
    slab.lineTo(x0, 50).lineTo(x0, 1);
  }
  slab.close();
  const Tones stone{Color::hex(0xc9c4d4), Color::hex(0x9a94aa), Color::hex(0x676078)};
  c.shadedShapeVertical(slab, stone, kInk, kTileOutline, 5.0f);
  // The second argument pair is a left edge and a width, hence the subtraction: in a 52 pixel tile
  // closed at both ends it runs from 6 to 46, 40 wide.
  c.fill(Path().addRect(left ? 6 : 0, 3, (right ? kT - 6 : kT) - (left ? 6 : 0), 3.5f), Color(255, 255, 255, 120));
  c.line(Point{left ? 4.0f : 0.0f, 14}, Point{right ? kT - 4.0f : kT, 14}, kDetailLine, stone.dark);
  c.line(Point{26, 14}, Point{26, 32}, kDetailLine, stone.dark);
  c.fill(Path().addCircle(Point{14, 30}, 1.5f), stone.dark);
  c.fill(Path().addCircle(Point{38, 40}, 1.8f), stone.dark);
}

void pipe(Canvas& c, bool top, bool leftHalf) {
  // The pipe is two tiles wide; each half draws its side of one shape.
  const Tones green{Color::hex(0x9ae86a), Color::hex(0x44b83a), Color::hex(0x237a2a)};
  // The right half moves the full shape one tile to the left and lets the canvas cut it. Both
  // halves therefore use the same gradient and match at the middle.
  const float offset = leftHalf ? 0.0f : -kT;
  c.save();
  c.translate(offset, 0);
  const float w = 2 * kT;
  if (top) {
    const Path lip = Path().addRoundRect(1.5f, 1.5f, w - 3.0f, 22.0f, 4.0f);
    // Starts at 22 while the lip reaches down to 23.5, so the lip painted later hides the joint.
    // It ends 2 pixels below the tile to continue into the next piece.
    const Path body = Path().addRect(6.0f, 22.0f, w - 12.0f, kT - 22.0f + 2.0f);
    c.fill(body, Paint::linear(Point{6, 0}, Point{w - 6, 0},
                               {{0.0f, green.base}, {0.25f, green.light}, {0.55f, green.base}, {1.0f, green.dark}}));
    // Only the two sides are inked. A closed outline would draw a line across the pipe wherever
    // two pieces are stacked.
    c.stroke(Path().moveTo(6, 22).lineTo(6, kT + 2).moveTo(w - 6, 22).lineTo(w - 6, kT + 2), kTileOutline, kInk);
    c.fill(lip, Paint::linear(Point{0, 0}, Point{w, 0},
                              {{0.0f, green.base}, {0.22f, green.light}, {0.55f, green.base}, {1.0f, green.dark}}));
    c.stroke(lip, kTileOutline, kInk);
    c.fill(Path().addRect(8, 4, w - 16, 3), Color(255, 255, 255, 90));
  } else {
    const Path body = Path().addRect(6.0f, -2.0f, w - 12.0f, kT + 4.0f);
    c.fill(body, Paint::linear(Point{6, 0}, Point{w - 6, 0},
                               {{0.0f, green.base}, {0.25f, green.light}, {0.55f, green.base}, {1.0f, green.dark}}));
    c.stroke(Path().moveTo(6, -2).lineTo(6, kT + 2).moveTo(w - 6, -2).lineTo(w - 6, kT + 2), kTileOutline, kInk);
  }
  c.restore();
}

// The colour is fixed to theme 5, whichever theme a caller such as groundTop is drawing.
void castleWall(Canvas& c) {
  const Color base = theme(5).groundTop;
  c.fillRect(0, 0, kT, kT, canvas::darker(base, 0.5f));
  const float rowH = kT / 3.0f;
  for (int row = 0; row < 3; ++row) {
    const float y = static_cast<float>(row) * rowH;
    const float shift = (row % 2 == 0) ? 0.0f : -17.0f;
    for (float x = shift; x < kT; x += 34.0f) {
      const Path block = Path().addRoundRect(x + 1.0f, y + 1.0f, 32.0f, rowH - 2.0f, 2.0f);
      c.shadedShape(block, canvas::tonesOf(canvas::darker(base, 0.12f), 0.25f, 0.3f), kInk, 0.0f, 2.0f);
    }
  }
}

// Uses the grid of stoneBricks, but with flat fixed colours, no ink and no Dice, so each call
// gives the same quiet picture.
void backgroundStone(Canvas& c) {
  c.fillRect(0, 0, kT, kT, Color::hex(0x2e2a3c));
  const float half = kT / 2.0f;
  for (int i = 0; i < 4; ++i) {
    const float x = static_cast<float>(i % 2) * half, y = static_cast<float>(i / 2) * half;
    const Path stone = Path().addRoundRect(x + 1.5f, y + 1.5f, half - 3.0f, half - 3.0f, 3.0f);
    c.fill(stone, Color::hex(0x3e3950));
    c.fill(Path().addRect(x + 3, y + 3, half - 8, 2), Color::hex(0x4a4560));
  }
}

// The colours are translucent, and the surface tile leaves the area above the wave unpainted.
void water(Canvas& c, bool surface) {
  const Color deep(40, 110, 210, 215), light(90, 180, 245, 200);
  if (!surface) {
    c.fillRect(0, 0, kT, kT, deep);
    c.line(Point{8, 20}, Point{20, 20}, 2.0f, Color(150, 210, 255, 120));
    c.line(Point{30, 38}, Point{44, 38}, 2.0f, Color(150, 210, 255, 120));
    return;
  }
  Path body;
  body.moveTo(0, 10);
  for (int i = 0; i < 4; ++i) {
    const float x = static_cast<float>(i) * 13.0f;
    // Controls at 4 and 16 give crests at y = 7 and troughs at 13. The wave starts and ends at 10,
    // so surface tiles join.
    body.quadTo(Point{x + 6.5f, i % 2 == 0 ? 4.0f : 16.0f}, Point{x + 13.0f, 10});
  }
  body.lineTo(kT, kT).lineTo(0, kT).close();
  c.fill(body, Paint::linear(Point{0, 6}, Point{0, kT}, light, deep));
  // Repeats the wave of the loop above as an open line, which keeps ink off the sides and bottom.
  // The two sets of numbers must be changed together.
  c.stroke(Path().moveTo(0, 10).quadTo(Point{6.5f, 4}, Point{13, 10}).quadTo(Point{19.5f, 16}, Point{26, 10})
               .quadTo(Point{32.5f, 4}, Point{39, 10}).quadTo(Point{45.5f, 16}, Point{52, 10}),
           2.5f, Color(230, 248, 255, 230));
  c.line(Point{10, 26}, Point{22, 26}, 2.0f, Color(180, 230, 255, 150));
}

void lava(Canvas& c, bool surface) {
  const Color hot = Color::hex(0xffd23a), mid = Color::hex(0xff7a1a), deep = Color::hex(0xc8281a);
  if (!surface) {
    c.fillRect(0, 0, kT, kT, Paint::linear(Point{0, 0}, Point{0, kT}, mid, deep));
    c.fill(Path().addEllipse(Point{16, 22}, 6, 3), canvas::withAlpha(hot, 150));
    c.fill(Path().addEllipse(Point{38, 40}, 5, 2.5f), canvas::withAlpha(hot, 150));
    return;
  }
  Path body;
  body.moveTo(0, 12);
  for (int i = 0; i < 4; ++i) {
    const float x = static_cast<float>(i) * 13.0f;
    body.quadTo(Point{x + 6.5f, i % 2 == 0 ? 6.0f : 16.0f}, Point{x + 13.0f, 12});
  }
  body.lineTo(kT, kT).lineTo(0, kT).close();
  // Ends in the colour with which the deeper tile begins, so the surface runs into the tile below
  // without a jump.
  c.fill(body, Paint::linear(Point{0, 6}, Point{0, kT}, hot, mid));
  c.stroke(Path().moveTo(0, 12).quadTo(Point{6.5f, 6}, Point{13, 12}).quadTo(Point{19.5f, 16}, Point{26, 12})
               .quadTo(Point{32.5f, 6}, Point{39, 12}).quadTo(Point{45.5f, 16}, Point{52, 12}),
           2.0f, Color::hex(0x8a1a10));
  // Bubbles.
  c.stroke(Path().addCircle(Point{16, 28}, 3.5f), 1.5f, Color::hex(0xfff0a0));
  c.fill(Path().addCircle(Point{36, 36}, 2.5f), Color::hex(0xfff0a0));
}

// Spots are inset by 6 and at most 2 in radius, so they stay 4 pixels off the border and the shade
// can repeat.
void plainShade(Canvas& c, Color color, std::uint32_t seed) {
  c.fillRect(0, 0, kT, kT, color);
  Dice dice(seed);
  for (int i = 0; i < 4; ++i) {
    const Point p{dice.range(6, kT - 6), dice.range(6, kT - 6)};
    c.fill(Path().addCircle(p, dice.range(1.0f, 2.0f)), canvas::darker(color, 0.08f));
  }
}

}  // namespace pictures::tiles
