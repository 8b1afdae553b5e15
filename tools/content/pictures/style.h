// The house style shared by every generated picture: ink colour, outline
// widths, theme palettes and the few drawing steps that every sprite uses.
#pragma once

#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/sheet.h"

namespace pictures {

using canvas::Canvas;
using canvas::Color;
using canvas::Image;
using canvas::Paint;
using canvas::Path;
using canvas::Point;
using canvas::Tones;
using canvas::Transform;

using FrameList = std::vector<canvas::SheetFrame>;

/// Outline colour of every sprite, tile and button: a warm near-black.
constexpr Color kInk = Color::hex(0x2a2030);
/// Sticker outline of pick-ups and small sprites, pixels at game scale.
constexpr float kSpriteOutline = 2.5f;
/// Outline of tile shapes; thinner so that rows of tiles do not look caged.
constexpr float kTileOutline = 2.0f;
/// Inner detail lines (seams, cracks, facets).
constexpr float kDetailLine = 1.5f;

constexpr float kPi = 3.14159265f;

/// Colours of one level theme (1 meadow, 2 desert, 3 snow, 4 cave, 5 castle).
struct ThemePalette {
  const char* name;
  Color skyTop;
  Color skyBottom;
  Color farShapes;     ///< distant mountains, dunes, ...
  Color farShapes2;    ///< the second, nearer row of distant shapes
  Color nearShapes;    ///< hills, pines, pillars, towers of bg2
  Color nearShapes2;
  Color groundTop;     ///< grass, sand, snow, rock or battlement top
  Color groundFill;    ///< the earth below it
  Color groundDetail;  ///< pebbles, cracks, roots in the fill
  Color backdrop;      ///< background stone shade of the fill tiles
};

const ThemePalette& theme(int number);

/// A shape in the house style: three tones and the ink outline.
void shaded(Canvas& c, const Path& path, Color base, float band = 3.0f, float outline = kTileOutline);

/// Draws with `draw` onto a clear picture of the given size, then puts the ink
/// sticker outline round everything drawn.
template <typename Draw>
Image sprite(int width, int height, Draw draw, float outline = kSpriteOutline) {
  Image img(width, height);
  Canvas c(img);
  draw(c);
  return outline > 0.0f ? img.withOutline(outline, kInk) : img;
}

/// A glossy highlight: a soft white ellipse, rotated by `angle` radians.
void gloss(Canvas& c, Point centre, float rx, float ry, float angle, float alpha = 0.75f);
/// A four-pointed sparkle of the given radius.
void sparkle(Canvas& c, Point centre, float radius, Color color = Color(255, 255, 255));

/// The heart outline centred on (cx, cy), width w and height h.
Path heartPath(float cx, float cy, float w, float h);
/// An arrow pointing right, centred on the origin, length and width in pixels.
Path arrowPath(float length, float width, float shaftWidth);

}  // namespace pictures
