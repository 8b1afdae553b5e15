/*
 * Draws the decorative tiles, one function per motif, in pixel coordinates of a 52-pixel tile with
 * y = 52 as the ground line. drawScenery maps a GID to its motif and reports whether it knew it.
 * Bushes, clouds and tree crowns are wider than a tile: each of their tiles draws the whole
 * picture, shifted so that its own part lands on the canvas. Shapes made of overlapping pieces are
 * first painted on a separate layer, so that the ink line runs round the whole and not round each
 * piece. Within a motif, later steps cover earlier ones.
 */
#include <cmath>
#include <vector>

#include "tiles_internal.h"

namespace pictures::tiles {
namespace {

// Shared by several motifs here, so a change to one of these colours shows in all of them.
const Color kLeaf = Color::hex(0x4fb83e);
const Color kWood = Color::hex(0xa8703c);
const Color kSnow = Color::hex(0xf4f9ff);

// Pieces of a picture several tiles wide: the tile shows part `index` of it.
template <typename Draw>
void wide(Canvas& c, int index, Draw draw) {
  // Part 2 moves the picture 104 pixels left, so its x 104 to 156 falls on the tile. The restore
  // matters because the canvas goes back to the caller, who expects its own transform.
  c.save();
  c.translate(-kT * static_cast<float>(index), 0);
  draw();
  c.restore();
}

// Spans three tiles, x 0 to 156, with its foot on y = 52. The seams fall at x = 52 and 104, so a
// change to the curve there alters two neighbouring tiles at once.
Path bushShape() {
  Path p;
  p.moveTo(6, 52).cubicTo(Point{-2, 52}, Point{0, 30}, Point{16, 30});
  p.cubicTo(Point{16, 12}, Point{44, 8}, Point{50, 24});
  p.cubicTo(Point{58, 6}, Point{94, 6}, Point{100, 24});
  p.cubicTo(Point{108, 8}, Point{138, 12}, Point{138, 30});
  p.cubicTo(Point{156, 30}, Point{158, 52}, Point{150, 52});
  return p.close();
}

// Three tiles wide like the bush, but a single outline without overlapping pieces, so it can be
// shaded directly instead of going through leaves().
Path cloudShape() {
  Path p;
  p.moveTo(10, 40).cubicTo(Point{-4, 40}, Point{0, 18}, Point{18, 22});
  p.cubicTo(Point{22, 4}, Point{52, 2}, Point{58, 16});
  p.cubicTo(Point{66, 0}, Point{100, 2}, Point{102, 18});
  p.cubicTo(Point{116, 6}, Point{140, 14}, Point{136, 26});
  p.cubicTo(Point{158, 26}, Point{156, 42}, Point{144, 42});
  p.lineTo(10, 42);
  return p.close();
}

// A round crown of leaf clusters, two tiles wide, resting on the trunk below it.
Path crownShape() {
  Path p;
  // Centre x, centre y and radius of each cluster. They reach from x 4 to 100, inside the two
  // tiles, and down to y = 54, past the lower edge, so that no gap opens above the trunk.
  const float clusters[][3] = {{22, 32, 18}, {52, 18, 20}, {82, 32, 18}, {36, 36, 16}, {68, 36, 16},
                               {52, 36, 18}, {34, 16, 13}, {70, 16, 13}};
  for (const auto& k : clusters) {
    p.addCircle(Point{k[0], k[1]}, k[2]);
  }
  return p;
}

// Foliage made of overlapping clusters gets one outline round the whole silhouette.
void leaves(Canvas& c, const Path& shape, Color base) {
  Image layer(c.width(), c.height());
  Canvas lc(layer);
  // The layer takes over the canvas transform, including the shift set by wide(), so the shape
  // lands on the same pixels as it would on the canvas.
  lc.setTransform(c.transform());
  // Outline 0 here: an ink line drawn with the shape would follow each cluster and show inside the
  // foliage.
  lc.shadedShape(shape, canvas::tonesOf(base, 0.35f, 0.3f), kInk, 0.0f, 5.0f);
  c.save();
  // The layer's pixels are already in final position. Without the reset the shift would count
  // twice: part 1 would move by 104 pixels instead of 52.
  c.setTransform(Transform{});
  c.drawImage(layer.withOutline(kTileOutline, kInk), 0, 0);
  c.restore();
}

void pine(Canvas& c, bool snowy) {
  const Color needles = Color::hex(0x2f7a55);
  c.fill(Path().addRect(23, 42, 6, 10), kWood);
  c.stroke(Path().addRect(23, 42, 6, 10), kDetailLine, kInk);
  // Tiers start at y 4, 15 and 26 and are 16 high, with half widths 10, 16 and 22. Going from top
  // to bottom lets each lower tier cover the last 5 pixels of the one above; the lowest ends at
  // 42, where the trunk begins.
  for (int i = 0; i < 3; ++i) {
    const float y = 4.0f + static_cast<float>(i) * 11.0f;
    const float w = 10.0f + static_cast<float>(i) * 6.0f;
    const Path tier = Path().addPolygon({{26, y}, {26 + w, y + 16}, {26 - w, y + 16}});
    shaded(c, tier, needles, 2.5f);
    if (snowy) {
      Path cap;
      // The cap spans 0.55 of the tier's half width, so green stays visible at both ends of the
      // tier.
      cap.moveTo(26, y + 1).lineTo(26 + w * 0.55f, y + 9).quadTo(Point{26, y + 6}, Point{26 - w * 0.55f, y + 9}).close();
      c.fill(cap, kSnow);
    }
  }
}

// The curve starts and ends on the ground line, and close() adds the flat underside.
void rock(Canvas& c) {
  Path p;
  p.moveTo(8, 52).cubicTo(Point{6, 40}, Point{14, 32}, Point{24, 32}).cubicTo(Point{36, 30}, Point{46, 40}, Point{45, 52});
  shaded(c, p.close(), Color::hex(0x9a96a6), 3.5f);
}

void flowers(Canvas& c) {
  const Point heads[3] = {{12, 30}, {27, 22}, {41, 32}};
  const Color petals[3] = {Color::hex(0xff6fa0), Color::hex(0xffd23a), Color::hex(0x9a7aff)};
  // Stems come first, so that leaves and blossoms cover them.
  for (int i = 0; i < 3; ++i) {
    c.line(Point{heads[i].x, 52}, heads[i], 2.5f, Color::hex(0x2f8a2e));
  }
  c.fill(Path().addEllipse(Point{20, 46}, 5, 2.5f), kLeaf);
  c.fill(Path().addEllipse(Point{34, 44}, 5, 2.5f), kLeaf);
  for (int i = 0; i < 3; ++i) {
    // Five petals 72 degrees apart, 4.5 pixels from the centre. They overlap, so all the ink discs
    // go down before the coloured ones; drawing petal by petal would lay the ink of one over the
    // colour of its neighbour. Radius 3.6 under 2.8 leaves a rim of 0.8.
    for (int k = 0; k < 5; ++k) {
      const float a = static_cast<float>(k) * 2.0f * kPi / 5.0f;
      const Point p{heads[i].x + std::cos(a) * 4.5f, heads[i].y + std::sin(a) * 4.5f};
      c.fill(Path().addCircle(p, 3.6f), kInk);
    }
    for (int k = 0; k < 5; ++k) {
      const float a = static_cast<float>(k) * 2.0f * kPi / 5.0f;
      c.fill(Path().addCircle(Point{heads[i].x + std::cos(a) * 4.5f, heads[i].y + std::sin(a) * 4.5f}, 2.8f),
             petals[i]);
    }
    c.fill(Path().addCircle(heads[i], 2.4f), Color::hex(0xfff2b0));
  }
}

// Three blades in one closed path, their bases joined at y = 44 so that the tuft gets a single
// outline. The caller's colour makes it fresh or dry grass.
void grassTuft(Canvas& c, Color base) {
  Path p;
  p.moveTo(10, 52).quadTo(Point{12, 40}, Point{6, 30}).quadTo(Point{16, 36}, Point{19, 44});
  p.quadTo(Point{20, 30}, Point{26, 20}).quadTo(Point{28, 34}, Point{30, 44});
  p.quadTo(Point{34, 34}, Point{46, 30}).quadTo(Point{40, 40}, Point{42, 52});
  shaded(c, p.close(), base, 2.5f);
}

void fence(Canvas& c) {
  const Tones wood = canvas::tonesOf(Color::hex(0xe0b070));
  for (float y : {24.0f, 38.0f}) {
    // Rails stick out 2 pixels past both sides, and only their long edges are inked. A full
    // outline would put a vertical line at each seam of a longer fence.
    const Path rail = Path().addRect(-2, y, kT + 4, 6);
    c.fill(rail, wood.base);
    c.stroke(Path().moveTo(-2, y).lineTo(kT + 2, y).moveTo(-2, y + 6).lineTo(kT + 2, y + 6), kDetailLine, kInk);
  }
  // The posts are 26 pixels apart, half a tile, so the spacing stays even from one fence tile to
  // the next.
  for (float x : {8.0f, 34.0f}) {
    Path post;
    post.moveTo(x, 52).lineTo(x, 14).lineTo(x + 5, 8).lineTo(x + 10, 14).lineTo(x + 10, 52);
    c.shadedShape(post.close(), wood, kInk, kTileOutline, 2.0f);
  }
}

void signPost(Canvas& c) {
  const Tones wood = canvas::tonesOf(kWood);
  c.shadedShape(Path().addRect(23, 26, 6, 26), wood, kInk, kTileOutline, 1.5f);
  const Path board = Path().addRoundRect(6, 8, 40, 22, 3);
  c.shadedShape(board, canvas::tonesOf(Color::hex(0xd6a060)), kInk, kTileOutline, 2.5f);
  c.save();
  // arrowPath is centred on the origin, so the origin moves to the middle of the board: x 6 to 46
  // and y 8 to 30 give (26, 19).
  c.translate(26, 19);
  c.fill(arrowPath(24, 14, 6), kInk);
  c.restore();
}

void trunk(Canvas& c) {
  const Tones bark = canvas::tonesOf(Color::hex(0x8e5a32));
  Path p;
  // Starts flush with the upper edge to meet the tile above, and widens from 24 to 40 pixels at
  // the foot.
  p.moveTo(14, 0).lineTo(38, 0).lineTo(38, 44).quadTo(Point{40, 50}, Point{46, 52}).lineTo(6, 52);
  p.quadTo(Point{12, 50}, Point{14, 44}).close();
  c.shadedShape(p, bark, kInk, kTileOutline, 4.0f);
  c.line(Point{22, 8}, Point{22, 22}, kDetailLine, bark.dark);
  c.line(Point{30, 26}, Point{30, 40}, kDetailLine, bark.dark);
}

void cactus(Canvas& c) {
  const Color green = Color::hex(0x4aa84a);
  // Column, two arms and two connecting pieces that overlap the column by 2 pixels. They share one
  // path and one layer so that the joints show no ink.
  Path body;
  body.addRoundRect(20, 6, 12, 46, 6);
  body.addRoundRect(8, 18, 8, 18, 4);
  body.addRoundRect(36, 12, 8, 18, 4);
  body.addRect(12, 30, 10, 6);
  body.addRect(30, 24, 10, 6);
  const Image layer = [&] {
    // The layer has the size of one tile and no transform of its own; the canvas transform applies
    // when it is drawn back. This suits a motif that fits in a single tile.
    Image img(52, 52);
    Canvas lc(img);
    lc.shadedShape(body, canvas::tonesOf(green), kInk, 0.0f, 3.0f);
    return img.withOutline(kTileOutline, kInk);
  }();
  c.drawImage(layer, 0, 0);
  for (float y = 12; y < 48; y += 8) {
    c.line(Point{26, y}, Point{26, y + 3}, 1.0f, canvas::darker(green, 0.35f));
  }
}

void iceCrystal(Canvas& c, Color base, bool glow) {
  if (glow) {
    c.fillCircle(Point{26, 32}, 24, Paint::radial(Point{26, 34}, 24, canvas::withAlpha(base, 150), canvas::withAlpha(base, 0)));
  }
  const Path a = Path().addPolygon({{26, 6}, {33, 20}, {30, 52}, {22, 52}, {19, 20}});
  const Path b = Path().addPolygon({{12, 24}, {18, 30}, {20, 52}, {12, 52}, {8, 32}});
  const Path d = Path().addPolygon({{41, 20}, {45, 30}, {42, 52}, {34, 52}, {35, 28}});
  // The tall middle crystal comes last and stands in front of the two side ones. The glow, if
  // wanted, is already behind all three.
  for (const Path* p : {&b, &d, &a}) {
    shaded(c, *p, base, 2.5f);
  }
  c.line(Point{24, 14}, Point{23, 40}, 1.5f, Color(255, 255, 255, 200));
}

void mushroom(Canvas& c) {
  // The stalk begins at y = 30, above the cap's lower edge at 34, so the cap drawn next hides its
  // top.
  c.shadedShape(Path().addRoundRect(20, 30, 12, 22, 4), canvas::tonesOf(Color::hex(0xf6e8d0)), kInk, kTileOutline, 2.0f);
  Path cap;
  cap.moveTo(6, 34).cubicTo(Point{4, 14}, Point{48, 14}, Point{46, 34}).close();
  shaded(c, cap, Color::hex(0xe8443a), 3.0f);
  for (const Point p : {Point{17, 25}, Point{30, 21}, Point{37, 29}}) {
    c.fill(Path().addCircle(p, 3.0f), Color(255, 255, 255));
  }
}

void torch(Canvas& c) {
  // Painted from back to front: the halo, the handle, the metal ring over the handle's upper end,
  // then the flame.
  c.fillCircle(Point{26, 14}, 20, Paint::radial(Point{26, 14}, 20, Color(255, 200, 80, 150), Color(255, 160, 40, 0)));
  c.shadedShape(Path().addPolygon({{21, 22}, {31, 22}, {28, 44}, {24, 44}}), canvas::tonesOf(kWood), kInk, kTileOutline, 2.0f);
  c.shadedShape(Path().addRoundRect(18, 20, 16, 6, 2), canvas::tonesOf(Color::hex(0x7a7a8a)), kInk, kTileOutline, 1.5f);
  Path flame;
  // The second curve returns to the starting point, so the outline is complete without close().
  flame.moveTo(26, 2).cubicTo(Point{36, 10}, Point{34, 20}, Point{26, 20}).cubicTo(Point{18, 20}, Point{16, 10}, Point{26, 2});
  c.fill(flame, Color::hex(0xff7a1a));
  c.stroke(flame, kDetailLine, kInk);
  c.fill(Path().addEllipse(Point{26, 14}, 4, 5), Color::hex(0xffe27a));
}

void chain(Canvas& c) {
  for (int i = 0; i < 5; ++i) {
    // Links are 14 high but only 11 apart, so each overlaps the next by 3. They run from y = -2 to
    // 56, past both edges, so a column of chain tiles has no loose ends.
    const float y = static_cast<float>(i) * 11.0f - 2.0f;
    const bool side = i % 2 == 1;
    const Path link = side ? Path().addRoundRect(24, y, 4, 14, 2) : Path().addRoundRect(21, y, 10, 14, 5);
    // Two strokes along the same path: 4.5 of ink under 2.2 of metal leaves a dark edge of about
    // 1.15 on both sides.
    c.stroke(link, 4.5f, kInk);
    c.stroke(link, 2.2f, Color::hex(0xa8acbc));
  }
}

void vine(Canvas& c) {
  Path stem;
  // Enters and leaves at x = 26, slightly beyond the tile, so that vines placed one above the
  // other join up.
  stem.moveTo(26, -2).cubicTo(Point{14, 14}, Point{38, 30}, Point{26, 54});
  c.stroke(stem, 5.0f, kInk);
  c.stroke(stem, 2.5f, Color::hex(0x3f9a3c));
  for (const Point p : {Point{20, 10}, Point{32, 22}, Point{22, 36}, Point{30, 46}}) {
    // A point right of the middle carries its leaf to the right, the others to the left: x = 32
    // puts the leaf's centre at 37, x = 20 at 15.
    const bool right = p.x > 26;
    Path leaf = Path().addEllipse(Point{p.x + (right ? 5.0f : -5.0f), p.y}, 6, 3.5f);
    shaded(c, leaf, kLeaf, 1.5f, kDetailLine);
  }
}

void stalactite(Canvas& c) {
  // Takes its colour from the cave palette, so a change to that theme's ground carries over to
  // this tile.
  const Color rock = theme(4).groundTop;
  shaded(c, Path().addPolygon({{4, 0}, {48, 0}, {36, 14}, {28, 46}, {22, 18}, {12, 10}}), rock, 3.0f);
  // Laid on last, over the ink line along the ceiling edge.
  c.fill(Path().addRect(4, 0, 44, 2), canvas::darker(rock, 0.3f));
}

void bones(Canvas& c) {
  const Color bone = Color::hex(0xf0e8d6);
  // Draws a whole bone in ink and then again, thinner, in bone colour. Finishing the ink first
  // keeps the outlines of the end knobs from cutting across the shaft. The second call below lies
  // over the first bone.
  auto one = [&](Point a, Point b) {
    c.line(a, b, 7.0f, kInk);
    for (const Point e : {a, b}) {
      c.fill(Path().addCircle(Point{e.x, e.y - 2.5f}, 4.2f), kInk);
      c.fill(Path().addCircle(Point{e.x, e.y + 2.5f}, 4.2f), kInk);
    }
    c.line(a, b, 3.5f, bone);
    for (const Point e : {a, b}) {
      c.fill(Path().addCircle(Point{e.x, e.y - 2.5f}, 2.8f), bone);
      c.fill(Path().addCircle(Point{e.x, e.y + 2.5f}, 2.8f), bone);
    }
  };
  one(Point{8, 46}, Point{34, 42});
  one(Point{22, 38}, Point{44, 47});
}

void banner(Canvas& c) {
  c.line(Point{6, 4}, Point{46, 4}, 4.0f, kInk);
  c.line(Point{6, 4}, Point{46, 4}, 2.0f, Color::hex(0xd8a040));
  Path cloth;
  // The lower edge rises from 48 to 40 in the middle, which gives the cloth its two tails.
  cloth.moveTo(12, 5).lineTo(40, 5).lineTo(40, 48).lineTo(26, 40).lineTo(12, 48).close();
  shaded(c, cloth, Color::hex(0xb8283a), 3.0f);
  c.fill(Path().addStar(Point{26, 22}, 5, 8, 3.5f), Color::hex(0xffd23a));
}

void liftTrack(Canvas& c) {
  // Editor hint for the three tiles right of a lift marker: the lift's footprint.
  c.fillRect(0, 0, kT, 13, Color(90, 150, 230, 70));
  for (float x = 2; x < kT; x += 10) {
    c.fillRect(x, 5, 6, 3, Color(60, 110, 200, 200));
  }
  // Both border lines run the full width, so that neighbouring tiles read as one continuous band.
  c.line(Point{0, 1}, Point{kT, 1}, 1.0f, Color(60, 110, 200, 200));
  c.line(Point{0, 12}, Point{kT, 12}, 1.0f, Color(60, 110, 200, 200));
}

void palm(Canvas& c) {
  Path stem;
  stem.moveTo(22, 52).quadTo(Point{22, 30}, Point{30, 14}).lineTo(34, 16).quadTo(Point{28, 32}, Point{30, 52}).close();
  c.shadedShape(stem, canvas::tonesOf(Color::hex(0xb8844a)), kInk, kTileOutline, 2.0f);
  for (int i = 0; i < 4; ++i) {
    // Four fronds fan out in steps of 0.8 radians, from the left over the top to the right.
    const float a = -kPi + 0.35f + static_cast<float>(i) * 0.8f;
    Path frond;
    const Point base{32, 14};
    // The fan is flattened to 22 by 14 and lowered by 10, which makes the outer fronds droop. The
    // first angle, about -2.79, points upwards, yet its tip lands near (11, 19), 5 below the base.
    const Point tip{base.x + std::cos(a) * 22, base.y + std::sin(a) * 14 + 10};
    frond.moveTo(base).quadTo(Point{(base.x + tip.x) / 2, base.y - 8}, tip)
        .quadTo(Point{(base.x + tip.x) / 2, base.y + 2}, base).close();
    shaded(c, frond, Color::hex(0x3fae4a), 2.0f);
  }
}

void duneGrass(Canvas& c) { grassTuft(c, Color::hex(0xc8b050)); }

void snowman(Canvas& c) {
  // The body goes before the head, which overlaps it by a pixel, and the hat follows both.
  shaded(c, Path().addCircle(Point{26, 40}, 12), kSnow, 3.0f);
  shaded(c, Path().addCircle(Point{26, 20}, 9), kSnow, 2.5f);
  c.fill(Path().addCircle(Point{23, 18}, 1.4f), kInk);
  c.fill(Path().addCircle(Point{29, 18}, 1.4f), kInk);
  c.fill(Path().addPolygon({{26, 21}, {35, 23}, {26, 24}}), Color::hex(0xff8a2a));
  c.shadedShape(Path().addRect(19, 4, 14, 8), canvas::tonesOf(Color::hex(0x3a3448)), kInk, kTileOutline, 1.5f);
  c.fill(Path().addRect(16, 11, 20, 2.5f), kInk);
  c.fill(Path().addCircle(Point{26, 36}, 1.5f), kInk);
  c.fill(Path().addCircle(Point{26, 42}, 1.5f), kInk);
}

void icicle(Canvas& c) {
  const Color ice = Color::hex(0xbfeaff);
  // Three spikes side by side that share their edges at x = 18 and 36, with different lengths to
  // look natural.
  for (const auto& spike : {std::vector<Point>{{4, 0}, {18, 0}, {11, 30}}, std::vector<Point>{{18, 0}, {36, 0}, {27, 46}},
                            std::vector<Point>{{36, 0}, {48, 0}, {42, 22}}}) {
    shaded(c, Path().addPolygon(spike), ice, 2.0f);
  }
  // Covers the roots of the spikes and the ink along their tops, so it has to come after them.
  c.fill(Path().addRect(2, 0, 48, 4), kSnow);
}

void glowWorm(Canvas& c) {
  c.line(Point{26, 0}, Point{26, 28}, 1.5f, Color(170, 255, 220, 220));
  c.fillCircle(Point{26, 34}, 16, Paint::radial(Point{26, 34}, 16, Color(150, 255, 200, 230), Color(120, 255, 180, 0)));
  // The dark ellipse is one pixel larger all round than the pale one on top, which serves as the
  // outline.
  c.fill(Path().addEllipse(Point{26, 34}, 4, 6), kInk);
  c.fill(Path().addEllipse(Point{26, 34}, 3, 5), Color::hex(0xe8fff0));
}

void moss(Canvas& c) {
  Path p;
  p.moveTo(0, 52).lineTo(0, 40);
  // Six humps of 52 / 6, about 8.67 pixels. The control heights 30, 33 and 36 repeat, and a curve
  // gets halfway to them, so the humps peak at 35, 36.5 and 38. The row starts and ends at y = 40,
  // which lets moss tiles join without a step.
  for (int i = 0; i < 6; ++i) {
    const float x = static_cast<float>(i) * 52.0f / 6.0f;
    p.quadTo(Point{x + 4.3f, 30.0f + static_cast<float>(i % 3) * 3.0f}, Point{x + 8.67f, 40});
  }
  p.lineTo(52, 52).close();
  shaded(c, p, Color::hex(0x5a9a4a), 2.5f);
}

void shield(Canvas& c) {
  Path p;
  p.moveTo(10, 8).lineTo(42, 8).lineTo(42, 26).cubicTo(Point{42, 38}, Point{32, 44}, Point{26, 48})
      .cubicTo(Point{20, 44}, Point{10, 38}, Point{10, 26}).close();
  shaded(c, p, Color::hex(0x3a6ad8), 3.0f);
  // The two bars of the cross are painted after the shading, so they stay plain gold.
  c.line(Point{26, 10}, Point{26, 46}, 4.0f, Color::hex(0xffd23a));
  c.line(Point{12, 22}, Point{40, 22}, 4.0f, Color::hex(0xffd23a));
}

void skull(Canvas& c) {
  Path head;
  // The round skull and the jaw overlap in one path, and the outline is added to the finished
  // layer, so no line separates them.
  head.addCircle(Point{26, 30}, 14);
  head.addRoundRect(18, 36, 16, 12, 3);
  c.fill(head, kInk);
  const Image layer = [&] {
    Image img(52, 52);
    Canvas lc(img);
    lc.shadedShape(head, canvas::tonesOf(Color::hex(0xf0e8d6)), kInk, 0.0f, 3.0f);
    return img.withOutline(kTileOutline, kInk);
  }();
  c.drawImage(layer, 0, 0);
  c.fill(Path().addEllipse(Point{20, 30}, 4, 4.5f), kInk);
  c.fill(Path().addEllipse(Point{32, 30}, 4, 4.5f), kInk);
  c.fill(Path().addPolygon({{26, 35}, {28, 39}, {24, 39}}), kInk);
  for (float x : {22.0f, 26.0f, 30.0f}) {
    c.line(Point{x, 42}, Point{x, 47}, 1.2f, kInk);
  }
}

void lantern(Canvas& c) {
  c.fillCircle(Point{26, 30}, 22, Paint::radial(Point{26, 30}, 22, Color(255, 220, 120, 140), Color(255, 200, 80, 0)));
  c.line(Point{26, 0}, Point{26, 12}, 2.0f, kInk);
  c.shadedShape(Path().addRoundRect(16, 14, 20, 28, 4), Tones{Color::hex(0xfff6c0), Color::hex(0xffd86a), Color::hex(0xe8a030)},
                kInk, kTileOutline, 3.0f);
  // The two metal caps cover the ends of the glass, and the bars drawn after them run exactly from
  // 16 to 40, between the caps.
  c.shadedShape(Path().addRoundRect(14, 10, 24, 6, 2), canvas::tonesOf(Color::hex(0x4a4458)), kInk, kTileOutline, 1.5f);
  c.shadedShape(Path().addRoundRect(14, 40, 24, 6, 2), canvas::tonesOf(Color::hex(0x4a4458)), kInk, kTileOutline, 1.5f);
  c.line(Point{22, 16}, Point{22, 40}, 1.2f, Color::hex(0xb07a20));
  c.line(Point{30, 16}, Point{30, 40}, 1.2f, Color::hex(0xb07a20));
}

void reed(Canvas& c) {
  for (int i = 0; i < 3; ++i) {
    const float x = 14.0f + static_cast<float>(i) * 12.0f;
    // The middle reed is 8 pixels shorter than the outer two.
    const float top = 10.0f + static_cast<float>(i % 2) * 8.0f;
    c.line(Point{x, 52}, Point{x + 2, top}, 4.0f, kInk);
    c.line(Point{x, 52}, Point{x + 2, top}, 2.0f, Color::hex(0x6a9a3a));
    // The head is 7 wide and starts at x - 1.5, so its middle is x + 2, the same point the leaning
    // stem reaches at its top.
    shaded(c, Path().addRoundRect(x - 1.5f, top, 7, 14, 3.5f), Color::hex(0x8a5a30), 2.0f, kDetailLine);
  }
}

}  // namespace

// Returns false and leaves the canvas alone for a GID that has no scenery. Wide motifs rely on
// consecutive GIDs from left to right: 8, 9 and 10 minus 8 give the parts 0, 1 and 2, so
// renumbering one tile would show the wrong slice.
bool drawScenery(Canvas& c, int gid) {
  switch (gid) {
    case 6: rock(c); return true;
    case 8: case 9: case 10:
      wide(c, gid - 8, [&] { leaves(c, bushShape(), kLeaf); });
      return true;
    case 11: flowers(c); return true;
    case 12: grassTuft(c, Color::hex(0x5cc43b)); return true;
    case 18: fence(c); return true;
    case 27: signPost(c); return true;
    case 30: trunk(c); return true;
    case 42: case 43:
      wide(c, gid - 42, [&] {
        // Clusters are shaded as one shape, then a few lighter clumps catch the light.
        leaves(c, crownShape(), Color::hex(0x3faa44));
        // Positions are in the coordinates of the full two-tile crown. They stay inside the wide()
        // call so that the light clumps shift together with the foliage, and after leaves() so
        // that they lie on top.
        for (const Point p : {Point{44, 12}, Point{26, 26}, Point{74, 24}}) {
          c.fill(Path().addEllipse(p, 7, 4), canvas::withAlpha(canvas::lighter(Color::hex(0x3faa44), 0.45f), 200));
        }
      });
      return true;
    case 63: case 64: case 65:
      wide(c, gid - 63, [&] { c.shadedShape(cloudShape(), Tones{Color(255, 255, 255), Color(246, 250, 255), Color(200, 218, 240)}, kInk, kTileOutline, 4.0f); });
      return true;
    case 66: cactus(c); return true;
    case 67: pine(c, true); return true;
    case 71: iceCrystal(c, Color::hex(0xaae8ff), false); return true;
    case 72: mushroom(c); return true;
    case 79: torch(c); return true;
    case 80: chain(c); return true;
    case 81: vine(c); return true;
    case 82: iceCrystal(c, Color::hex(0xc87aff), true); return true;
    case 84: stalactite(c); return true;
    case 89: bones(c); return true;
    case 90: banner(c); return true;
    case 92: liftTrack(c); return true;
    case 93: palm(c); return true;
    case 94: duneGrass(c); return true;
    case 95: snowman(c); return true;
    case 96: icicle(c); return true;
    case 97: glowWorm(c); return true;
    case 98: moss(c); return true;
    case 99: shield(c); return true;
    case 100: skull(c); return true;
    case 101: lantern(c); return true;
    case 102: reed(c); return true;
    default: return false;
  }
}

}  // namespace pictures::tiles
