/*
 * Draws the interface pictures from vector paths and keeps them in memory. interfaceKit() calls
 * one drawing helper per kind of picture and stores each result with its path and purpose;
 * addButtonSet() turns one description into three such entries. The helpers paint back to front
 * with y growing downwards, so the order of the calls decides which shape hides which. drawIcon()
 * works round the origin, so its callers translate the canvas first. hudIcon() differs in that it
 * rescales gameplay frames, and applicationIcon() stands apart from the kit.
 */
#include "ui_kit.h"

#include <cmath>
#include <functional>

#include "pickups.h"

namespace pictures {
namespace {

// Disabled replaces the body colour by kDisabledBody and Pressed lowers the face. levelTile()
// takes Disabled to mean a locked level and adds a padlock.
enum class State { Normal, Pressed, Disabled };
// drawIcon() switches over these without a default, so a value added here draws nothing until it
// has its own case there.
enum class Icon { Play, Retry, Levels, Next, Close, Sound, Music, Video, Gem, Pause, None };

// Width of a round button's picture. interfaceKit() passes this plus 6 as the height, and that 6
// has to equal kLip or the face is no longer a circle.
constexpr int kRoundButton = 100;
constexpr float kLip = 6.0f;  // depth of a button's raised edge, pixels

const Color kWhite(255, 255, 255);
// drawIcon() reuses this grey for a muted gem and for the mark on a muted camera, so that they
// fade together with the button.
const Color kDisabledBody = Color::hex(0xa8a6b4);

// An icon drawn white (or its own colours) with an ink rim, centred on the origin, about 2r across.
void drawIcon(Canvas& c, Icon icon, float r, bool muted) {
  const Color face = muted ? Color::hex(0xe4e2ea) : kWhite;
  // The rim grows with the icon but stays at 2.5 pixels or more: r = 28.2 gives about 3.4, while r
  // = 14 would give 1.7 and is raised to 2.5.
  const float rim = std::max(2.5f, r * 0.12f);
  // A stroke straddles the outline, so a width of two rims puts one rim outside the shape, and the
  // face filled last covers the inner half. Parts gathered in one path get all their ink before
  // the face goes on, so no rim cuts into a neighbouring part.
  auto fillRimmed = [&](const Path& p) {
    c.stroke(p, rim * 2.0f, kInk);
    c.fill(p, kInk);
    c.fill(p, face);
  };
  // The same idea for open lines: the ink is one rim wider than the face on either side.
  auto strokeRimmed = [&](const Path& p, float width) {
    c.stroke(p, width + rim * 2.0f, kInk);
    c.stroke(p, width, face);
  };
  switch (icon) {
    case Icon::Play:
      fillRimmed(Path().addPolygon({{-0.55f * r, -0.8f * r}, {0.85f * r, 0}, {-0.55f * r, 0.8f * r}}));
      break;
    case Icon::Retry: {
      // Most of a circle, with the arrow head at its end pointing onwards.
      const float a0 = -kPi * 0.5f + 0.5f, a1 = a0 + kPi * 1.5f;
      Path arc;
      const int steps = 24;
      // The 270-degree sweep is cut into 24 straight pieces of 11.25 degrees. The loop includes i
      // = 24, which brings the line exactly to a1, where the arrow head is attached.
      for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
        const Point p{std::cos(a) * 0.58f * r, std::sin(a) * 0.58f * r};
        if (i == 0) arc.moveTo(p); else arc.lineTo(p);
      }
      strokeRimmed(arc, r * 0.24f);
      const Point end{std::cos(a1) * 0.58f * r, std::sin(a1) * 0.58f * r};
      // The direction of travel at the end of the arc, and the direction away from the centre.
      // Building the head from these two keeps it aligned with the arc if the angles are changed.
      const Point along{-std::sin(a1), std::cos(a1)}, out{std::cos(a1), std::sin(a1)};
      fillRimmed(Path().addPolygon({end + along * (0.42f * r), end + out * (0.36f * r) - along * (0.08f * r),
                                    end - out * (0.36f * r) - along * (0.08f * r)}));
      break;
    }
    case Icon::Levels: {
      Path grid;
      // The remainder gives the column and the quotient the row, less 1 to centre the grid: i = 5
      // is column 1, row 0. Squares of 0.44r at a pitch of 0.56r leave gaps of 0.12r, narrower
      // than two rims, so ink fills them.
      for (int i = 0; i < 9; ++i) {
        const float x = (static_cast<float>(i % 3) - 1.0f) * 0.56f * r, y = (static_cast<float>(i / 3) - 1.0f) * 0.56f * r;
        grid.addRoundRect(x - 0.22f * r, y - 0.22f * r, 0.44f * r, 0.44f * r, 0.1f * r);
      }
      fillRimmed(grid);
      break;
    }
    case Icon::Next: {
      Path chevrons;
      chevrons.moveTo(-0.6f * r, -0.6f * r).lineTo(-0.05f * r, 0).lineTo(-0.6f * r, 0.6f * r);
      // The first chevron again, moved 0.65r to the right.
      chevrons.moveTo(0.05f * r, -0.6f * r).lineTo(0.6f * r, 0).lineTo(0.05f * r, 0.6f * r);
      strokeRimmed(chevrons, r * 0.28f);
      break;
    }
    case Icon::Close: {
      // Both diagonals share one path, so the ink of both is down before the white. Stroked one
      // after the other, the second would lay an ink bar across the first.
      Path cross;
      cross.moveTo(-0.5f * r, -0.5f * r).lineTo(0.5f * r, 0.5f * r).moveTo(0.5f * r, -0.5f * r).lineTo(-0.5f * r, 0.5f * r);
      strokeRimmed(cross, r * 0.3f);
      break;
    }
    case Icon::Sound: {
      fillRimmed(Path().addPolygon({{-0.75f * r, -0.28f * r}, {-0.4f * r, -0.28f * r}, {0.05f * r, -0.7f * r},
                                    {0.05f * r, 0.7f * r}, {-0.4f * r, 0.28f * r}, {-0.75f * r, 0.28f * r}}));
      Path waves;
      // Each wave spans 0.8 radians to either side of the axis, round the point (0.2r, 0). The
      // control point at 1.25 times the radius brings the middle of the curve to about 0.97 of the
      // radius, which passes for a circular arc.
      for (float w : {0.35f, 0.62f}) {
        waves.moveTo(0.2f * r + std::cos(-0.8f) * w * r, std::sin(-0.8f) * w * r)
            .quadTo(Point{0.2f * r + w * r * 1.25f, 0}, Point{0.2f * r + std::cos(0.8f) * w * r, std::sin(0.8f) * w * r});
      }
      strokeRimmed(waves, r * 0.14f);
      break;
    }
    case Icon::Music: {
      Path note;
      note.addEllipse(Point{-0.4f * r, 0.5f * r}, 0.25f * r, 0.19f * r);
      note.addEllipse(Point{0.45f * r, 0.35f * r}, 0.25f * r, 0.19f * r);
      // The stems run down to the centres of the heads: -0.65r + 1.15r = 0.5r on the left and
      // -0.8r + 1.15r = 0.35r on the right. The beam rises by the same 0.15r.
      note.addRect(-0.2f * r, -0.65f * r, 0.13f * r, 1.15f * r);
      note.addRect(0.65f * r - 0.13f * r, -0.8f * r, 0.13f * r, 1.15f * r);
      note.addPolygon({{-0.2f * r, -0.65f * r}, {0.65f * r, -0.8f * r}, {0.65f * r, -0.55f * r}, {-0.2f * r, -0.4f * r}});
      fillRimmed(note);
      break;
    }
    case Icon::Video: {
      Path camera;
      camera.addRoundRect(-0.8f * r, -0.45f * r, 1.05f * r, 0.9f * r, 0.15f * r);
      camera.addPolygon({{0.3f * r, -0.15f * r}, {0.8f * r, -0.45f * r}, {0.8f * r, 0.45f * r}, {0.3f * r, 0.15f * r}});
      fillRimmed(camera);
      // The play mark has its own colour, so it is filled separately once the white body is down.
      c.fill(Path().addPolygon({{-0.45f * r, -0.22f * r}, {-0.05f * r, 0}, {-0.45f * r, 0.22f * r}}),
             muted ? kDisabledBody : Color::hex(0x8a4ad8));
      break;
    }
    case Icon::Gem: {
      // The gem keeps its own colours and does not use the white face; muting swaps its base
      // colour before the three tones are derived.
      const Tones t = canvas::tonesOf(muted ? kDisabledBody : Color::hex(0x27d3e6), 0.5f, 0.35f);
      const Path gem = Path().addPolygon({{-0.45f * r, -0.6f * r}, {0.45f * r, -0.6f * r}, {0.85f * r, -0.15f * r}, {0, 0.8f * r}, {-0.85f * r, -0.15f * r}});
      c.stroke(gem, rim * 2.0f, kInk);
      c.fill(gem, t.base);
      c.fill(Path().addPolygon({{-0.45f * r, -0.6f * r}, {0.45f * r, -0.6f * r}, {0.25f * r, -0.15f * r}, {-0.25f * r, -0.15f * r}}), t.light);
      c.fill(Path().addPolygon({{0.25f * r, -0.15f * r}, {0.85f * r, -0.15f * r}, {0, 0.8f * r}}), t.dark);
      // The fills run up to the outline and cover the inner half of the first stroke, so a thin
      // line redraws the edge on top of the facets.
      c.stroke(gem, rim * 0.5f, kInk);
      break;
    }
    case Icon::Pause: {
      Path bars;
      bars.addRoundRect(-0.5f * r, -0.6f * r, 0.34f * r, 1.2f * r, 0.08f * r);
      bars.addRoundRect(0.16f * r, -0.6f * r, 0.34f * r, 1.2f * r, 0.08f * r);
      fillRimmed(bars);
      break;
    }
    case Icon::None:
      break;
  }
}

// A raised button: a body over a darker lip; pressed, the body sinks onto the lip.
Image button(int width, int height, float radius, Color body, Icon icon, State state) {
  const float pad = 3.0f;
  return sprite(width, height, [&](Canvas& c) {
    const Color colour = state == State::Disabled ? kDisabledBody : state == State::Pressed ? canvas::darker(body, 0.1f) : body;
    // The face gives up kLip pixels of height to the edge below it. A 100 x 106 picture therefore
    // has a face of 94 x 94, which a radius of 47 makes a circle.
    const float w = static_cast<float>(width) - 2 * pad, h = static_cast<float>(height) - 2 * pad - kLip;
    // A pressed face moves down 4 of the 6 lip pixels, so 2 still show. The picture keeps its
    // size, and swapping states does not shift the button on screen.
    const float sink = state == State::Pressed ? kLip - 2.0f : 0.0f;
    // The lip is the face's own shape 6 pixels lower. It has to come first: what sticks out below
    // the face is the raised edge.
    c.fill(Path().addRoundRect(pad, pad + kLip, w, h, radius), canvas::darker(colour, 0.4f));
    const Path face = Path().addRoundRect(pad, pad + sink, w, h, radius);
    c.shadedShape(face, canvas::tonesOf(colour, 0.35f, 0.22f), kInk, 0.0f, 4.0f);
    // A disabled button goes without the shine, which makes it look flat.
    if (state != State::Disabled) {
      c.save();
      c.clipTo(face);
      // Margins of 12% centre the strip across the face, and a radius of half its height rounds
      // its ends fully. It follows the sink, so the shine moves with a pressed face.
      c.fill(Path().addRoundRect(pad + w * 0.12f, pad + sink + 4, w * 0.76f, h * 0.32f, h * 0.16f), Color(255, 255, 255, 70));
      c.restore();
    }
    c.save();
    // The play triangle's centre of mass lies 0.083r left of its origin, about 2.3 pixels on a
    // round button. The shift of 3% of the width, 2.8 pixels there, makes up for it.
    c.translate(pad + w / 2 + (icon == Icon::Play ? w * 0.03f : 0.0f), pad + sink + h / 2);
    drawIcon(c, icon, std::min(w, h) * 0.3f, state == State::Disabled);
    c.restore();
  }, 3.0f);
}

// The suffixes written here are the ones Node::button() appends to its stem in the layouts.
// Changing one means changing the other, or the layouts name pictures that are not in the kit.
void addButtonSet(std::vector<NamedPicture>& kit, const std::string& name, const std::string& purpose, int width,
                  int height, float radius, Color body, Icon icon) {
  const std::string base = "css_pics/btn_" + name;
  kit.push_back({base + ".png", purpose, button(width, height, radius, body, icon, State::Normal)});
  kit.push_back({base + "_pressed.png", purpose + " (pressed)", button(width, height, radius, body, icon, State::Pressed)});
  kit.push_back({base + "_disabled.png", purpose + " (disabled)", button(width, height, radius, body, icon, State::Disabled)});
}

Image panel(int width, int height, bool large) {
  return sprite(width, height, [&](Canvas& c) {
    const float pad = 4.0f;
    const float w = static_cast<float>(width) - 2 * pad, h = static_cast<float>(height) - 2 * pad;
    const float r = large ? 36.0f : 26.0f;
    const Path frame = Path().addRoundRect(pad, pad, w, h, r);
    c.shadedShape(frame, canvas::tonesOf(Color::hex(0xf0a040), 0.3f, 0.3f), kInk, 0.0f, 5.0f);
    const float inset = large ? 16.0f : 12.0f;
    // The inner corners are tighter than the frame's, which keeps the border fairly even round the
    // bend: 36 - 9.6 = 26.4 on a large panel, 26 - 7.2 = 18.8 on a small one.
    const Path inner = Path().addRoundRect(pad + inset, pad + inset, w - 2 * inset, h - 2 * inset, r - inset * 0.6f);
    c.fill(inner, Paint::linear(Point{0, pad + inset}, Point{0, pad + h - inset}, Color::hex(0xfff8e6), Color::hex(0xffe8c0)));
    c.stroke(inner, 3.0f, canvas::withAlpha(Color::hex(0xb06a20), 200));
    // A rivet near each corner, 12 pixels in from both frame edges on a large panel and 10 on a
    // small one. The 4 pixels beyond the middle of the border pull it away from the rounded
    // corner.
    for (const Point p : {Point{pad + inset * 0.5f + 4, pad + inset * 0.5f + 4}, Point{pad + w - inset * 0.5f - 4, pad + inset * 0.5f + 4},
                          Point{pad + inset * 0.5f + 4, pad + h - inset * 0.5f - 4}, Point{pad + w - inset * 0.5f - 4, pad + h - inset * 0.5f - 4}}) {
      c.fill(Path().addCircle(p, 3.0f), Color::hex(0x8a4a18));
    }
  }, 3.0f);
}

Image clockFace() {
  return sprite(120, 120, [](Canvas& c) {
    // Set 3 pixels below the middle of the picture, which leaves room for the bells above.
    const Point centre{60, 63};
    // Turning the canvas about the clock's centre places two mirrored bells, 0.72 radians to
    // either side of twelve. They are drawn before the body so that it hides their lower parts.
    for (float side : {-1.0f, 1.0f}) {
      c.save();
      c.translate(centre.x, centre.y);
      c.rotate(side * 0.72f);
      shaded(c, Path().addEllipse(Point{0, -50}, 17, 11), Color::hex(0xffc928), 3.0f, 2.5f);
      c.restore();
    }
    shaded(c, Path().addCircle(centre, 50), Color::hex(0xff5a3a), 5.0f, 3.0f);
    c.fill(Path().addCircle(centre, 41), Color::hex(0xfffdf2));
    c.stroke(Path().addCircle(centre, 41), 2.5f, Color::hex(0xa82a20));
    for (int i = 0; i < 12; ++i) {
      // Angle zero is at twelve and grows clockwise, hence sine for x and minus cosine for y: i =
      // 3 points right. Quarter ticks start at radius 31 instead of 35 and are thicker. The area
      // inside them stays free for the number.
      const float a = static_cast<float>(i) / 12.0f * 2.0f * kPi;
      const float inner = i % 3 == 0 ? 31.0f : 35.0f;
      c.line(Point{centre.x + std::sin(a) * inner, centre.y - std::cos(a) * inner},
             Point{centre.x + std::sin(a) * 38.0f, centre.y - std::cos(a) * 38.0f}, i % 3 == 0 ? 3.0f : 1.8f, kInk);
    }
    gloss(c, Point{centre.x - 24, centre.y - 28}, 10, 5, -0.7f, 0.6f);
  });
}

Image slash() {
  return sprite(kRoundButton, kRoundButton, [](Canvas& c) {
    // The line passes through (50, 50), the middle of the picture. Ink 16 wide under red 10 wide
    // leaves a rim of 3 pixels on each side.
    c.line(Point{22, 22}, Point{78, 78}, 16.0f, kInk);
    c.line(Point{22, 22}, Point{78, 78}, 10.0f, Color::hex(0xff3a3a));
  }, 0.0f);
}

// levelItemNode() places its number and gem slots by the coordinates of this 140 x 140 picture, so
// the two must change together. The lower shape ends at y 134 and the face at 126, or 130 when
// pressed, so 8 or 4 pixels of edge show.
Image levelTile(State state) {
  return sprite(140, 140, [&](Canvas& c) {
    const float sink = state == State::Pressed ? 4.0f : 0.0f;
    const Color body = state == State::Disabled ? kDisabledBody : Color::hex(0x4aa8ff);
    c.fill(Path().addRoundRect(6, 12, 128, 122, 22), canvas::darker(body, 0.4f));
    const Path face = Path().addRoundRect(6, 6 + sink, 128, 120, 22);
    c.shadedShape(face, canvas::tonesOf(body, 0.3f, 0.22f), kInk, 0.0f, 5.0f);
    // The number goes in the middle (a text node of the layout); gem slots sit along the bottom.
    c.fill(Path().addRoundRect(22, 22 + sink, 96, 64, 14), canvas::withAlpha(canvas::darker(body, 0.25f), 150));
    if (state == State::Disabled) {
      // The middle of the number's recess: 22 + 64 / 2 = 54. A locked tile does not sink, so the
      // padlock can use fixed coordinates.
      const Point lock{70, 54};
      c.stroke(Path().moveTo(56, 52).lineTo(56, 42).cubicTo(Point{56, 24}, Point{84, 24}, Point{84, 42}).lineTo(84, 52), 12.0f, kInk);
      c.stroke(Path().moveTo(56, 52).lineTo(56, 42).cubicTo(Point{56, 24}, Point{84, 24}, Point{84, 42}).lineTo(84, 52), 6.0f, Color::hex(0xd8d8e0));
      // The padlock's body starts at y 50 and is drawn after the shackle, so it hides the
      // shackle's ends at y 52.
      shaded(c, Path().addRoundRect(lock.x - 22, lock.y - 4, 44, 32, 6), Color::hex(0xffc83a), 3.0f, 3.0f);
      c.fill(Path().addCircle(Point{lock.x, lock.y + 10}, 4), kInk);
    }
  }, 3.0f);
}

Image gemSlot(bool filled) {
  return sprite(34, 34, [&](Canvas& c) {
    c.translate(17, 17);
    if (filled) {
      drawIcon(c, Icon::Gem, 14.0f, false);
      sparkle(c, Point{-5, -6}, 4.0f);
    } else {
      // The outline of Icon::Gem worked out for r = 14, the size used for the filled slot: 0.45 *
      // 14 = 6.3, 0.6 * 14 = 8.4, 0.85 * 14 = 11.9. The layouts lay the filled gem over this one,
      // so a change to either shape or size has to be made to both.
      const Path gem = Path().addPolygon({{-6.3f, -8.4f}, {6.3f, -8.4f}, {11.9f, -2.1f}, {0, 11.2f}, {-11.9f, -2.1f}});
      c.fill(gem, Color(30, 24, 48, 120));
      c.stroke(gem, 2.5f, Color(255, 255, 255, 200));
    }
  }, filled ? 0.0f : 1.5f);
}

// The size is the width, and the height follows the frame's proportions: a 50 x 100 frame at size
// 40 becomes 40 x 80.
Image hudIcon(const std::string& frameName, int size) {
  for (const canvas::SheetFrame& f : gameplayFrames()) {
    if (f.name == frameName) {
      return f.image.resized(size, size * f.image.height() / f.image.width());
    }
  }
  // A name that no frame carries gives a bare square picture and no error, so renaming a gameplay
  // frame means updating the names in interfaceKit() as well.
  return Image(size, size);
}

Image pauseIcon() {
  return sprite(72, 72, [](Canvas& c) {
    shaded(c, Path().addCircle(Point{36, 35}, 31), Color::hex(0xff9a30), 4.0f, 0.0f);
    c.translate(36, 35);
    // At r = 20 the rim would be 2.4 pixels, so the lower limit of 2.5 applies.
    drawIcon(c, Icon::Pause, 20.0f, false);
  }, 3.0f);
}

Image hudBar() {
  return sprite(320, 72, [](Canvas& c) {
    c.fill(Path().addRoundRect(3, 3, 314, 66, 33), Color(20, 18, 40, 120));
    // Inset by half the stroke's width, 4.5 - 1.5 = 3, so the line's outer edge meets the edge of
    // the fill. Both radii are half the height, which gives fully round ends.
    c.stroke(Path().addRoundRect(4.5f, 4.5f, 311, 63, 31.5f), 3.0f, Color(255, 255, 255, 120));
  }, 0.0f);
}

// One letter of the title, as strokes in a 100-high box, origin at its bottom-left.
Path letter(char ch) {
  Path p;
  switch (ch) {
    case 'Q':
      p.addEllipse(Point{42, -52}, 36, 42);
      p.moveTo(52, -26).lineTo(82, 2);
      break;
    case 'u':
      // The control points at y 4 lie below the baseline, but the curve itself turns at -28 * 0.25
      // + 4 * 0.75 = -4.
      p.moveTo(6, -62).lineTo(6, -28).cubicTo(Point{6, 4}, Point{54, 4}, Point{54, -28});
      p.moveTo(54, -62).lineTo(54, 0);
      break;
    case 'a':
      p.addEllipse(Point{30, -30}, 24, 28);
      p.moveTo(56, -60).lineTo(56, 0);
      break;
    case 'r':
      p.moveTo(6, 0).lineTo(6, -60);
      p.moveTo(6, -36).cubicTo(Point{10, -58}, Point{30, -64}, Point{46, -58});
      break;
    case 'n':
      p.moveTo(6, 0).lineTo(6, -60);
      p.moveTo(6, -38).cubicTo(Point{12, -66}, Point{54, -66}, Point{54, -36}).lineTo(54, 0);
      break;
    // A character without a case gives an empty path, so new title text needs its letters added
    // here first.
    default:
      break;
  }
  return p;
}

Image titleLogo() {
  const int width = 600, height = 220;
  Image img(width, height);
  Canvas c(img);
  const char* text = "Quarn";
  // One entry per letter of the text, as in wobble and lift below; the loop's 5 has to match as
  // well. The widths differ because the letters do.
  const float advances[5] = {100, 76, 80, 62, 70};
  float total = 0;
  for (float a : advances) total += a;
  // Centres the word: the advances add up to 388, so the first letter starts at (600 - 388) / 2 +
  // 4 = 110.
  float x = (static_cast<float>(width) - total) / 2.0f + 4;
  const float baseline = 168;
  const float wobble[5] = {-0.08f, 0.05f, -0.04f, 0.06f, -0.03f};
  const float lift[5] = {0, -8, 2, -6, 0};
  // The letters are gathered into one path so that shadow, outline and gradient each treat the
  // word as a whole. Painted letter by letter, one letter's outline could cover its neighbour.
  Path all;
  for (int i = 0; i < 5; ++i) {
    const Path l = letter(text[i]);
    const Transform t = Transform::translation(x, baseline + lift[i]) * Transform::rotation(wobble[i]);
    all.append(l.strokeOutline(22.0f, canvas::LineCap::Round, t));
    x += advances[i];
  }
  // Drop shadow, thick ink outline, then the letters with a warm gradient and a shine.
  c.save();
  c.translate(5, 8);
  c.fill(all, Color(20, 16, 30, 110));
  c.restore();
  // Adds 7 pixels of ink beyond the letters; the inner half of this line disappears under the
  // gradient.
  c.fill(all.strokeOutline(14.0f), kInk);
  c.fill(all, kInk);
  c.fill(all, Paint::linear(Point{0, 60}, Point{0, 180}, {{0.0f, Color::hex(0xfff27a)}, {0.5f, Color::hex(0xffc228)}, {1.0f, Color::hex(0xff7a1a)}}));
  c.save();
  c.clipTo(all);
  // The clip confines this band to the letters. It spans y 60 to 94, so the shine falls mainly on
  // the tall Q, whose top is near 168 - 52 - 42 - 11 = 63.
  c.fillRect(0, 60, static_cast<float>(width), 34, Color(255, 255, 255, 90));
  c.restore();
  sparkle(c, Point{118, 58}, 14.0f);
  sparkle(c, Point{470, 82}, 9.0f);
  return img;
}

Image deadHeroBadge() {
  return sprite(120, 120, [](Canvas& c) {
    shaded(c, Path().addCircle(Point{60, 60}, 54), Color::hex(0x7a6a9a), 5.0f, 0.0f);
    c.stroke(Path().addCircle(Point{60, 60}, 48), 3.0f, Color(255, 255, 255, 120));
    // A round head with a cap, eyes crossed out.
    shaded(c, Path().addCircle(Point{60, 66}, 30), Color::hex(0xffd2a8), 4.0f, 3.0f);
    Path cap;
    // The cap is drawn after the head to cover its top, and the last two points carry the brim out
    // to the right beyond the face.
    cap.moveTo(30, 60).cubicTo(Point{28, 26}, Point{92, 26}, Point{90, 60}).lineTo(100, 62).lineTo(98, 56).close();
    shaded(c, cap, Color::hex(0xe8443a), 4.0f, 3.0f);
    for (float ex : {49.0f, 71.0f}) {
      c.line(Point{ex - 6, 63}, Point{ex + 6, 75}, 3.5f, kInk);
      c.line(Point{ex + 6, 63}, Point{ex - 6, 75}, 3.5f, kInk);
    }
    // The control point lies above the ends, so the mouth bends downwards at the corners.
    c.stroke(Path().moveTo(50, 86).quadTo(Point{60, 80}, Point{70, 86}), 3.0f, kInk);
    sparkle(c, Point{26, 30}, 7.0f, Color::hex(0xffe27a));
    sparkle(c, Point{94, 26}, 5.0f, Color::hex(0xffe27a));
  });
}

}  // namespace

// The layouts refer to these pictures by file name, so renaming an entry here means renaming it
// there too.
std::vector<NamedPicture> interfaceKit() {
  std::vector<NamedPicture> kit;
  kit.push_back({"css_pics/clock_bg.png", "last-seconds warning clock face (the number is drawn over it)", clockFace()});
  kit.push_back({"css_pics/panel_large.png", "large panel: result, pause, revive", panel(600, 420, true)});
  kit.push_back({"css_pics/panel_small.png", "small panel: dialogs, tips", panel(400, 260, false)});
  kit.push_back({"css_pics/hud_bar.png", "see-through strip behind HUD counters", hudBar()});
  const Color green = Color::hex(0x4ccf4a), blue = Color::hex(0x3a9aff), orange = Color::hex(0xff9a30);
  const Color red = Color::hex(0xf04a4a), purple = Color::hex(0x9a5ae8);
  addButtonSet(kit, "start", "wide start button (play symbol)", 240, 104, 40, green, Icon::Play);
  // Radius 47 is half of the 94-pixel face that remains after the margins and the lip. The close
  // button follows the same rule: 72 x 78 leaves 66 x 66, with radius 33.
  addButtonSet(kit, "play", "round play button", kRoundButton, kRoundButton + 6, 47, green, Icon::Play);
  addButtonSet(kit, "retry", "retry the level", kRoundButton, kRoundButton + 6, 47, orange, Icon::Retry);
  addButtonSet(kit, "levels", "back to level select", kRoundButton, kRoundButton + 6, 47, blue, Icon::Levels);
  addButtonSet(kit, "next", "next level", kRoundButton, kRoundButton + 6, 47, green, Icon::Next);
  addButtonSet(kit, "resume", "resume after pause", kRoundButton, kRoundButton + 6, 47, green, Icon::Play);
  addButtonSet(kit, "close", "close a panel", 72, 78, 33, red, Icon::Close);
  addButtonSet(kit, "sound", "sound effects switch", kRoundButton, kRoundButton + 6, 47, blue, Icon::Sound);
  addButtonSet(kit, "music", "music switch", kRoundButton, kRoundButton + 6, 47, blue, Icon::Music);
  addButtonSet(kit, "video", "watch a video to revive", 240, 104, 40, purple, Icon::Video);
  addButtonSet(kit, "gem_buy", "spend gems", 200, 90, 36, Color::hex(0x2ab8c8), Icon::Gem);
  kit.push_back({"css_pics/disabled_slash.png", "drawn over the sound or music button when it is off", slash()});
  kit.push_back({"css_pics/level_tile.png", "level button, unlocked (number is a text node)", levelTile(State::Normal)});
  kit.push_back({"css_pics/level_tile_pressed.png", "level button, pressed", levelTile(State::Pressed)});
  kit.push_back({"css_pics/level_tile_locked.png", "level button, locked (disabled picture)", levelTile(State::Disabled)});
  kit.push_back({"css_pics/gem_blank.png", "gem slot not yet collected", gemSlot(false)});
  kit.push_back({"css_pics/gem_filled.png", "gem slot collected", gemSlot(true)});
  kit.push_back({"css_pics/icon_heart.png", "HUD hit point", hudIcon("heart/heart0001.png", 40)});
  // These sizes are widths, so the icons of one HUD row can still differ in height.
  kit.push_back({"css_pics/icon_gem.png", "HUD gem", hudIcon("gem/gem0001.png", 36)});
  kit.push_back({"css_pics/icon_coin.png", "HUD coin counter", hudIcon("gold/gold0001.png", 36)});
  kit.push_back({"css_pics/icon_bullet.png", "HUD bullet counter", hudIcon("bullet_powerup.png", 36)});
  kit.push_back({"css_pics/icon_clock.png", "HUD time", hudIcon("clock/clock0001.png", 36)});
  kit.push_back({"css_pics/pause.png", "pause button of the HUD", pauseIcon()});
  kit.push_back({"css_pics/logo.png", "title logo reading Quarn", titleLogo()});
  kit.push_back({"css_pics/hero_dead.png", "badge of the knocked-out hero (revive offer)", deadHeroBadge()});
  return kit;
}

Image applicationIcon(int size) {
  // Drawn at 512 and shrunk, so that every size comes from the same shapes.
  const int big = 512;
  Image img(big, big);
  Canvas c(img);
  // The plate serves three times: as the sky, as the clip for the landscape, and as the outline at
  // the end.
  const Path plate = Path().addRoundRect(16, 16, 480, 480, 110);
  c.fill(plate, Paint::linear(Point{0, 16}, Point{0, 496}, Color::hex(0x6fc3f7), Color::hex(0xd8f1ff)));
  c.save();
  c.clipTo(plate);
  // Hill and ground run past the plate on purpose; the clip trims them to its rounded corners.
  c.fill(Path().moveTo(0, 400).cubicTo(Point{150, 330}, Point{330, 450}, Point{512, 370}).lineTo(512, 512).lineTo(0, 512).close(),
         Color::hex(0x5fb54a));
  c.fill(Path().addRect(0, 430, 512, 90), Color::hex(0xb0713a));
  // Painted after the soil, so the grass covers its upper edge.
  c.fill(Path().addRect(0, 420, 512, 26), Color::hex(0x62c43c));
  c.restore();
  // The game's coin, large, as the emblem.
  const Point centre{256, 232};
  const Path coin = Path().addCircle(centre, 150);
  c.fill(Path().addCircle(Point{centre.x + 8, centre.y + 12}, 150), Color(20, 16, 30, 90));
  c.shadedShape(coin, canvas::tonesOf(Color::hex(0xffc928), 0.4f, 0.25f), kInk, 16.0f, 18.0f);
  c.stroke(Path().addCircle(centre, 108), 12.0f, canvas::darker(Color::hex(0xffc928), 0.22f));
  const Path star = Path().addStar(centre, 5, 76, 34);
  c.fill(star.transformed(Transform::translation(7, 8)), canvas::darker(Color::hex(0xffc928), 0.3f));
  c.fill(star, Color::hex(0xffe98a));
  c.stroke(star, 6.0f, canvas::darker(Color::hex(0xffc928), 0.45f));
  gloss(c, Point{centre.x - 70, centre.y - 80}, 40, 22, -0.7f, 0.8f);
  // Stroked last, so the ink covers the cut edges of the landscape. The line reaches 7 pixels
  // outside the plate, to 9 and 503, and still fits the 512 canvas.
  c.stroke(plate, 14.0f, kInk);
  return img.resized(size, size);
}

}  // namespace pictures
