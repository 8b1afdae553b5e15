/*
 * Draws the on-screen buttons in code and returns them as named frames. The control buttons
 * combine a translucent disc with a symbol built around the origin, while the return and page
 * buttons are drawn as whole pictures. Each drawing function takes the button's state and changes
 * colours, offsets or scale from it, so the variants of a button keep one picture size. The list
 * builder at the end calls them once per state and fixes the frame names.
 */
#include "hud.h"

#include <cmath>

namespace pictures {
namespace {

constexpr int kControlSize = 120;
constexpr float kControlRadius = 55.0f;
constexpr int kReturnSize = 96;
constexpr int kPageWidth = 84;
constexpr int kPageHeight = 120;

enum class Symbol { Left, Right, Jump, Fire };

// The outlines are centred on the origin, so the caller has to translate to the button's centre
// first. Left and right share one triangle: dir flips the sign of x, which moves the tip from 22
// to -22. The fire circle sits 8 units to the right to leave room for its speed lines.
Path symbolPath(Symbol s) {
  switch (s) {
    case Symbol::Left:
    case Symbol::Right: {
      const float dir = s == Symbol::Right ? 1.0f : -1.0f;
      return Path().addPolygon({{-15.0f * dir, -24.0f}, {22.0f * dir, 0.0f}, {-15.0f * dir, 24.0f}});
    }
    case Symbol::Jump: {
      Path p;
      p.addPolygon({{0, -27}, {25, 0}, {10, 0}, {10, 22}, {-10, 22}, {-10, 0}, {-25, 0}});
      return p;
    }
    case Symbol::Fire:
      return Path().addCircle(Point{8, 0}, 15.0f);
  }
  return Path();
}

// A round, see-through control button; the playfield stays visible under it.
Image controlButton(Symbol symbol, bool pressed) {
  Image img(kControlSize, kControlSize);
  Canvas c(img);
  const Point centre{kControlSize * 0.5f, kControlSize * 0.5f};
  const float r = pressed ? kControlRadius - 2.0f : kControlRadius;
  const Color fillInner = pressed ? Color(255, 236, 150, 150) : Color(40, 46, 80, 105);
  const Color fillOuter = pressed ? Color(255, 190, 60, 170) : Color(20, 24, 48, 135);
  c.fill(Path().addCircle(centre, r), Paint::radial(Point{centre.x, centre.y - 20}, r * 1.4f, fillInner, fillOuter));
  c.stroke(Path().addCircle(centre, r - 2.0f), 4.0f, pressed ? Color(255, 250, 210, 240) : Color(255, 255, 255, 190));
  // The light ring above spans r - 4 to r, and this thin dark one straddles its outer edge. It
  // reaches r + 1.25, or 56.25 at rest, which still fits within the 60 pixels from centre to
  // border.
  c.stroke(Path().addCircle(centre, r + 0.5f), 1.5f, Color(20, 16, 30, 120));

  c.save();
  c.translate(centre.x, centre.y);
  if (pressed) {
    c.scale(0.94f, 0.94f);
  }
  const Color ink(20, 16, 30, 150);
  const Color face = pressed ? Color(255, 255, 255, 255) : Color(255, 255, 255, 225);
  const Path path = symbolPath(symbol);
  if (symbol == Symbol::Fire) {
    // The fire symbol is a shot with speed lines, like the bullet itself.
    for (int i = -1; i <= 1; ++i) {
      const float y = static_cast<float>(i) * 10.0f;
      // The middle line starts at -26 and the outer two at -21, so the group tapers towards the
      // back. All end at -10, short of the ball's left edge at -7.
      c.line(Point{-26.0f + std::fabs(static_cast<float>(i)) * 5.0f, y}, Point{-10.0f, y}, 9.0f, ink);
      c.line(Point{-26.0f + std::fabs(static_cast<float>(i)) * 5.0f, y}, Point{-10.0f, y}, 5.0f, face);
    }
  }
  // The order builds the outline: ink reaches 4.5 units beyond the path, and the white stroke then
  // covers the inner 2, leaving a dark rim of 2.5. Painting the ink later would cover the symbol.
  c.stroke(path, 9.0f, ink);
  c.stroke(path, 4.0f, face);
  c.fill(path, face);
  if (symbol == Symbol::Fire) {
    c.fill(Path().addCircle(Point{4, -4}, 5.5f), pressed ? Color::hex(0xffd54a) : Color::hex(0x9ff3ff));
  }
  c.restore();
  return img;
}

// The round return button: a U-turn arrow pointing back to the left.
Image returnButton(bool pressed) {
  return sprite(kReturnSize, kReturnSize, [&](Canvas& c) {
    const float sink = pressed ? 2.0f : 0.0f;
    const Point centre{48.0f, 47.0f + sink};
    if (!pressed) {
      c.fill(Path().addCircle(Point{centre.x, centre.y + 4}, 42.0f), Color(20, 16, 30, 120));
    }
    const Color body = pressed ? Color::hex(0xd8602c) : Color::hex(0xff7a36);
    c.shadedShape(Path().addCircle(centre, 42.0f), canvas::tonesOf(body, 0.35f, 0.3f), kInk, 0.0f, 4.0f);
    Path turn;
    turn.moveTo(centre.x - 4, centre.y - 12)
        .lineTo(centre.x + 6, centre.y - 12)
        .cubicTo(Point{centre.x + 24, centre.y - 12}, Point{centre.x + 24, centre.y + 16},
                 Point{centre.x + 6, centre.y + 16})
        .lineTo(centre.x - 12, centre.y + 16);
    const Path head =
        Path().addPolygon({{centre.x - 24, centre.y - 12}, {centre.x - 4, centre.y - 27}, {centre.x - 4, centre.y + 3}});
    // Both ink passes come before the white ones. If shaft and head were finished one after the
    // other, the head's ink would cut a dark seam across the white shaft where they join.
    c.stroke(turn, 15.0f, kInk, canvas::LineCap::Round);
    c.stroke(head, 6.0f, kInk);
    c.fill(head, kInk);
    c.stroke(turn, 9.0f, Color(255, 255, 255), canvas::LineCap::Round);
    c.stroke(head, 1.0f, Color(255, 255, 255));
    c.fill(head, Color(255, 255, 255));
    if (!pressed) {
      gloss(c, Point{centre.x - 18, centre.y - 24}, 10.0f, 5.0f, -0.7f, 0.45f);
    }
  }, 3.0f);
}

enum class PageState { Normal, Pressed, Disabled };

// The page arrow of the level select; the right button is this picture mirrored.
Image pageButton(PageState state) {
  Image img = sprite(kPageWidth, kPageHeight, [&](Canvas& c) {
    const float sink = state == PageState::Pressed ? 2.0f : 0.0f;
    Path chevron;
    chevron.moveTo(60, 20 + sink).lineTo(22, 60 + sink).lineTo(60, 100 + sink);
    const Color body = state == PageState::Disabled ? Color::hex(0x9a98a8)
                       : state == PageState::Pressed ? Color::hex(0xf0a020)
                                                     : Color::hex(0xffc83a);
    if (state == PageState::Normal) {
      // Only the resting arrow has this shadow, 4 pixels lower; the pressed one moves down 2
      // pixels and loses it, which makes it look pushed in.
      c.stroke(chevron.transformed(Transform::translation(0, 4)), 28.0f, Color(20, 16, 30, 110));
    }
    c.stroke(chevron, 28.0f, body);
    c.stroke(chevron.transformed(Transform::translation(1.5f, 3.0f)), 14.0f, canvas::darker(body, 0.12f));
    c.stroke(chevron.transformed(Transform::translation(-1.0f, -3.5f)), 8.0f, canvas::lighter(body, 0.45f));
  }, 3.0f);
  if (state != PageState::Disabled) {
    return img;
  }
  // Fading the finished picture in one step keeps the overlapping strokes at a uniform 60 percent.
  // Drawing each stroke translucent would let the lower ones show through the upper ones.
  Image faded(img.width(), img.height());
  faded.draw(img, 0, 0, 0.6f);
  return faded;
}

}  // namespace

// Returns 13 frames: four controls in two states, the return button in two, and the page arrow in
// three. Only the left page arrow is included.
FrameList interfaceFrames() {
  FrameList frames;
  const struct {
    const char* name;
    Symbol symbol;
  } controls[] = {{"left", Symbol::Left}, {"right", Symbol::Right}, {"jump", Symbol::Jump}, {"fire", Symbol::Fire}};
  for (const auto& control : controls) {
    const std::string base = std::string("button/") + control.name;
    frames.push_back({base + ".png", controlButton(control.symbol, false)});
    frames.push_back({base + "_pressed.png", controlButton(control.symbol, true)});
  }
  frames.push_back({"button/return.png", returnButton(false)});
  frames.push_back({"button/return_pressed.png", returnButton(true)});
  frames.push_back({"button/levelleft.png", pageButton(PageState::Normal)});
  frames.push_back({"button/levelleft_pressed.png", pageButton(PageState::Pressed)});
  frames.push_back({"button/levelleft_disable.png", pageButton(PageState::Disabled)});
  return frames;
}

}  // namespace pictures
