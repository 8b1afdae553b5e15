// The pictures of one armature's parts. Each part is drawn around its pivot
// (the joint its bone turns about), then cut to its visible pixels; the
// pivot's place in the cut picture becomes the bone's display anchor.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/sheet.h"

namespace rig {

/// Draws a part with the pivot at the canvas origin, x right and y down, in points.
using DrawPart = std::function<void(canvas::Canvas&)>;

struct PartPicture {
  std::string frame;  ///< frame name in the sheet, "<armature>/<part>.png"
  canvas::Image image;
  float anchorX = 0.5f;  ///< pivot as fractions of the picture, y up
  float anchorY = 0.5f;
};

class PartSet {
 public:
  explicit PartSet(std::string armatureName) : armature_(std::move(armatureName)) {}

  /// Adds the part "<armature>/<name>.png".
  void add(const std::string& name, const DrawPart& draw);
  /// Adds several looks of one bone, cut to one common rectangle so that they
  /// share the anchor and swap in place.
  void addGroup(const std::vector<std::pair<std::string, DrawPart>>& looks);

  /// Frame name of a part added before; asserts that it exists.
  std::string frame(const std::string& name) const;
  const PartPicture& get(const std::string& name) const;
  const std::map<std::string, PartPicture>& all() const { return parts_; }
  /// Every picture as a sheet frame, for packing.
  std::vector<canvas::SheetFrame> sheetFrames() const;

 private:
  std::string armature_;
  std::map<std::string, PartPicture> parts_;  // by part name
};

}  // namespace rig
