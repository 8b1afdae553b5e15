// Colours of the drawing library: 8-bit RGBA, straight (not premultiplied) alpha.
#pragma once

#include <cstdint>

namespace canvas {

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr Color() = default;
  constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
      : r(red), g(green), b(blue), a(alpha) {}

  /// A colour from 0xRRGGBB, fully opaque.
  static constexpr Color hex(std::uint32_t rgb) {
    return Color(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                 static_cast<std::uint8_t>(rgb));
  }

  constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color& o) const { return !(*this == o); }
};

/// Linear mix of two colours, t = 0 gives a, t = 1 gives b (alpha mixed too).
Color mix(Color a, Color b, float t);
/// Towards white by t (0..1), alpha kept.
Color lighter(Color c, float t);
/// Towards black by t (0..1), alpha kept.
Color darker(Color c, float t);
/// The same colour with another alpha (0..255).
Color withAlpha(Color c, std::uint8_t alpha);

/// The three tones of a shaded shape: lit side, body, shadow side.
struct Tones {
  Color light;
  Color base;
  Color dark;
};

/// Tones derived from one body colour: light 35 % towards white, dark 35 % towards black.
Tones tonesOf(Color base, float lightAmount = 0.35f, float darkAmount = 0.35f);

/// The outline colour that goes with a body colour: very dark, slightly tinted by it.
Color outlineFor(Color base);

}  // namespace canvas
