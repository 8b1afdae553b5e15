#pragma once

#include <string>
#include <vector>

namespace engine {

/// One frame of a property-list sprite sheet, as written in the file.
struct SheetFrameData {
  std::string name;
  // Rectangle in the texture: pixels from the top-left, size as shown
  // (un-rotated); a rotated frame covers height x width in the texture.
  float x = 0, y = 0, width = 0, height = 0;
  bool rotated = false;  // stored turned 90 degrees clockwise
  // Centre of the trimmed picture relative to the original's centre, points, y up.
  float offsetX = 0, offsetY = 0;
  // Size before trimming, points.
  float sourceWidth = 0, sourceHeight = 0;
};

/// A parsed sheet (docs/formats.md, section 4).
struct SpriteSheetData {
  int format = 0;            // 2 or 3
  std::string textureFile;   // as named in the metadata; "" when not given
  std::vector<SheetFrameData> frames;
};

/// Parses plist text. On failure returns false with "<sourceName>: <problem>".
bool parseSpriteSheet(const std::string& text, const std::string& sourceName, SpriteSheetData& out,
                      std::string& error);

}  // namespace engine
