/*
 * Draws parts on a work picture with the pivot in the middle, cuts them to what is visible and
 * records where the pivot ended up. add is a group of one; addGroup does the work and fills the
 * map that frame, get and sheetFrames read.
 */
#include "parts.h"

#include <algorithm>
#include <cassert>

namespace rig {
namespace {

// Work area a part is drawn into before cutting; no part comes near its edge.
constexpr int kWorkSize = 512;
constexpr float kPivot = kWorkSize / 2.0f;

canvas::Image drawWork(const DrawPart& draw) {
  canvas::Image work(kWorkSize, kWorkSize);
  canvas::Canvas c(work);
  c.translate(kPivot, kPivot);
  draw(c);
  return work;
}

// An empty rectangle adds nothing, so addGroup can start from a default one without pulling the
// corner (0, 0) into the union.
canvas::IntRect unite(const canvas::IntRect& a, const canvas::IntRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return canvas::IntRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void PartSet::add(const std::string& name, const DrawPart& draw) { addGroup({{name, draw}}); }

void PartSet::addGroup(const std::vector<std::pair<std::string, DrawPart>>& looks) {
  std::vector<canvas::Image> works;
  canvas::IntRect bounds;
  for (const auto& look : looks) {
    works.push_back(drawWork(look.second));
    bounds = unite(bounds, works.back().opaqueBounds());
  }
  // Looks without a visible pixel still get a 1 by 1 picture, which keeps the divisions by width
  // and height below valid.
  if (bounds.empty()) bounds = canvas::IntRect{static_cast<int>(kPivot), static_cast<int>(kPivot), 1, 1};
  assert(bounds.x > 0 && bounds.y > 0 && bounds.x + bounds.width < kWorkSize && bounds.y + bounds.height < kWorkSize);
  for (std::size_t i = 0; i < looks.size(); ++i) {
    PartPicture p;
    p.frame = armature_ + "/" + looks[i].first + ".png";
    p.image = works[i].cropped(bounds);
    // Bounds x 236 and width 40 give (256 - 236) / 40 = 0.5. Bounds y 246 and height 40 give 1 -
    // 10 / 40 = 0.75, since anchorY counts from the bottom. A pivot outside the cut gives values
    // below 0 or above 1.
    p.anchorX = (kPivot - static_cast<float>(bounds.x)) / static_cast<float>(bounds.width);
    p.anchorY = 1.0f - (kPivot - static_cast<float>(bounds.y)) / static_cast<float>(bounds.height);
    parts_[looks[i].first] = std::move(p);
  }
}

std::string PartSet::frame(const std::string& name) const { return get(name).frame; }

const PartPicture& PartSet::get(const std::string& name) const {
  auto it = parts_.find(name);
  assert(it != parts_.end());
  return it->second;
}

std::vector<canvas::SheetFrame> PartSet::sheetFrames() const {
  std::vector<canvas::SheetFrame> frames;
  for (const auto& entry : parts_) frames.push_back(canvas::SheetFrame{entry.second.frame, entry.second.image});
  return frames;
}

}  // namespace rig
