/*
 * Parses the XML property list of a sprite sheet into plain frame records. parseSpriteSheet reads
 * the metadata first, because the format number found there decides which set of key names
 * readFrame looks up, then walks the frames dictionary in file order. A property-list dict is a
 * flat run of key and value siblings, so dictValue does the lookups by stepping from a matching
 * key to the node after it. One bad frame fails the whole sheet, with an error that names the
 * sheet and the frame.
 */
#include "engine/resources/sprite_sheet_data.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Reads the numbers of "{{x,y},{w,h}}" or "{x,y}"; false unless exactly count
// numbers are present inside braces.
bool parseBraced(const char* text, float* values, int count) {
  while (*text == ' ') {
    ++text;
  }
  if (*text != '{') {
    return false;
  }
  int found = 0;
  int depth = 0;
  const char* p = text;
  while (*p != '\0') {
    char c = *p;
    if (c == '{') {
      ++depth;
      ++p;
    } else if (c == '}') {
      if (--depth < 0) {
        return false;
      }
      ++p;
    } else if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++p;
    } else {
      char* end = nullptr;
      float v = std::strtof(p, &end);
      // strtof moves end past p only if it read a number. The count test comes before the store,
      // so values never gets more than count entries.
      if (end == p || found == count) {
        return false;
      }
      values[found++] = v;
      p = end;
    }
  }
  // Only balance and count matter, not the nesting: "{1,2,3,4}" passes for count 4 as
  // "{{1,2},{3,4}}" does, while "{1,2" ends at depth 1 and fails.
  return depth == 0 && found == count;
}

// The value node that follows <key>name</key> inside a dict, or null.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    if (std::strcmp(key.child_value(), name) == 0) {
      return key.next_sibling();
    }
  }
  return {};
}

// The boolean is the element's name, not its text. An absent key counts as false; an element with
// another name is an error.
bool readBool(pugi::xml_node value, bool& out) {
  if (!value) {
    out = false;
    return true;
  }
  if (std::strcmp(value.name(), "true") == 0) {
    out = true;
    return true;
  }
  if (std::strcmp(value.name(), "false") == 0) {
    out = false;
    return true;
  }
  return false;
}

struct FrameKeys {
  const char* rect;
  const char* offset;
  const char* rotated;
  const char* sourceSize;
};

constexpr FrameKeys kFormat2Keys{"frame", "offset", "rotated", "sourceSize"};
constexpr FrameKeys kFormat3Keys{"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"};

// Only the rectangle is required: a missing offset is zero, a missing rotated flag is false and a
// missing source size is the rectangle's own. Negative offsets are allowed, negative positions and
// sizes are not.
bool readFrame(pugi::xml_node dict, const FrameKeys& keys, SheetFrameData& frame, std::string& problem) {
  float rect[4];
  float offset[2] = {0, 0};
  float source[2];
  pugi::xml_node rectNode = dictValue(dict, keys.rect);
  if (!rectNode || !parseBraced(rectNode.child_value(), rect, 4) || rect[2] < 0 || rect[3] < 0 ||
      rect[0] < 0 || rect[1] < 0) {
    problem = std::string("missing or malformed \"") + keys.rect + "\"";
    return false;
  }
  pugi::xml_node offsetNode = dictValue(dict, keys.offset);
  if (offsetNode && !parseBraced(offsetNode.child_value(), offset, 2)) {
    problem = std::string("malformed \"") + keys.offset + "\"";
    return false;
  }
  pugi::xml_node sourceNode = dictValue(dict, keys.sourceSize);
  if (sourceNode) {
    if (!parseBraced(sourceNode.child_value(), source, 2) || source[0] < 0 || source[1] < 0) {
      problem = std::string("malformed \"") + keys.sourceSize + "\"";
      return false;
    }
  } else {
    source[0] = rect[2];
    source[1] = rect[3];
  }
  if (!readBool(dictValue(dict, keys.rotated), frame.rotated)) {
    problem = std::string("\"") + keys.rotated + "\" is not true or false";
    return false;
  }
  frame.x = rect[0];
  frame.y = rect[1];
  frame.width = rect[2];
  frame.height = rect[3];
  frame.offsetX = offset[0];
  frame.offsetY = offset[1];
  frame.sourceWidth = source[0];
  frame.sourceHeight = source[1];
  return true;
}

}  // namespace

bool parseSpriteSheet(const std::string& text, const std::string& sourceName, SpriteSheetData& out,
                      std::string& error) {
  out = SpriteSheetData{};
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    error = sourceName + ": malformed XML at byte " + std::to_string(parsed.offset) + " (" +
            parsed.description() + ")";
    return false;
  }
  pugi::xml_node root = doc.child("plist").child("dict");
  if (!root) {
    error = sourceName + ": not a property list (no <plist><dict>)";
    return false;
  }
  pugi::xml_node metadata = dictValue(root, "metadata");
  pugi::xml_node formatNode = metadata ? dictValue(metadata, "format") : pugi::xml_node();
  // atoi gives 0 for text that is no number, so that ends as an unsupported format just as a
  // missing entry does.
  out.format = formatNode ? std::atoi(formatNode.child_value()) : 0;
  if (out.format != 2 && out.format != 3) {
    error = sourceName + ": unsupported sprite sheet format " + std::to_string(out.format) +
            " (2 and 3 are read)";
    return false;
  }
  pugi::xml_node texture = dictValue(metadata, "realTextureFileName");
  // An empty first choice counts as missing. If neither key exists textureFile stays empty, and
  // loadSheet works out a name from the sheet's own.
  if (!texture || texture.child_value()[0] == '\0') {
    texture = dictValue(metadata, "textureFileName");
  }
  out.textureFile = texture ? texture.child_value() : "";

  pugi::xml_node frames = dictValue(root, "frames");
  if (!frames || std::strcmp(frames.name(), "dict") != 0) {
    error = sourceName + ": no \"frames\" dictionary";
    return false;
  }
  const FrameKeys& keys = out.format == 2 ? kFormat2Keys : kFormat3Keys;
  for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
    pugi::xml_node dict = key.next_sibling();
    SheetFrameData frame;
    frame.name = key.child_value();
    std::string problem;
    bool ok = false;
    // A key at the very end has no sibling; pugixml's null node has an empty name, so it fails
    // this test too.
    if (std::strcmp(dict.name(), "dict") != 0) {
      problem = "no frame dictionary";
    } else {
      ok = readFrame(dict, keys, frame, problem);
    }
    if (!ok) {
      error = sourceName + ": frame \"" + frame.name + "\": " + problem;
      // Frames read before the bad one are dropped, so a caller never sees half a sheet.
      out.frames.clear();
      return false;
    }
    out.frames.push_back(std::move(frame));
  }
  return true;
}

}  // namespace engine
