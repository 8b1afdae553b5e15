// Shared drawing vocabulary of the characters, so that every armature has the
// same look as the rest of the game's pictures: shaded shapes with a dark
// outline, big readable eyes, rounded limbs.
#pragma once

#include "canvas/canvas.h"

namespace art {

using canvas::Canvas;
using canvas::Color;
using canvas::Path;
using canvas::Point;

/// Outline width of character parts, points.
inline constexpr float kOutline = 2.0f;
/// Depth of the light and shadow bands, points.
inline constexpr float kBand = 3.0f;

/// A solid shape in the house style: three tones of base and its outline.
void shaded(Canvas& c, const Path& path, Color base, float band = kBand);
/// A flat shape with an outline only (no tone bands), for small details.
void flat(Canvas& c, const Path& path, Color fill, Color outline, float outlineWidth = kOutline);

/// An eye: white of radius r (height 1.15 r), pupil shifted by look (x, y, y down).
void eye(Canvas& c, Point centre, float r, Point look, Color iris = Color::hex(0x1c1a24));
/// A closed eye: a short downward-curved lid line.
void closedEye(Canvas& c, Point centre, float r);
/// A crossed-out eye for the knocked-out faces.
void crossEye(Canvas& c, Point centre, float r);
/// An angry brow from a to b.
void brow(Canvas& c, Point a, Point b, float width = 3.0f);

/// A rounded limb hanging from the origin down to (0, length), width thick.
Path limb(float length, float width);
/// Ellipse path.
Path ellipse(Point centre, float rx, float ry);

/// A soft shine: a small white ellipse at half opacity.
void shine(Canvas& c, Point centre, float rx, float ry, float opacity = 0.55f);

}  // namespace art
