/*
 * Derives shade and outline colours by linear blending of 8-bit channels; the derived tones all go
 * through mix, while withAlpha only replaces the alpha.
 */
#include "canvas/color.h"

#include <algorithm>

namespace canvas {
namespace {

std::uint8_t mixChannel(std::uint8_t a, std::uint8_t b, float t) {
  const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
  // Adding 0.5 before the cast rounds to nearest, and the clamp covers a t outside 0..1.
  return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

}  // namespace

Color mix(Color a, Color b, float t) {
  return Color(mixChannel(a.r, b.r, t), mixChannel(a.g, b.g, t), mixChannel(a.b, b.b, t),
               mixChannel(a.a, b.a, t));
}

Color lighter(Color c, float t) {
  const Color white(255, 255, 255, c.a);
  return mix(c, white, t);
}

Color darker(Color c, float t) {
  const Color black(0, 0, 0, c.a);
  return mix(c, black, t);
}

Color withAlpha(Color c, std::uint8_t alpha) {
  c.a = alpha;
  return c;
}

Tones tonesOf(Color base, float lightAmount, float darkAmount) {
  return Tones{lighter(base, lightAmount), base, darker(base, darkAmount)};
}

Color outlineFor(Color base) {
  const Color ink(28, 22, 34);
  // Rebuilding base without its alpha keeps the outline opaque; a red of 200 gives 28 + 172 *
  // 0.18, rounded to 59.
  return mix(ink, Color(base.r, base.g, base.b), 0.18f);
}

}  // namespace canvas
