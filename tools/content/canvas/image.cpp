/*
 * Stores a picture as one row-major byte array and combines, copies and rescales it pixel by
 * pixel. Colours are kept unmultiplied beside their alpha, so the code that averages several
 * pixels weights each colour by its alpha and divides by the summed alpha afterwards. blend holds
 * the compositing rules for one pixel, and draw applies them across a source picture. Operations
 * that return an Image write into a new one that starts transparent, so pixels they skip stay
 * clear. Positions outside the picture are dropped by blend and draw but only asserted against by
 * at and set.
 */
#include "canvas/image.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace canvas {
namespace {

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5, stored as 128. Values outside 0..1 are
// clamped.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}

}  // namespace

// Negative sizes become 0. pixels_ is sized from the clamped members, which relies on the class
// declaring width_ and height_ before it.
Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Color Image::at(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width_ && y < height_);
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return Color(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Image::set(int x, int y, Color c) {
  assert(x >= 0 && y >= 0 && x < width_ && y < height_);
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
}

void Image::blend(int x, int y, Color c, float coverage, BlendMode mode) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) {
    return;
  }
  coverage = std::min(coverage, 1.0f);
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  std::uint8_t* d = &pixels_[i];
  const float sa = static_cast<float>(c.a) / 255.0f * coverage;
  const float da = static_cast<float>(d[3]) / 255.0f;
  const float sc[3] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
  switch (mode) {
    case BlendMode::Over: {
      // The destination keeps the share 1 - sa of its alpha. With sa = 0.5, an opaque pixel stays
      // at 0.5 + 1 * 0.5 = 1 and a clear one becomes 0.5.
      const float oa = sa + da * (1.0f - sa);
      // Both sides are clear, and the division by oa below would be by zero.
      if (oa <= 0.0f) {
        return;
      }
      for (int k = 0; k < 3; ++k) {
        const float dc = d[k] / 255.0f;
        // Dividing by oa turns the alpha-weighted sum back into a straight colour; without it,
        // faint paint on a clear pixel would come out darkened.
        d[k] = toByte((sc[k] * sa + dc * da * (1.0f - sa)) / oa);
      }
      d[3] = toByte(oa);
      break;
    }
    case BlendMode::Atop: {
      if (d[3] == 0) {
        return;
      }
      for (int k = 0; k < 3; ++k) {
        const float dc = d[k] / 255.0f;
        // The destination's alpha neither weights this mix nor changes, so a shape's soft edge
        // stays as soft as it was.
        d[k] = toByte(sc[k] * sa + dc * (1.0f - sa));
      }
      break;
    }
    case BlendMode::Erase:
      // The source's colour plays no part here, only its alpha and coverage.
      d[3] = toByte(da * (1.0f - sa));
      break;
    case BlendMode::Replace: {
      // Partial coverage at an edge still mixes with what was there, so edges stay smooth.
      for (int k = 0; k < 3; ++k) {
        const float dc = d[k] / 255.0f;
        d[k] = toByte(dc + (sc[k] - dc) * coverage);
      }
      d[3] = toByte(da + (static_cast<float>(c.a) / 255.0f - da) * coverage);
      break;
    }
  }
  // A pixel erased to nothing loses its colour as well, so no hidden colour stays in the bytes.
  if (d[3] == 0) {
    d[0] = d[1] = d[2] = 0;
  }
}

void Image::clear(Color c) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
}

void Image::draw(const Image& src, int x, int y, float opacity, BlendMode mode) {
  for (int sy = 0; sy < src.height(); ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= height_) {
      continue;
    }
    for (int sx = 0; sx < src.width(); ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= width_) {
        continue;
      }
      const Color c = src.at(sx, sy);
      // Replace also copies clear source pixels, wiping what was there. The other modes can skip
      // them because they would change nothing.
      if (mode == BlendMode::Replace) {
        set(dx, dy, Color(c.r, c.g, c.b, toByte(c.a / 255.0f * opacity)));
      } else if (c.a != 0) {
        blend(dx, dy, c, opacity, mode);
      }
    }
  }
}

Image Image::flippedHorizontally() const {
  Image out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      out.set(width_ - 1 - x, y, at(x, y));
    }
  }
  return out;
}

Image Image::flippedVertically() const {
  Image out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      out.set(x, height_ - 1 - y, at(x, y));
    }
  }
  return out;
}

// Both edges are clamped, not the size: x = -2 with width = 5 keeps columns 0 to 2, so the result
// is 3 wide. A rectangle wholly outside gives an empty picture.
Image Image::cropped(IntRect rect) const {
  const int x0 = std::clamp(rect.x, 0, width_);
  const int y0 = std::clamp(rect.y, 0, height_);
  const int x1 = std::clamp(rect.x + rect.width, 0, width_);
  const int y1 = std::clamp(rect.y + rect.height, 0, height_);
  Image out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      out.set(x - x0, y - y0, at(x, y));
    }
  }
  return out;
}

IntRect Image::opaqueBounds() const {
  // The box starts inside out so that the first pixel found sets all four edges; x1 still at -1
  // afterwards means there was none.
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4 + 3] != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) {
    return IntRect{};
  }
  // The maxima are inclusive, hence the + 1: columns 2 to 5 are 4 wide.
  return IntRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Image::downsampled(int factor) const {
  assert(factor >= 1);
  // Integer division drops columns and rows that do not fill a block: 10 columns at factor 4 give
  // 2, and the last 2 are not read.
  Image out(width_ / factor, height_ / factor);
  const float n = static_cast<float>(factor * factor);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < factor; ++sy) {
        for (int sx = 0; sx < factor; ++sx) {
          const Color c = at(x * factor + sx, y * factor + sy);
          const float ca = c.a / 255.0f;
          r += c.r / 255.0f * ca;
          g += c.g / 255.0f * ca;
          b += c.b / 255.0f * ca;
          a += ca;
        }
      }
      if (a > 0.0f) {
        // Colour is divided by the summed alpha, but alpha by the pixel count. One opaque red
        // pixel and three clear ones at factor 2 give full red with alpha 0.25, stored as 64.
        out.set(x, y, Color(toByte(r / a), toByte(g / a), toByte(b / a), toByte(a / n)));
      }
    }
  }
  return out;
}

Image Image::resized(int width, int height) const {
  Image out(width, height);
  if (empty() || out.empty()) {
    return out;
  }
  // Source pixels per output pixel. Shrinking 5 columns to 2 gives 2.5, so output column 0 weights
  // source columns 0, 1 and 2 by 1, 1 and 0.5.
  const float sx = static_cast<float>(width_) / static_cast<float>(width);
  const float sy = static_cast<float>(height_) / static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    const float y0 = static_cast<float>(y) * sy, y1 = y0 + sy;
    for (int x = 0; x < width; ++x) {
      const float x0 = static_cast<float>(x) * sx, x1 = x0 + sx;
      float r = 0, g = 0, b = 0, a = 0, area = 0;
      // Each source pixel counts by how much of it the output pixel covers.
      for (int py = static_cast<int>(y0); py < height_ && static_cast<float>(py) < y1; ++py) {
        const float wy = std::min(y1, static_cast<float>(py + 1)) - std::max(y0, static_cast<float>(py));
        for (int px = static_cast<int>(x0); px < width_ && static_cast<float>(px) < x1; ++px) {
          const float wx = std::min(x1, static_cast<float>(px + 1)) - std::max(x0, static_cast<float>(px));
          const float w = wx * wy;
          const Color c = at(px, py);
          const float ca = c.a / 255.0f * w;
          r += c.r / 255.0f * ca;
          g += c.g / 255.0f * ca;
          b += c.b / 255.0f * ca;
          a += ca;
          area += w;
        }
      }
      if (a > 0.0f && area > 0.0f) {
        // Dividing by the area actually gathered keeps the alpha right if float rounding cuts the
        // last box short at the picture's edge.
        out.set(x, y, Color(toByte(r / a), toByte(g / a), toByte(b / a), toByte(a / area)));
      }
    }
  }
  return out;
}

Image Image::withOutline(float width, Color ink) const {
  const int reach = static_cast<int>(std::ceil(width + 0.5f));
  std::vector<float> weight;  // coverage of each offset by a disc of radius `width`
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // Full inside the disc and fading across its rim: for width 2, distances 1, 2 and 3 weigh 1,
      // 0.5 and 0.
      weight.push_back(std::clamp(width + 0.5f - d, 0.0f, 1.0f));
    }
  }
  Image out(width_, height_);
  const int side = 2 * reach + 1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float alpha = 0.0f;
      for (int dy = -reach; dy <= reach && alpha < 1.0f; ++dy) {
        const int sy = y + dy;
        if (sy < 0 || sy >= height_) {
          continue;
        }
        for (int dx = -reach; dx <= reach; ++dx) {
          const int sx = x + dx;
          if (sx < 0 || sx >= width_) {
            continue;
          }
          const float w = weight[static_cast<std::size_t>((dy + reach) * side + dx + reach)];
          if (w > 0.0f) {
            // The strongest neighbour wins rather than the sum, so many faint pixels do not add up
            // to a solid outline. The source alpha carries soft edges over into the outline.
            alpha = std::max(alpha, w * at(sx, sy).a / 255.0f);
          }
        }
      }
      if (alpha > 0.0f) {
        out.set(x, y, Color(ink.r, ink.g, ink.b, toByte(alpha * ink.a / 255.0f)));
      }
    }
  }
  // This must come last, so that the picture lies over its silhouette and the ink shows only round
  // it and through translucent parts.
  out.draw(*this, 0, 0);
  return out;
}

}  // namespace canvas
