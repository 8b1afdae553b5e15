/*
 * Draws the gameplay frames: coins, hearts, gems, stars, clocks, shots, lifts, direction marks and
 * the tile shine. Each drawing function makes one picture, and the animated ones derive their pose
 * from a frame index or phase alone, so no state passes between frames. The function at the end
 * runs through the indices, numbers the names from 1 and returns everything as one list. Frame
 * counts there and the divisors in the drawing functions must agree, or the loops no longer close
 * smoothly.
 */
#include "pickups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace pictures {
namespace {

constexpr int kTile = 52;
constexpr int kCoinSize = 36;
constexpr int kCoinFrames = 6;
constexpr int kHeartWidth = 40;
constexpr int kHeartHeight = 36;
constexpr int kGemFrames = 7;
// A lift is four tiles long and half a tile high, 208 by 26 pixels.
constexpr int kLiftWidth = 4 * kTile;
constexpr int kLiftHeight = kTile / 2;

// Pads the number to four digits, so "gold/gold" and 1 give "gold/gold0001.png". The buffer has
// room for any 32-bit int with its sign and terminator.
std::string numbered(const std::string& prefix, int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", n);
  return prefix + digits + ".png";
}

// The rim colour paints the star and the bright line of a coin seen edge-on; edge fills the band
// that gives the coin its thickness.
struct CoinColors {
  Color face;
  Color rim;
  Color edge;
};

const CoinColors kGold{Color::hex(0xffc928), Color::hex(0xffe98a), Color::hex(0xc77d06)};
const CoinColors kRed{Color::hex(0xff5247), Color::hex(0xffa89e), Color::hex(0xa61b2b)};

// One frame of a spinning coin; phase 0..1 is half a turn.
Image coinFrame(const CoinColors& colors, float phase) {
  return sprite(kCoinSize, kCoinSize, [&](Canvas& c) {
    const float turn = std::cos(phase * kPi);
    const float ry = 14.5f;
    // The lower bound keeps the face from shrinking to nothing at edge-on, where the cosine is
    // practically zero.
    const float rx = std::max(std::fabs(turn) * ry, 2.2f);
    const float thickness = 3.6f * std::sin(phase * kPi);
    const Point centre{18.0f, 18.0f};
    // Past edge-on the coin shows its back, and its rim swaps to the other side.
    const float side = turn >= 0.0f ? 1.0f : -1.0f;
    const Point face{centre.x - side * thickness * 0.5f, centre.y};
    const Point back{centre.x + side * thickness * 0.5f, centre.y};
    // The edge: the back rim and the band joining it to the face.
    Path edge;
    // The rectangle spans the two ellipse centres whichever lies further left, hence the minimum
    // and the absolute value.
    edge.addEllipse(back, rx, ry).addRect(std::min(face.x, back.x), face.y - ry, std::fabs(back.x - face.x), 2 * ry);
    c.fill(edge, colors.edge);
    const Path facePath = Path().addEllipse(face, rx, ry);
    c.shadedShape(facePath, canvas::tonesOf(colors.face, 0.4f, 0.25f), kInk, 0.0f, 2.2f);
    // Of the six phases used, only the edge-on one falls below this limit, since the next
    // narrowest has a half width of 7.25. There is no room for a star at that point, so a plain
    // bright line replaces it.
    if (rx > 5.0f) {
      c.stroke(Path().addEllipse(face, rx * 0.72f, ry * 0.72f), 1.6f, canvas::darker(colors.face, 0.22f));
      c.save();
      c.translate(face.x, face.y);
      // Squeezes the star with the coin. Past edge-on the factor is negative, which also mirrors
      // the star for the back.
      c.scale(turn, 1.0f);
      const Path star = Path().addStar(Point{0, 0}, 5, 7.0f, 3.2f);
      c.fill(star.transformed(Transform::translation(0.8f, 0.9f)), canvas::darker(colors.face, 0.3f));
      c.fill(star, colors.rim);
      c.restore();
      c.save();
      // Keeps the highlight from spilling over the narrowing face. The star's scaling was already
      // undone, so the highlight is placed in picture coordinates.
      c.clipTo(facePath);
      gloss(c, Point{face.x - rx * 0.45f, face.y - ry * 0.5f}, std::max(rx * 0.28f, 1.5f), 4.0f, 0.5f, 0.8f);
      c.restore();
    } else {
      c.fill(Path().addRect(face.x - 0.7f, face.y - ry + 3, 1.4f, 2 * ry - 6), colors.rim);
    }
  });
}

// The heart is drawn around the origin after the translation, so scale makes it grow and shrink
// about its own centre instead of drifting across the picture. The plus variant changes the body
// colour and adds a badge.
Image heartFrame(float scale, bool plus) {
  return sprite(kHeartWidth, kHeartHeight, [&](Canvas& c) {
    c.save();
    c.translate(20.0f, 18.5f);
    c.scale(scale, scale);
    const Color body = plus ? Color::hex(0xff6fae) : Color::hex(0xff3352);
    const Path heart = heartPath(0, 0, 32, 28);
    c.shadedShape(heart, canvas::tonesOf(body, 0.35f, 0.3f), kInk, 0.0f, 3.0f);
    gloss(c, Point{-7.5f, -6.5f}, 4.5f, 2.8f, -0.7f, 0.85f);
    c.restore();
    if (plus) {
      // A life heart carries a green plus badge, so it is never taken for a plain heart.
      const Point badge{31.0f, 9.0f};
      c.fill(Path().addCircle(badge, 7.5f), kInk);
      c.shadedShape(Path().addCircle(badge, 6.0f), canvas::tonesOf(Color::hex(0x3fcf5a)), kInk, 0.0f, 1.5f);
      c.fill(Path().addRect(badge.x - 3.8f, badge.y - 1.3f, 7.6f, 2.6f), Color(255, 255, 255));
      c.fill(Path().addRect(badge.x - 1.3f, badge.y - 3.8f, 2.6f, 7.6f), Color(255, 255, 255));
    }
  });
}

Image gemFrame(int frame) {
  return sprite(kCoinSize, kCoinSize, [&](Canvas& c) {
    const Color base = Color::hex(0x27d3e6);
    const Tones t = canvas::tonesOf(base, 0.5f, 0.35f);
    // Facets of a brilliant cut seen from the side: table, crown and pavilion.
    const Point tl{11, 7}, tr{25, 7}, gl{3, 15}, gr{33, 15}, tip{18, 33};
    // The whole outline is filled first, so that no background shows through along the seams
    // between the facets painted over it.
    c.fill(Path().addPolygon({tl, tr, gr, tip, gl}), t.base);
    c.fill(Path().addPolygon({tl, tr, Point{22, 15}, Point{14, 15}}), canvas::lighter(base, 0.65f));
    c.fill(Path().addPolygon({gl, tl, Point{14, 15}}), t.light);
    c.fill(Path().addPolygon({tr, gr, Point{22, 15}}), t.base);
    c.fill(Path().addPolygon({gl, Point{14, 15}, tip}), t.light);
    c.fill(Path().addPolygon({Point{14, 15}, Point{22, 15}, tip}), t.base);
    c.fill(Path().addPolygon({Point{22, 15}, gr, tip}), t.dark);
    const Color facet = canvas::withAlpha(canvas::darker(base, 0.45f), 200);
    // The first element spells out the pair type, because the bare braces after it give the
    // compiler nothing to deduce one from.
    for (const auto& seg : {std::pair<Point, Point>{gl, gr}, {Point{14, 15}, tip}, {Point{22, 15}, tip},
                            {tl, Point{14, 15}}, {tr, Point{22, 15}}}) {
      c.line(seg.first, seg.second, 1.0f, facet);
    }
    // A glint travels across the crown and flares at the middle frame.
    const float u = static_cast<float>(frame) / static_cast<float>(kGemFrames - 1);
    const Point glint = lerp(Point{8, 10}, Point{29, 20}, u);
    const float size = 3.0f + 5.0f * std::sin(u * kPi);
    sparkle(c, glint, size);
    if (frame == 0 || frame == 4) {
      sparkle(c, Point{26, 9}, 2.5f);
    }
  });
}

Image starFrame(int frame) {
  return sprite(40, 40, [&](Canvas& c) {
    // Divides by the number of frames, not by one less: a seventh frame would equal the first, so
    // the loop closes without a repeated picture.
    const float u = static_cast<float>(frame) / 6.0f;
    c.save();
    c.translate(20.0f, 20.5f);
    // Tilt and size share one sine and so peak together. Frames 1 and 2 have the same pose, about
    // 0.12 radians and 4 percent larger, and differ only in where the glint sits.
    c.rotate(0.14f * std::sin(u * 2.0f * kPi));
    const float pulse = 1.0f + 0.05f * std::sin(u * 2.0f * kPi);
    c.scale(pulse, pulse);
    Path star = Path().addStar(Point{0, 0}, 5, 17.0f, 8.2f);
    // Rounded tips read friendlier than needle points at this size.
    c.stroke(star, 3.0f, Color::hex(0xffcf2e));
    c.shadedShape(star, canvas::tonesOf(Color::hex(0xffd83a), 0.45f, 0.25f), kInk, 0.0f, 2.5f);
    c.fill(Path().addEllipse(Point{-3.6f, -1.0f}, 1.6f, 2.8f), kInk);
    c.fill(Path().addEllipse(Point{3.6f, -1.0f}, 1.6f, 2.8f), kInk);
    c.fill(Path().addCircle(Point{-3.1f, -2.0f}, 0.7f), Color(255, 255, 255));
    c.fill(Path().addCircle(Point{4.1f, -2.0f}, 0.7f), Color(255, 255, 255));
    c.restore();
    const Point glints[6] = {{9, 9}, {31, 12}, {30, 30}, {10, 29}, {20, 5}, {33, 21}};
    // The remainder keeps the index within the six positions for frame numbers beyond 5.
    sparkle(c, glints[frame % 6], 3.5f);
  });
}

Image clockFrame(int frame) {
  return sprite(40, 40, [&](Canvas& c) {
    // Even and odd frames lean to opposite sides. With six frames the last is odd and the first
    // even, so the rattle carries on across the loop.
    const float shake = (frame % 2 == 0) ? -0.8f : 0.8f;
    c.save();
    c.translate(20.0f + shake, 22.0f);
    const Color body = Color::hex(0x3f86ff);
    // Bells, then the feet, then the round body over them.
    for (float side : {-1.0f, 1.0f}) {
      c.save();
      c.rotate(side * 0.75f);
      shaded(c, Path().addEllipse(Point{0, -15.5f}, 6.0f, 4.5f), Color::hex(0xffc928), 1.5f, 1.5f);
      c.restore();
      c.line(Point{side * 8.0f, 11.0f}, Point{side * 11.0f, 15.5f}, 3.2f, kInk);
    }
    c.fill(Path().addRect(-1.5f, -19.0f, 3.0f, 4.0f), kInk);
    shaded(c, Path().addCircle(Point{0, 0}, 14.0f), body, 2.5f, 0.0f);
    c.fill(Path().addCircle(Point{0, 0}, 10.5f), Color::hex(0xfffdf0));
    c.stroke(Path().addCircle(Point{0, 0}, 10.5f), 1.2f, canvas::darker(body, 0.4f));
    // Steps through the hours 0, 3, 6 and 9 only. With sine for x and negated cosine for y, angle
    // 0 points up and growing angles run clockwise, which the hands below rely on too.
    for (int i = 0; i < 12; i += 3) {
      const float a = static_cast<float>(i) / 12.0f * 2.0f * kPi;
      c.line(Point{std::sin(a) * 8.0f, -std::cos(a) * 8.0f}, Point{std::sin(a) * 9.5f, -std::cos(a) * 9.5f}, 1.4f,
             kInk);
    }
    // The minute hand moves 60 degrees per frame and finishes its circle in six. The hour hand
    // gains a twelfth of that, 5 degrees per frame, from a fixed start of 0.9 radians.
    const float minute = static_cast<float>(frame) / 6.0f * 2.0f * kPi;
    const float hour = minute / 12.0f + 0.9f;
    c.line(Point{0, 0}, Point{std::sin(hour) * 5.0f, -std::cos(hour) * 5.0f}, 2.0f, kInk);
    c.line(Point{0, 0}, Point{std::sin(minute) * 8.0f, -std::cos(minute) * 8.0f}, 1.4f, Color::hex(0xe03040));
    c.fill(Path().addCircle(Point{0, 0}, 1.5f), kInk);
    gloss(c, Point{-7.0f, -8.0f}, 3.5f, 2.0f, -0.8f, 0.7f);
    c.restore();
  });
}

Image bulletFrame() {
  return sprite(20, 20, [](Canvas& c) {
    // A short trail behind the ball: the picture faces right and is mirrored for left shots.
    c.fill(Path().moveTo(1.0f, 10.0f).lineTo(8.0f, 5.0f).lineTo(8.0f, 15.0f).close(),
           Paint::linear(Point{1.0f, 10}, Point{8, 10}, Color(150, 255, 250, 0), Color(150, 255, 250, 230)));
    c.fill(Path().addCircle(Point{11.0f, 10.0f}, 7.2f),
           Paint::radial(Point{10.0f, 8.5f}, 7.6f,
                         {{0.0f, Color(255, 255, 255)}, {0.4f, Color::hex(0x9ffcff)}, {1.0f, Color::hex(0x14b5d6)}}));
  }, 1.8f);
}

Image bulletPowerupFrame() {
  return sprite(40, 40, [](Canvas& c) {
    const Point centre{20, 20};
    shaded(c, Path().addCircle(centre, 16.0f), Color::hex(0xffb82e), 2.5f, 0.0f);
    c.fill(Path().addCircle(centre, 12.0f), Color::hex(0x22335e));
    c.stroke(Path().addCircle(centre, 12.0f), 1.5f, kInk);
    for (int i = 0; i < 3; ++i) {
      // Places the shots 120 degrees apart, beginning at the top. Their centres end up about 9.5
      // apart while two ink discs need 8.4, so the outlines do not touch.
      const float a = -kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / 3.0f;
      const Point p{centre.x + std::cos(a) * 5.5f, centre.y + std::sin(a) * 5.5f};
      c.fill(Path().addCircle(p, 4.2f), kInk);
      c.fill(Path().addCircle(p, 3.4f),
             Paint::radial(Point{p.x - 1, p.y - 1}, 4.0f, Color(255, 255, 255), Color::hex(0x1ec8e6)));
    }
    gloss(c, Point{12.0f, 11.0f}, 4.0f, 2.2f, -0.8f, 0.6f);
  });
}

Image cannonBallFrame() {
  return sprite(40, 40, [](Canvas& c) {
    // Speed streaks behind (the ball rolls to the left).
    for (int i = 0; i < 3; ++i) {
      const float y = 12.0f + static_cast<float>(i) * 8.0f;
      // The middle streak ends 2 pixels earlier than the others. The ball, drawn later, reaches x
      // 33 at that height and covers the streak's start at 31.
      c.line(Point{31.0f, y}, Point{37.5f - static_cast<float>(i % 2) * 2.0f, y}, 2.2f, Color(255, 255, 255, 200));
    }
    const Point centre{18, 20};
    const Path ball = Path().addCircle(centre, 15.0f);
    c.shadedShape(ball, Tones{Color::hex(0x8a96b0), Color::hex(0x566079), Color::hex(0x323a4f)}, kInk, 0.0f, 3.5f);
    // A hot glow on its front face so that it reads on dark cave walls too.
    c.save();
    // The glow's circle extends to x -4 while the ball ends at x 3, so without the clip it would
    // shine outside the ball.
    c.clipTo(ball);
    c.fill(Path().addCircle(Point{centre.x - 13, centre.y + 2}, 9.0f),
           Paint::radial(Point{centre.x - 14, centre.y + 2}, 10.0f, Color(255, 140, 60, 170), Color(255, 90, 40, 0)));
    c.restore();
    gloss(c, Point{centre.x - 5, centre.y - 7}, 5.0f, 3.0f, -0.7f, 0.85f);
  });
}

Image liftFrame() {
  Image img(kLiftWidth, kLiftHeight);
  Canvas c(img);
  // Half the width of the outline stroked at the end. The line therefore just reaches the
  // picture's edge and is not cut off.
  const float inset = 1.5f;
  const Path body = Path().addRoundRect(inset, inset, kLiftWidth - 2 * inset, kLiftHeight - 2 * inset, 5.0f);
  c.shadedShapeVertical(body, Tones{Color::hex(0xe3a25a), Color::hex(0xc27a38), Color::hex(0x8e5226)}, kInk, 0, 4.0f);
  c.save();
  c.clipTo(body);
  // Draws seven plank seams, from x 26 to 182. The steel bands end at 21.5 and begin at 186.5, so
  // they cover none of them.
  for (int x = 26; x < kLiftWidth; x += 26) {
    c.line(Point{static_cast<float>(x), 5.0f}, Point{static_cast<float>(x), kLiftHeight - 6.0f}, kDetailLine,
           Color::hex(0x7a4420));
  }
  // Steel bands at both ends and a steel top rail.
  for (float x : {inset, static_cast<float>(kLiftWidth) - inset - 20.0f}) {
    const Path band = Path().addRect(x, 0, 20.0f, kLiftHeight);
    c.fill(band, Paint::linear(Point{0, 0}, Point{0, static_cast<float>(kLiftHeight)}, Color::hex(0xd8dde8),
                               Color::hex(0x6e7890)));
    c.line(Point{x + 20.0f, 0}, Point{x + 20.0f, kLiftHeight}, kDetailLine, kInk);
    for (float ry : {7.0f, 18.0f}) {
      c.fill(Path().addCircle(Point{x + 10.0f, ry}, 2.2f), Color::hex(0x4a5266));
      c.fill(Path().addCircle(Point{x + 9.4f, ry - 0.6f}, 1.0f), Color(255, 255, 255));
    }
  }
  c.fill(Path().addRect(0, 0, kLiftWidth, 4.5f), Color(255, 255, 255, 110));
  c.restore();
  // Stroked after the clip is lifted; within it, the outer half of the line would be lost.
  c.stroke(body, 3.0f, kInk);
  return img;
}

Image dropLiftFrame() {
  Image img(kLiftWidth, kLiftHeight);
  Canvas c(img);
  const Tones stone{Color::hex(0xe08a62), Color::hex(0xb85c3c), Color::hex(0x7e3526)};
  // Four loose stones with a chipped underside, each a little different.
  const float chips[4][3] = {{18, 22, 40}, {10, 30, 44}, {14, 26, 36}, {8, 24, 42}};
  for (int i = 0; i < 4; ++i) {
    // Each stone takes one tile less 1.5 pixels per side. Stone 1 runs from 53.5 to 102.5, which
    // leaves a gap of 3 between neighbours.
    const float x0 = static_cast<float>(i * kTile) + 1.5f, x1 = x0 + kTile - 3.0f;
    Path block;
    block.moveTo(x0 + 3, 1.5f).lineTo(x1 - 3, 1.5f).lineTo(x1, 5.0f).lineTo(x1, kLiftHeight - 7.0f);
    block.lineTo(x0 + chips[i][2], kLiftHeight - 2.0f).lineTo(x0 + chips[i][1], kLiftHeight - 5.5f);
    block.lineTo(x0 + chips[i][0], kLiftHeight - 1.5f).lineTo(x0 + 4, kLiftHeight - 4.0f).lineTo(x0, kLiftHeight - 9.0f);
    block.lineTo(x0, 5.0f).close();
    c.shadedShape(block, stone, kInk, 2.5f, 3.0f);
    // A crack and a few pits.
    Path crack;
    // Every point shifts by a different multiple of the stone's index, so the four cracks differ
    // in slant as well as position.
    crack.moveTo(x0 + 20 + static_cast<float>(i * 3), 2.0f)
        .lineTo(x0 + 24 + static_cast<float>(i * 2), 9.0f)
        .lineTo(x0 + 18 + static_cast<float>(i * 4), 13.0f)
        .lineTo(x0 + 22 + static_cast<float>(i * 3), 18.0f);
    c.stroke(crack, kDetailLine, kInk);
    c.fill(Path().addCircle(Point{x0 + 9, 10.0f + static_cast<float>(i % 2) * 3}, 1.6f), stone.dark);
    c.fill(Path().addCircle(Point{x1 - 9, 8.0f}, 1.2f), stone.dark);
  }
  return img;
}

// Rotates about the picture's centre, since the arrow is drawn after the origin has moved there.
// Negative angles turn it upwards because y grows downwards.
Image markFrame(float angle) {
  return sprite(48, 48, [&](Canvas& c) {
    c.save();
    c.translate(24, 24);
    c.rotate(angle);
    shaded(c, arrowPath(38.0f, 30.0f, 13.0f), Color::hex(0xffb21e), 3.0f, 0.0f);
    c.restore();
  });
}

Image tileShineFrame(int frame) {
  Image img(kTile, kTile);
  Canvas c(img);
  // No restore is needed, because the canvas ends with this function. The clip also trims the
  // bands to the tile's slightly rounded corners.
  c.clipTo(Path().addRoundRect(0, 0, kTile, kTile, 3.0f));
  // A diagonal band of light sweeping from the top-left to the bottom-right corner.
  const float along = 6.0f + static_cast<float>(frame) * 22.0f;
  // The last frame is drawn at half strength, with alpha 35 and 75, so the light dies away rather
  // than stopping abruptly.
  const float fade = frame == 4 ? 0.5f : 1.0f;
  auto band = [&](float half, std::uint8_t alpha) {
    const Path p = Path().addPolygon(
        {{along - half, 0}, {along + half, 0}, {along + half - kTile, kTile}, {along - half - kTile, kTile}});
    c.fill(p, Color(255, 255, 255, static_cast<std::uint8_t>(static_cast<float>(alpha) * fade)));
  };
  // A wide faint band lies under a narrow strong one, so the light is brightest in the middle and
  // softer at its sides.
  band(12.0f, 70);
  band(5.0f, 150);
  return img;
}

}  // namespace

// Returns 52 frames. The drawing functions count from 0 while the file names count from 1.
FrameList gameplayFrames() {
  FrameList frames;
  frames.push_back({"empty_tile.png", Image(kTile, kTile)});
  for (int i = 0; i < 5; ++i) {
    frames.push_back({numbered("tile_light/tile_light", i + 1), tileShineFrame(i)});
  }
  frames.push_back({"mark/right.png", markFrame(0.0f)});
  frames.push_back({"mark/right_up.png", markFrame(-kPi / 4.0f)});
  frames.push_back({"mark/right_down.png", markFrame(kPi / 4.0f)});
  frames.push_back({"bullet_powerup.png", bulletPowerupFrame()});
  frames.push_back({"bullet.png", bulletFrame()});
  frames.push_back({"battery_attack_bullet.png", cannonBallFrame()});
  frames.push_back({"lift.png", liftFrame()});
  frames.push_back({"lift2.png", dropLiftFrame()});
  for (int i = 0; i < kCoinFrames; ++i) {
    // The phase stops at 5/6. A frame at phase 1 would show the full-width coin of phase 0 again
    // and make the spin hesitate.
    const float phase = static_cast<float>(i) / static_cast<float>(kCoinFrames);
    frames.push_back({numbered("gold/gold", i + 1), coinFrame(kGold, phase)});
    frames.push_back({numbered("gold_red/gold_red", i + 1), coinFrame(kRed, phase)});
  }
  // One beat changes the size by 0.04 per frame, including the step from the last value, 0.96,
  // back to the first.
  const float pulse[6] = {1.0f, 1.04f, 1.08f, 1.04f, 1.0f, 0.96f};
  for (int i = 0; i < 6; ++i) {
    frames.push_back({numbered("heart/heart", i + 1), heartFrame(pulse[i], false)});
  }
  frames.push_back({numbered("life_heart/life_heart", 1), heartFrame(1.0f, true)});
  for (int i = 0; i < kGemFrames; ++i) {
    frames.push_back({numbered("gem/gem", i + 1), gemFrame(i)});
  }
  for (int i = 0; i < 6; ++i) {
    frames.push_back({numbered("star/star", i + 1), starFrame(i)});
    frames.push_back({numbered("clock/clock", i + 1), clockFrame(i)});
  }
  return frames;
}

}  // namespace pictures
