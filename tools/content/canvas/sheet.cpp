/*
 * Packs named pictures into one sheet and writes the property list that says where each one lies.
 * packSheet checks the whole input, sorts it, gives each frame a place, and only then creates the
 * picture, draws the frames and repeats their edges into the padding. The rectangles it records
 * leave the padding out, and sheetPlistText turns them into text. Fixed sort orders keep the
 * layout independent of the order in which frames arrive.
 */
#include "canvas/sheet.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace canvas {
namespace {

// Works in a single pass over the input, so the ampersand of an entity just added is not escaped
// again: a<b becomes a&lt;b.
std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string rectText(const IntRect& r) {
  std::ostringstream s;
  s << "{{" << r.x << ',' << r.y << "},{" << r.width << ',' << r.height << "}}";
  return s.str();
}

std::string sizeText(int w, int h) {
  std::ostringstream s;
  s << '{' << w << ',' << h << '}';
  return s.str();
}

// Fills the padding round a placed frame with copies of its nearest edge
// pixels. A frame drawn with linear filtering samples up to half a pixel
// beyond its edge: clear padding there shows as a thin see-through seam
// where two copies of a picture meet (the far sky, the hills).
void extrudeEdges(Image& picture, const IntRect& frame, int padding) {
  if (frame.width <= 0 || frame.height <= 0) return;
  for (int y = frame.y - padding; y < frame.y + frame.height + padding; ++y) {
    for (int x = frame.x - padding; x < frame.x + frame.width + padding; ++x) {
      const bool inside = x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height;
      if (inside || x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) continue;
      // Clamping finds the nearest frame pixel, corners included. For a frame at x = 2 with width
      // 30, columns 0 and 1 copy column 2, and columns 32 and 33 copy column 31.
      const int sx = std::clamp(x, frame.x, frame.x + frame.width - 1);
      const int sy = std::clamp(y, frame.y, frame.y + frame.height - 1);
      picture.set(x, y, picture.at(sx, sy));
    }
  }
}

}  // namespace

// Takes the frames by value because it reorders them. Both failure checks run before out is
// assigned, so a failed call leaves out as it was.
bool packSheet(std::vector<SheetFrame> frames, int maxWidth, int padding, PackedSheet& out, std::string* error) {
  std::set<std::string> names;
  for (const SheetFrame& f : frames) {
    if (!names.insert(f.name).second) {
      if (error != nullptr) *error = "frame name used twice: " + f.name;
      return false;
    }
    // Guarantees that a frame fits an empty row, which the wrapping below relies on. With maxWidth
    // 64 and padding 2, the widest frame allowed is 60.
    if (f.image.width() + 2 * padding > maxWidth) {
      if (error != nullptr) *error = "frame wider than the sheet: " + f.name;
      return false;
    }
  }
  // std::sort may swap equal elements, but names are unique by now, so the name settles ties of
  // height.
  std::sort(frames.begin(), frames.end(), [](const SheetFrame& a, const SheetFrame& b) {
    if (a.image.height() != b.image.height()) return a.image.height() > b.image.height();
    return a.name < b.name;
  });

  std::vector<PlacedFrame> placed;
  int x = 0, y = 0, rowHeight = 0, usedWidth = 0;
  for (const SheetFrame& f : frames) {
    const int w = f.image.width() + 2 * padding, h = f.image.height() + 2 * padding;
    // With maxWidth 100 and padding 2, two frames 50 wide need 54 each; 54 + 54 exceeds 100, so
    // the second starts a new row.
    if (x + w > maxWidth) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    placed.push_back(PlacedFrame{f.name, IntRect{x + padding, y + padding, f.image.width(), f.image.height()}});
    x += w;
    usedWidth = std::max(usedWidth, x);
    rowHeight = std::max(rowHeight, h);
  }
  // The minimum of 1 gives an empty frame list a 1 x 1 picture instead of one without pixels.
  Image picture(std::max(usedWidth, 1), std::max(y + rowHeight, 1));
  // Relies on placed having the same order as frames, so it must run before the sort by name
  // below.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    picture.draw(frames[i].image, placed[i].rect.x, placed[i].rect.y, 1.0f, BlendMode::Replace);
    extrudeEdges(picture, placed[i].rect, padding);
  }
  std::sort(placed.begin(), placed.end(), [](const PlacedFrame& a, const PlacedFrame& b) { return a.name < b.name; });
  out.picture = std::move(picture);
  out.frames = std::move(placed);
  return true;
}

std::string sheetPlistText(const PackedSheet& sheet, const std::string& textureFileName) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n"
       "    <dict>\n"
       "        <key>frames</key>\n"
       "        <dict>\n";
  // Frames are packed untrimmed and unturned, so offset is zero, rotated is false, and the source
  // rectangle is the frame's full size.
  for (const PlacedFrame& f : sheet.frames) {
    s << "            <key>" << xmlEscaped(f.name) << "</key>\n"
      << "            <dict>\n"
      << "                <key>frame</key>\n"
      << "                <string>" << rectText(f.rect) << "</string>\n"
      << "                <key>offset</key>\n"
      << "                <string>{0,0}</string>\n"
      << "                <key>rotated</key>\n"
      << "                <false/>\n"
      << "                <key>sourceColorRect</key>\n"
      << "                <string>" << rectText(IntRect{0, 0, f.rect.width, f.rect.height}) << "</string>\n"
      << "                <key>sourceSize</key>\n"
      << "                <string>" << sizeText(f.rect.width, f.rect.height) << "</string>\n"
      << "            </dict>\n";
  }
  s << "        </dict>\n"
       "        <key>metadata</key>\n"
       "        <dict>\n"
       "            <key>format</key>\n"
       "            <integer>2</integer>\n"
       "            <key>realTextureFileName</key>\n"
       "            <string>" << xmlEscaped(textureFileName) << "</string>\n"
       "            <key>size</key>\n"
       "            <string>" << sizeText(sheet.picture.width(), sheet.picture.height()) << "</string>\n"
       "            <key>textureFileName</key>\n"
       "            <string>" << xmlEscaped(textureFileName) << "</string>\n"
       "        </dict>\n"
       "    </dict>\n"
       "</plist>\n";
  return s.str();
}

bool writeTextFile(const std::string& path, const std::string& text) { return writeBinaryFile(path, text); }

bool writeBinaryFile(const std::string& path, const std::string& bytes) {
  // Binary mode stops Windows from turning line feeds into CR LF, which would change the bytes;
  // writeTextFile relies on this too.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace canvas
