// Sprite sheets: a deterministic shelf packer and the property-list text that
// names every frame's rectangle in the packed picture (format 2 of the common
// texture-packer property list).
#pragma once

#include <string>
#include <vector>

#include "canvas/image.h"

namespace canvas {

struct SheetFrame {
  std::string name;  ///< frame name as the game asks for it, e.g. "gold/gold0001.png"
  Image image;
};

struct PlacedFrame {
  std::string name;
  IntRect rect;  ///< where the frame lies in the sheet picture, in pixels
};

struct PackedSheet {
  Image picture;
  std::vector<PlacedFrame> frames;  ///< in name order
};

/// Packs frames in rows ("shelves"), tallest first (ties by name), each row
/// filled left to right up to maxWidth pixels, with `padding` pixels around
/// every frame that repeat its edge (linear filtering at the edge then sees
/// the frame's own pixels, never a clear seam). The sheet is as wide as its widest row and as tall as
/// its rows. Fails (with error) on a duplicate name or a frame wider than maxWidth.
bool packSheet(std::vector<SheetFrame> frames, int maxWidth, int padding, PackedSheet& out, std::string* error = nullptr);

/// The property-list text of a packed sheet. textureFileName is the picture
/// file's name relative to the folder of the property list.
std::string sheetPlistText(const PackedSheet& sheet, const std::string& textureFileName);

/// Writes text to path, replacing the file. Returns false on failure.
bool writeTextFile(const std::string& path, const std::string& text);
/// Writes bytes to path, replacing the file. Returns false on failure.
bool writeBinaryFile(const std::string& path, const std::string& bytes);

}  // namespace canvas
