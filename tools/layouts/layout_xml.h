// A small builder for our UI layout files (docs/formats.md, section 3): nodes
// with attributes, nested freely, and an optional timeline.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace layouts {

class Node {
 public:
  Node(std::string element, std::string name) : element_(std::move(element)) { set("name", std::move(name)); }

  /// Sets an attribute (numbers are written with at most two decimals).
  Node& set(const std::string& key, const std::string& value);
  Node& set(const std::string& key, float value);
  Node& at(float x, float y) { return set("x", x).set("y", y); }
  Node& anchor(float ax, float ay) { return set("anchorX", ax).set("anchorY", ay); }
  Node& z(int order) { return set("z", static_cast<float>(order)); }
  Node& hidden() { return set("visible", "false"); }

  /// Adds and returns a child element.
  Node& add(const std::string& element, const std::string& name);
  Node& sprite(const std::string& name, const std::string& file, float x, float y);
  /// A button showing the kit pictures <stem>.png, <stem>_pressed.png and <stem>_disabled.png.
  Node& button(const std::string& name, const std::string& stem, float x, float y);
  Node& text(const std::string& name, const std::string& string, float x, float y, float size);
  Node& plain(const std::string& name, float x, float y);

  void write(std::string& out, int depth) const;

 private:
  std::string element_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<std::unique_ptr<Node>> children_;
};

struct TimelineKey {
  int frame;
  std::vector<std::pair<std::string, float>> values;  ///< x, y, scaleX, scaleY, rotation, opacity
  std::string ease;                                   ///< "" for linear
};

struct Layout {
  Node root{"node", "root"};
  int timelineDuration = 0;  ///< 0: no timeline
  std::vector<std::pair<std::string, std::vector<TimelineKey>>> tracks;

  std::string text() const;
};

/// "Number" formatting shared by the builder: two decimals at most, no "-0".
std::string number(float v);

}  // namespace layouts
