// An RGBA8 picture in memory with the few whole-picture operations the
// generators need (blitting with alpha, flipping, cropping, trimming).
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/color.h"

namespace canvas {

/// How a source pixel is combined with the picture under it.
enum class BlendMode {
  Over,     ///< ordinary painting: source over destination
  Atop,     ///< paint only where the destination already has alpha, keeping that alpha
  Erase,    ///< remove destination alpha by the source's coverage
  Replace,  ///< write the source as it is
};

struct IntRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
};

class Image {
 public:
  Image() = default;
  /// A transparent picture of width x height pixels.
  Image(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  /// Pixel at (x, y), x to the right and y down from the top-left corner. Asserts the bounds.
  Color at(int x, int y) const;
  void set(int x, int y, Color c);
  /// Combines colour c, with its alpha scaled by coverage (0..1), into pixel (x, y).
  /// Positions outside the picture are ignored.
  void blend(int x, int y, Color c, float coverage, BlendMode mode = BlendMode::Over);

  /// Fills the whole picture with one colour (no blending).
  void clear(Color c = Color(0, 0, 0, 0));

  /// Draws src with its top-left corner at (x, y), its alpha scaled by opacity (0..1).
  void draw(const Image& src, int x, int y, float opacity = 1.0f, BlendMode mode = BlendMode::Over);

  Image flippedHorizontally() const;
  Image flippedVertically() const;
  /// The part of the picture inside rect (the rectangle is clipped to the picture).
  Image cropped(IntRect rect) const;
  /// The smallest rectangle holding every pixel with alpha above 0; empty for a clear picture.
  IntRect opaqueBounds() const;
  /// A smaller copy, each output pixel the alpha-weighted mean of a factor x factor block.
  Image downsampled(int factor) const;
  /// A copy resampled to width x height pixels by area averaging (alpha-weighted),
  /// for shrinking drawn pictures into icons and thumbnails.
  Image resized(int width, int height) const;
  /// The picture over a silhouette of itself grown by width pixels in colour ink:
  /// a sticker outline that follows every opaque part. The size stays the same,
  /// so leave width pixels of clear margin round the drawing.
  Image withOutline(float width, Color ink) const;

  /// Raw rows, top row first, 4 bytes per pixel (R, G, B, A).
  const std::vector<std::uint8_t>& bytes() const { return pixels_; }
  std::vector<std::uint8_t>& bytes() { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace canvas
