/*
 * Turns the XML text of a UI layout into a tree of node data and an optional timeline. The node
 * reader calls itself for child elements, while the timeline reader goes through tracks and their
 * keys. Attribute errors are collected per element and tested before its children are read. Since
 * the timeline may stand before or after the root node, its node names are checked only once both
 * are known. A failure empties the result and gives an error that starts with the source name.
 */
#include "engine/resources/layout_data.h"

#include <pugixml.hpp>

#include <cstring>

#include "resources/xml_attributes.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 64;  // nesting a hand-made file never needs; stops runaway recursion

// Reads "#ff8000" as 255, 128, 0 with full alpha; two more digits set the alpha. The output is
// written only when every digit is valid.
bool parseColor(const std::string& text, LayoutColor& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return false;
  }
  std::uint8_t parts[4] = {0, 0, 0, 255};
  // Each step takes the two digits after position i, so i / 2 is the index of the colour part.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int value = 0;
    for (size_t j = i + 1; j <= i + 2; ++j) {
      char c = text[j];
      int digit = c >= '0' && c <= '9' ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) {
        return false;
      }
      value = value * 16 + digit;
    }
    parts[i / 2] = static_cast<std::uint8_t>(value);
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

// Leaves the kind untouched when the element is unknown.
bool kindOf(const char* element, LayoutNodeKind& kind) {
  static const struct {
    const char* name;
    LayoutNodeKind kind;
  } kKinds[] = {{"node", LayoutNodeKind::Plain},
                {"sprite", LayoutNodeKind::Sprite},
                {"button", LayoutNodeKind::Button},
                {"text", LayoutNodeKind::Text}};
  for (const auto& entry : kKinds) {
    if (std::strcmp(element, entry.name) == 0) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

// Needs the node's kind to be set already, and reads only the attributes which that kind has.
void readKindAttributes(xml::Attributes& a, LayoutNodeData& node) {
  switch (node.kind) {
    case LayoutNodeKind::Plain:
      break;
    case LayoutNodeKind::Sprite:
      node.file = a.text("file");
      break;
    case LayoutNodeKind::Button:
      node.normalFile = a.text("normal");
      // A button that names only its normal picture uses it for the other two states as well.
      node.pressedFile = a.text("pressed", node.normalFile.c_str());
      node.disabledFile = a.text("disabled", node.normalFile.c_str());
      node.enabled = a.flag("enabled", true);
      break;
    case LayoutNodeKind::Text: {
      node.text = a.text("string");
      node.font = a.text("font");
      node.fontSize = a.number("size", 20);
      // The negated test refuses a NaN along with zero and negative sizes.
      if (!(node.fontSize > 0)) {
        a.reject("size", "must be positive");
      }
      if (a.has("color") && !parseColor(a.text("color"), node.color)) {
        a.reject("color", "is not #rrggbb or #rrggbbaa");
      }
      if (a.has("outlineColor") && !parseColor(a.text("outlineColor"), node.outlineColor)) {
        a.reject("outlineColor", "is not #rrggbb or #rrggbbaa");
      }
      node.outlineWidth = a.number("outlineWidth", 0);
      // An outline takes both a colour and a positive width; either one alone draws none.
      node.hasOutline = a.has("outlineColor") && node.outlineWidth > 0;
      break;
    }
  }
}

// Reads an element and, after its own attributes prove valid, everything below it. The first
// problem found in a child ends the whole read.
bool readNode(pugi::xml_node element, int depth, LayoutNodeData& node, std::string& problem) {
  // The root has depth 0, so a node may lie 64 levels below it but not 65.
  if (depth > kMaxDepth) {
    problem = "nodes are nested too deeply";
    return false;
  }
  if (!kindOf(element.name(), node.kind)) {
    problem = "unknown element <" + std::string(element.name()) + ">";
    return false;
  }
  xml::Attributes a(element);
  bool plain = node.kind == LayoutNodeKind::Plain;
  node.name = a.text("name");
  node.tag = a.integer("tag", -1);
  node.x = a.number("x", 0);
  node.y = a.number("y", 0);
  // Plain nodes are anchored at their origin by default, the other kinds at their centre.
  node.anchorX = a.number("anchorX", plain ? 0.0f : 0.5f);
  node.anchorY = a.number("anchorY", plain ? 0.0f : 0.5f);
  // One of the two attributes is enough to count as a size; the one left out is then 0.
  node.hasSize = a.has("width") || a.has("height");
  node.width = a.number("width", 0);
  node.height = a.number("height", 0);
  if (node.width < 0 || node.height < 0) {
    // Width is the one named when both are negative.
    a.reject(node.width < 0 ? "width" : "height", "must not be negative");
  }
  node.scaleX = a.number("scaleX", 1);
  node.scaleY = a.number("scaleY", 1);
  node.rotation = a.number("rotation", 0);
  node.z = a.integer("z", 0);
  node.visible = a.flag("visible", true);
  int opacity = a.integer("opacity", 255);
  if (opacity < 0 || opacity > 255) {
    a.reject("opacity", "is not 0 to 255");
  }
  // The mask changes only values already rejected above, which never leave this function as a
  // success.
  node.opacity = static_cast<std::uint8_t>(opacity & 0xFF);
  readKindAttributes(a, node);
  if (!a.ok()) {
    problem = a.problem();
    return false;
  }
  for (pugi::xml_node child : element.children()) {
    // Comments and text between elements are not nodes of the layout.
    if (child.type() != pugi::node_element) {
      continue;
    }
    LayoutNodeData childData;
    if (!readNode(child, depth + 1, childData, problem)) {
      return false;
    }
    node.children.push_back(std::move(childData));
  }
  return true;
}

// A key holds only the values its element names, and a bit in its fields marks each of them.
bool readTimelineKey(pugi::xml_node element, int duration, TimelineKeyData& key, std::string& problem) {
  xml::Attributes a(element);
  if (!a.has("frame")) {
    a.reject("frame", "is required");
  }
  key.frame = a.integer("frame", 0);
  if (key.frame < 0 || key.frame > duration) {
    a.reject("frame", "is outside the timeline");
  }
  // Ties an attribute name to its bit and to the place its value goes, so one loop serves all the
  // numeric fields.
  struct Field {
    const char* name;
    unsigned bit;
    float* value;
  };
  Field fields[] = {{"x", kTimelineX, &key.x},
                    {"y", kTimelineY, &key.y},
                    {"scaleX", kTimelineScaleX, &key.scaleX},
                    {"scaleY", kTimelineScaleY, &key.scaleY},
                    {"rotation", kTimelineRotation, &key.rotation},
                    {"opacity", kTimelineOpacity, &key.opacity}};
  for (const Field& field : fields) {
    if (a.has(field.name)) {
      // The bit tells a value that was given from a default: a key with only x and rotation sets
      // those two bits, and its other numbers keep their initial values.
      key.fields |= field.bit;
      *field.value = a.number(field.name, *field.value);
    }
  }
  // Checked only when given, since without its bit the opacity is just the default.
  if ((key.fields & kTimelineOpacity) && (key.opacity < 0 || key.opacity > 255)) {
    a.reject("opacity", "is not 0 to 255");
  }
  // Handled outside the table because it is read as a flag, not as a number.
  if (a.has("visible")) {
    key.fields |= kTimelineVisible;
    key.visible = a.flag("visible", true);
  }
  key.ease = a.ease();
  if (!a.ok()) {
    problem = a.problem();
    return false;
  }
  return true;
}

bool readTimeline(pugi::xml_node element, LayoutTimelineData& timeline, std::string& problem) {
  xml::Attributes a(element);
  if (!a.has("duration")) {
    a.reject("duration", "is required");
  }
  timeline.duration = a.integer("duration", 0);
  // A missing duration reads as 0 and is refused here as well.
  if (timeline.duration <= 0) {
    a.reject("duration", "must be positive");
  }
  if (!a.ok()) {
    problem = a.problem();
    return false;
  }
  // Elements with other names are passed over. Whether the named node exists is left to
  // parseLayout, as the tree may not have been read yet.
  for (pugi::xml_node trackNode : element.children("track")) {
    TimelineTrackData track;
    track.nodeName = trackNode.attribute("node").value();
    if (track.nodeName.empty()) {
      problem = "a timeline <track> names no node";
      return false;
    }
    for (pugi::xml_node keyNode : trackNode.children("key")) {
      TimelineKeyData key;
      if (!readTimelineKey(keyNode, timeline.duration, key, problem)) {
        problem = "timeline track \"" + track.nodeName + "\": " + problem;
        return false;
      }
      // Frames must strictly increase; two keys on the same frame are refused like keys out of
      // order. A track without keys is accepted.
      if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
        problem = "timeline track \"" + track.nodeName + "\": key frames are not in increasing order";
        return false;
      }
      track.keys.push_back(key);
    }
    timeline.tracks.push_back(std::move(track));
  }
  return true;
}

// Searches the node itself and then its children, depth first. The depth limit in readNode also
// bounds this recursion.
bool containsName(const LayoutNodeData& node, const std::string& name) {
  if (node.name == name) {
    return true;
  }
  for (const LayoutNodeData& child : node.children) {
    if (containsName(child, name)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Returns true only for a complete layout: version 1, exactly one root node, at most one timeline,
// and tracks that name existing nodes.
bool parseLayout(const std::string& text, const std::string& sourceName, LayoutData& out,
                 std::string& error) {
  out = LayoutData{};
  // Clears the partly filled result, so a caller that ignores the return value finds an empty
  // layout.
  auto fail = [&](const std::string& problem) {
    error = sourceName + ": " + problem;
    out = LayoutData{};
    return false;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    return fail(xml::parseProblem(parsed));
  }
  pugi::xml_node layout = doc.child("layout");
  if (!layout) {
    return fail("not a UI layout (no <layout> element)");
  }
  // A missing version counts as 0 and fails, with an empty string in the message.
  if (layout.attribute("version").as_int(0) != 1) {
    return fail("unsupported layout version \"" + std::string(layout.attribute("version").value()) + "\"");
  }
  bool haveRoot = false;
  std::string problem;
  for (pugi::xml_node child : layout.children()) {
    if (child.type() != pugi::node_element) {
      continue;
    }
    // The timeline is told apart by its element name; every other element is taken as the root,
    // and readNode refuses unknown kinds.
    if (std::strcmp(child.name(), "timeline") == 0) {
      if (out.hasTimeline) {
        return fail("more than one <timeline>");
      }
      out.hasTimeline = true;
      if (!readTimeline(child, out.timeline, problem)) {
        return fail(problem);
      }
      continue;
    }
    if (haveRoot) {
      return fail("more than one root node");
    }
    haveRoot = true;
    if (!readNode(child, 0, out.root, problem)) {
      return fail(problem);
    }
  }
  if (!haveRoot) {
    return fail("the layout has no root node");
  }
  // Runs after the loop so that the order of root and timeline in the file does not matter.
  // Without a timeline there are no tracks to check.
  for (const TimelineTrackData& track : out.timeline.tracks) {
    if (!containsName(out.root, track.nodeName)) {
      return fail("timeline track names node \"" + track.nodeName + "\", which the layout lacks");
    }
  }
  return true;
}

}  // namespace engine
