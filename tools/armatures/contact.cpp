/*
 * Lays out sampled poses of several armatures as a grid of captioned cells in one image. A first
 * pass evaluates each sample to find a common cell size per armature and adds up the sheet size;
 * only then can the image be created. A second pass walks the same rows and samples again and
 * draws into it. Both passes have to advance by the same row height, or cells would overlap or run
 * off the sheet.
 */
#include "contact.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "canvas/canvas.h"
#include "canvas/pixel_font.h"
#include "pose.h"

namespace rig {
namespace {

constexpr int kMargin = 10;
constexpr int kLabel = 12;  // pixel rows under each cell for its caption
constexpr int kMaxWidth = 1800;  // cells wrap onto a new line past this width
const canvas::Color kBackground = canvas::Color::hex(0xd8e2ea);
const canvas::Color kCell = canvas::Color::hex(0xeef3f7);
const canvas::Color kInk = canvas::Color::hex(0x263040);

// animation points into the armature it was taken from, so that armature must stay alive and its
// animations unmoved while samples are in use. Null stands for the rest pose.
struct Sample {
  const Animation* animation;
  float frame;
  std::string caption;
};

std::vector<Sample> samplesOf(const Armature& a, int perAnimation) {
  std::vector<Sample> out;
  out.push_back(Sample{nullptr, 0, "REST"});
  for (const Animation& anim : a.animations) {
    const int n = std::max(1, perAnimation);
    for (int i = 0; i < n; ++i) {
      // A loop's last frame equals its first, a one-shot's last frame is its end pose.
      const float span = anim.loop ? static_cast<float>(anim.duration) * static_cast<float>(i) / n
                                   : static_cast<float>(anim.duration) * static_cast<float>(i) / std::max(1, n - 1);
      const float frame = std::round(span);
      out.push_back(Sample{&anim, frame, anim.name + " " + std::to_string(static_cast<int>(frame))});
    }
  }
  return out;
}

void strokeRect(canvas::Canvas& c, float x, float y, float w, float h, canvas::Color color) {
  canvas::Path p;
  p.addRect(x, y, w, h);
  c.stroke(p, 1.0f, color);
}

}  // namespace

canvas::Image contactSheet(const std::vector<const Built*>& armatures, int framesPerAnimation, float zoom) {
  // One armature's samples and the cell layout they share. extent is the union over its samples in
  // armature units, so poses keep the same origin within their cells and can be compared.
  struct Row {
    const Built* built;
    std::vector<Sample> samples;
    Bounds extent;
    int cellW = 0, cellH = 0, perLine = 1, lines = 1;
  };
  std::vector<Row> rows;
  int width = 0, height = kMargin;
  for (const Built* b : armatures) {
    Row row{b, samplesOf(b->armature, framesPerAnimation), {}};
    // Seeding the extent keeps the ground line at y = 0 inside the cell and gives the cell a size
    // even when no pose has a picture.
    row.extent.include(-10, 0);
    row.extent.include(10, 10);
    for (const Sample& s : row.samples) {
      const Pose pose = evaluate(b->armature, s.animation, s.frame);
      const Bounds pb = pictureBounds(b->armature, b->parts, pose);
      if (!pb.empty) {
        row.extent.include(pb.minX, pb.minY);
        row.extent.include(pb.maxX, pb.maxY);
      }
    }
    // The sample caption sets a minimum width, so that a small armature's label has room beside
    // its neighbour's.
    row.cellW = std::max(static_cast<int>(std::ceil(row.extent.width() * zoom)) + 2 * kMargin,
                         canvas::pixelTextWidth(b->armature.name + " JUMPDOWN 12") + 4);
    row.cellH = static_cast<int>(std::ceil(row.extent.height() * zoom)) + 2 * kMargin;
    // A cell 200 wide takes 210 with its margin, so 1790 / 210 gives 8 per line. At least one is
    // kept for a cell wider than the limit, which also keeps the division below from being by
    // zero.
    row.perLine = std::max(1, (kMaxWidth - kMargin) / (row.cellW + kMargin));
    const int count = static_cast<int>(row.samples.size());
    // Rounds up: 17 samples at 8 per line give (17 + 7) / 8 = 3 lines.
    row.lines = (count + row.perLine - 1) / row.perLine;
    width = std::max(width, kMargin + std::min(count, row.perLine) * (row.cellW + kMargin));
    // This must match the step added to top in the drawing pass.
    height += row.lines * (row.cellH + kLabel + kMargin) + kMargin;
    rows.push_back(std::move(row));
  }
  // With no armatures the width is still 0, so it is raised to 1.
  canvas::Image sheet(std::max(width, 1), std::max(height, 1));
  sheet.clear(kBackground);
  canvas::Canvas c(sheet);
  int top = kMargin;
  for (const Row& row : rows) {
    const Armature& a = row.built->armature;
    for (std::size_t n = 0; n < row.samples.size(); ++n) {
      const Sample& s = row.samples[n];
      const int x = kMargin + static_cast<int>(n % static_cast<std::size_t>(row.perLine)) * (row.cellW + kMargin);
      const int y = top + static_cast<int>(n / static_cast<std::size_t>(row.perLine)) * (row.cellH + kLabel + kMargin);
      c.fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(row.cellW),
                 static_cast<float>(row.cellH), kCell);
      const float ox = static_cast<float>(x + kMargin) - row.extent.minX * zoom;
      // Armature y points up and image y points down, so the highest point of the extent lands one
      // margin below the cell's top and oy is the image row of y = 0. Heights are therefore
      // subtracted from oy below.
      const float oy = static_cast<float>(y + kMargin) + row.extent.maxY * zoom;
      c.fillRect(static_cast<float>(x), oy, static_cast<float>(row.cellW), 1.0f, canvas::Color::hex(0x7a8a60));
      const Pose pose = evaluate(a, s.animation, s.frame);
      drawPose(sheet, a, row.built->parts, pose, ox, oy, zoom);
      const Bounds pb = pictureBounds(a, row.built->parts, pose);
      if (!pb.empty) {
        strokeRect(c, ox + pb.minX * zoom, oy - pb.maxY * zoom, pb.width() * zoom, pb.height() * zoom,
                   canvas::Color(40, 90, 220, 150));
      }
      for (std::size_t i = 0; i < a.bones.size(); ++i) {
        const Bounds cb = collisionBounds(a, pose, i);
        if (cb.empty) continue;
        strokeRect(c, ox + cb.minX * zoom, oy - cb.maxY * zoom, cb.width() * zoom, cb.height() * zoom,
                   canvas::Color(230, 30, 30, 170));
      }
      canvas::drawPixelText(sheet, x + 2, y + row.cellH + 3, a.name + " " + s.caption, kInk);
    }
    top += row.lines * (row.cellH + kLabel + kMargin) + kMargin;
  }
  return sheet;
}

}  // namespace rig
