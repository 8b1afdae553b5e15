/*
 * Builds UI layouts as a tree of nodes and writes them out as indented XML. The Node helpers
 * create a child, fill in its attributes and return it, so a chained call keeps working on the
 * child. Layout::text() then writes the root through Node::write(), which recurses, and appends
 * the timeline.
 */
#include "layout_xml.h"

#include <cmath>
#include <cstdio>

#include "ui_pictures.h"

namespace layouts {
namespace {

std::string escaped(const std::string& text) {
  std::string out;
  // Going character by character means the ampersand of an inserted entity is not escaped again.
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

}  // namespace

std::string number(float v) {
  const double rounded = std::round(static_cast<double>(v) * 100.0) / 100.0;
  char buf[32];
  // A value such as -0.001 rounds to negative zero, which would print with a minus sign, so zero
  // is replaced by plain 0.0. Trailing zeros then go: 1.50 becomes 1.5, and 100.00 stops at the
  // point and becomes 100.
  std::snprintf(buf, sizeof buf, "%.2f", rounded == 0.0 ? 0.0 : rounded);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

Node& Node::set(const std::string& key, const std::string& value) {
  // An existing key is overwritten in place, since XML forbids repeated attributes. Callers rely
  // on this to replace defaults, such as the white that text() sets.
  for (auto& a : attributes_) {
    if (a.first == key) {
      a.second = value;
      return *this;
    }
  }
  attributes_.emplace_back(key, value);
  return *this;
}

Node& Node::set(const std::string& key, float value) { return set(key, number(value)); }

Node& Node::add(const std::string& element, const std::string& name) {
  // Children are held by pointer, so references to them stay valid when the list grows.
  children_.push_back(std::make_unique<Node>(element, name));
  return *children_.back();
}

Node& Node::sprite(const std::string& name, const std::string& file, float x, float y) {
  return add("sprite", name).set("file", file).at(x, y);
}

Node& Node::button(const std::string& name, const std::string& stem, float x, float y) {
  return add("button", name)
      .set("normal", kitFile(stem))
      .set("pressed", kitFile(stem + "_pressed"))
      .set("disabled", kitFile(stem + "_disabled"))
      .at(x, y);
}

Node& Node::text(const std::string& name, const std::string& string, float x, float y, float size) {
  return add("text", name)
      .set("string", string)
      .set("font", kFont)
      .set("size", size)
      .set("color", "#ffffff")
      .set("outlineColor", "#2a1e3a")
      .set("outlineWidth", size >= 40 ? 4.0f : 2.0f)
      .at(x, y);
}

Node& Node::plain(const std::string& name, float x, float y) { return add("node", name).at(x, y); }

void Node::write(std::string& out, int depth) const {
  const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  out += pad + "<" + element_;
  for (const auto& a : attributes_) out += " " + a.first + "=\"" + escaped(a.second) + "\"";
  if (children_.empty()) {
    out += "/>\n";
    return;
  }
  out += ">\n";
  for (const auto& c : children_) c->write(out, depth + 1);
  out += pad + "</" + element_ + ">\n";
}

std::string Layout::text() const {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\">\n";
  root.write(out, 1);
  // With a duration of 0 the tracks are left out, even if there are some.
  if (timelineDuration > 0) {
    out += "  <timeline duration=\"" + std::to_string(timelineDuration) + "\">\n";
    for (const auto& track : tracks) {
      out += "    <track node=\"" + escaped(track.first) + "\">\n";
      for (const TimelineKey& k : track.second) {
        out += "      <key frame=\"" + std::to_string(k.frame) + "\"";
        for (const auto& v : k.values) out += " " + v.first + "=\"" + number(v.second) + "\"";
        if (!k.ease.empty()) out += " ease=\"" + k.ease + "\"";
        out += "/>\n";
      }
      out += "    </track>\n";
    }
    out += "  </timeline>\n";
  }
  out += "</layout>\n";
  return out;
}

}  // namespace layouts
