// Every UI layout the game loads: the nodes it looks up by name (with the
// kind their name promises), the pictures and font they use, and that they
// fit where the game places them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "content_files.h"
#include "engine/resources/layout_data.h"

namespace {

using engine::LayoutData;
using engine::LayoutNodeData;
using engine::LayoutNodeKind;

// Compared as a whole string with the font path stored in the layouts, so it must match them to
// the letter, including the leading res/.
const char* const kFont = "res/fonts/Walibi0615.ttf";

// Where the layout's origin stands on the screen, which decides the sides FitsWhereTheGamePlacesIt
// checks. Item has no screen edge to respect; only the size of its pictures is checked.
enum class Placement { Centre, TopLeft, TopRight, Item };

// What one layout file must hold. nodes lists the required paths, and a layout may have more;
// timeline must match exactly, so an unexpected timeline fails as well as a missing one.
struct Expected {
  std::string file;
  Placement placement;
  std::vector<std::string> nodes;  // paths from the root, "parent/child"
  bool timeline;
};

// Found by gtest through the argument's namespace; without it a failing case would be shown as raw
// bytes instead of the file name.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.file; }

const std::vector<Expected>& expectations() {
  // Built on the first call and kept, so the list is ready whenever gtest asks for the parameters.
  static const std::vector<Expected> list = {
      {"BeginNode.csb", Placement::Centre,
       {"startBtn", "audioNode", "audioNode/soundBtn", "audioNode/musicBtn", "audioNode/musicDisableSp",
        "audioNode/soundDisableSp"},
       false},
      {"LevelItemNode.csb", Placement::Item,
       {"levelBtn", "levelBtn/levelTxt", "levelBtn/gemBlank1Sp", "levelBtn/gemBlank2Sp", "levelBtn/gemBlank3Sp",
        "levelBtn/gem1Sp", "levelBtn/gem2Sp", "levelBtn/gem3Sp"},
       false},
      {"ConNode.csb", Placement::Centre, {"titleTxt", "levelsBtn"}, false},
      {"PreNode.csb", Placement::Centre, {"levelTxt"}, false},
      {"StageNode.csb", Placement::Centre,
       {"titleTxt", "gemNode", "gemNode/gem1Sp", "gemNode/gem2Sp", "gemNode/gem3Sp", "retryBtn", "levelsBtn",
        "nextBtn"},
       true},
      {"PauseNode.csb", Placement::Centre,
       {"resumeBtn", "retryBtn", "levelsBtn", "audioNode", "audioNode/soundBtn", "audioNode/musicBtn",
        "audioNode/musicDisableSp", "audioNode/soundDisableSp"},
       false},
      {"ReviveNode.csb", Placement::Centre,
       {"closeBtn", "timeTxt", "gemBarNode", "videoBtn", "videoMiddleBtn", "gemBtn", "gemBtn/gemNumText",
        "gemMiddleBtn", "gemMiddleBtn/gemNumText", "bgHeadImage"},
       false},
      {"TopLeftHudNode.csb", Placement::TopLeft, {"coinTxt", "heart1Sp", "heart2Sp", "heart3Sp", "pauseSp"}, false},
      {"TopRightHudNode.csb", Placement::TopRight, {"timeTxt", "bulletTxt", "gem1Sp", "gem2Sp", "gem3Sp"}, false},
  };
  return list;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  // The size test must come first: the sizes are unsigned, and for a name shorter than the suffix
  // the subtraction would wrap to a huge position.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Looks at direct children only; if two share a name, the first one wins.
const LayoutNodeData* child(const LayoutNodeData& parent, const std::string& name) {
  for (const LayoutNodeData& c : parent.children) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Follows the path one part at a time and stops with null at the first part that is missing.
// "gemNode/gem1Sp" looks for gemNode under the root, then gem1Sp under gemNode; an empty path
// gives the root itself.
const LayoutNodeData* findPath(const LayoutNodeData& root, const std::string& path) {
  const LayoutNodeData* node = &root;
  std::stringstream parts(path);
  std::string part;
  while (node != nullptr && std::getline(parts, part, '/')) node = child(*node, part);
  return node;
}

LayoutData load(const std::string& file) {
  LayoutData data;
  std::string error;
  // Not fatal, since a function that returns a value cannot use ASSERT; after a failure the caller
  // goes on with whatever data holds.
  EXPECT_TRUE(engine::parseLayout(content_test::readResText("node/" + file), "node/" + file, data, error)) << error;
  return data;
}

// Depth first, parent before children, and the root itself is visited too.
void forEachNode(const LayoutNodeData& node, const std::function<void(const LayoutNodeData&)>& visit) {
  visit(node);
  for (const LayoutNodeData& c : node.children) forEachNode(c, visit);
}

// Picture sizes, cached: points.
std::pair<float, float> pictureSize(const std::string& file) {
  // Shared by all tests of the run, so a picture used in several layouts is decoded once.
  static std::map<std::string, std::pair<float, float>> cache;
  auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  engine::RgbaImage img;
  std::string error;
  // The size stays 0 x 0 when the picture cannot be read, and that result is cached as well.
  // Missing pictures are reported by NamesKeepTheirPromiseAndPicturesExist.
  std::pair<float, float> size{0, 0};
  if (content_test::readResPicture(file, img, error)) size = {static_cast<float>(img.width), static_cast<float>(img.height)};
  cache[file] = size;
  return size;
}

class LayoutContent : public ::testing::TestWithParam<Expected> {};

TEST_P(LayoutContent, HasEveryNodeTheGameLooksUp) {
  const Expected& e = GetParam();
  const LayoutData data = load(e.file);
  for (const std::string& path : e.nodes) {
    const LayoutNodeData* node = findPath(data.root, path);
    EXPECT_NE(node, nullptr) << e.file << " lacks node " << path;
    // Goes on with the next path, so one run lists every missing node of the layout.
    if (node == nullptr) continue;
    // Only text names are checked for their kind here; the "Btn" and "Sp" endings are checked over
    // the whole tree in the next test.
    if (endsWith(node->name, "Txt") || endsWith(node->name, "Text")) {
      EXPECT_EQ(node->kind, LayoutNodeKind::Text) << e.file << ": " << path << " is not a text";
    }
  }
  EXPECT_EQ(data.hasTimeline, e.timeline) << e.file;
}

TEST_P(LayoutContent, NamesKeepTheirPromiseAndPicturesExist) {
  const Expected& e = GetParam();
  const LayoutData data = load(e.file);
  forEachNode(data.root, [&](const LayoutNodeData& node) {
    if (endsWith(node.name, "Btn")) {
      EXPECT_EQ(node.kind, LayoutNodeKind::Button) << e.file << ": " << node.name << " is not a button";
      // A button needs all three of its state pictures, so an empty or missing disabled picture
      // fails too.
      for (const std::string* f : {&node.normalFile, &node.pressedFile, &node.disabledFile}) {
        EXPECT_TRUE(content_test::resExists(*f)) << e.file << ": " << node.name << " picture " << *f << " missing";
      }
    }
    if (endsWith(node.name, "Sp")) {
      EXPECT_EQ(node.kind, LayoutNodeKind::Sprite) << e.file << ": " << node.name << " is not a sprite";
      // The game re-reads every "Sp" picture from the css_pics/ part of its path.
      EXPECT_EQ(node.file.rfind("css_pics/", 0), 0u) << e.file << ": " << node.name << " picture " << node.file;
    }
    // Covers sprites of any name, such as backgrounds without the "Sp" ending.
    if (node.kind == LayoutNodeKind::Sprite) {
      EXPECT_TRUE(content_test::resExists(node.file)) << e.file << ": " << node.name << " picture " << node.file << " missing";
    }
    if (node.kind == LayoutNodeKind::Text) {
      EXPECT_EQ(node.font, kFont) << e.file << ": " << node.name;
    }
  });
}

TEST_P(LayoutContent, FitsWhereTheGamePlacesIt) {
  const Expected& e = GetParam();
  const LayoutData data = load(e.file);
  // Boxes of the root's direct children (and their picture sizes), in the root's space.
  for (const LayoutNodeData& node : data.root.children) {
    // Nodes that are neither sprite nor button have no picture and keep size 0 x 0, so for them
    // only the position is checked.
    std::string file = node.kind == LayoutNodeKind::Sprite ? node.file : node.kind == LayoutNodeKind::Button ? node.normalFile : "";
    float w = 0, h = 0;
    if (!file.empty()) std::tie(w, h) = pictureSize(file);
    w *= node.scaleX;
    h *= node.scaleY;
    // The anchor is the fraction of the box that lies left of and below the node's position. With
    // x = -100, anchorX = 0.5 and a width of 200, the box runs from -200 to 0. y grows upwards, so
    // y1 is the top edge.
    const float x0 = node.x - node.anchorX * w, x1 = x0 + w;
    const float y0 = node.y - node.anchorY * h, y1 = y0 + h;
    switch (e.placement) {
      case Placement::Centre:
        // Laid out for 1136 x 640 around the centre; only the middle 960 is sure to show.
        EXPECT_GE(x0, -480.0f) << e.file << ": " << node.name;
        EXPECT_LE(x1, 480.0f) << e.file << ": " << node.name;
        EXPECT_GE(y0, -320.0f) << e.file << ": " << node.name;
        EXPECT_LE(y1, 320.0f) << e.file << ": " << node.name;
        break;
      // The origin is the corner of the screen, so the content must lie to the right of it and
      // below it, where y is negative.
      case Placement::TopLeft:
        EXPECT_GE(x0, 0.0f) << e.file << ": " << node.name;
        EXPECT_LE(y1, 0.0f) << e.file << ": " << node.name;
        break;
      case Placement::TopRight:
        EXPECT_LE(x1, 0.0f) << e.file << ": " << node.name;
        EXPECT_LE(y1, 0.0f) << e.file << ": " << node.name;
        break;
      case Placement::Item:
        // Level tiles stand 189 x 213 apart on a page (1136 / 6, 640 / 3).
        EXPECT_LE(w, 189.0f) << e.file << ": " << node.name;
        EXPECT_LE(h, 213.0f) << e.file << ": " << node.name;
        break;
    }
  }
}

// Runs once for a single file. The parameterised tests are registered as All/LayoutContent, so
// sharing the suite name does not clash.
TEST(LayoutContent, StagePanelTimelineAnimatesItsOwnNodes) {
  const LayoutData data = load("StageNode.csb");
  ASSERT_TRUE(data.hasTimeline);
  EXPECT_GT(data.timeline.duration, 0);
  ASSERT_FALSE(data.timeline.tracks.empty());
  for (const auto& track : data.timeline.tracks) {
    bool found = false;
    // Tracks refer to nodes by bare name, not by path, so a match anywhere in the tree counts.
    forEachNode(data.root, [&](const LayoutNodeData& n) { found = found || n.name == track.nodeName; });
    EXPECT_TRUE(found) << "timeline track for unknown node " << track.nodeName;
    for (const auto& key : track.keys) EXPECT_LE(key.frame, data.timeline.duration) << track.nodeName;
  }
}

TEST(LayoutContent, StagePanelIsFilledAndTitledOnItsRibbon) {
  // The frozen level must not show through the result panel: its middle is
  // opaque, and the ribbon carries the title text.
  const LayoutData data = load("StageNode.csb");
  const LayoutNodeData* panel = child(data.root, "panelSp");
  ASSERT_NE(panel, nullptr);
  engine::RgbaImage img;
  std::string error;
  ASSERT_TRUE(content_test::readResPicture(panel->file, img, error)) << error;
  // Finds the picture pixel 60 above the layout's origin, taking the panel as unscaled and
  // anchored at its centre. Picture rows count downwards while layout y grows upwards, hence the
  // plus before panel->y. For a 600 x 400 picture at (0, 20), cx is 300 and cy is 200 + 20 - 60 =
  // 160.
  const int cx = img.width / 2 - static_cast<int>(panel->x), cy = img.height / 2 + static_cast<int>(panel->y) - 60;
  // Four bytes per pixel, row after row, with alpha as the fourth; the widening to size_t comes
  // before the multiplication.
  const std::size_t i = (static_cast<std::size_t>(cy) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(cx)) * 4;
  EXPECT_EQ(img.pixels[i + 3], 255) << "the result panel is see-through";

  const LayoutNodeData* ribbon = child(data.root, "ribbonSp");
  const LayoutNodeData* title = child(data.root, "titleTxt");
  ASSERT_NE(ribbon, nullptr);
  ASSERT_NE(title, nullptr);
  const auto [w, h] = pictureSize(ribbon->file);
  // The title's position must lie within half the ribbon's size of the ribbon's position, on both
  // axes.
  EXPECT_LT(std::fabs(title->x - ribbon->x), w / 2);
  EXPECT_LT(std::fabs(title->y - ribbon->y), h / 2);
  EXPECT_GT(title->z, ribbon->z) << "the title is drawn under its ribbon";
}

TEST(FontContent, WalibiFontIsATrueTypeFileWithItsLicence) {
  const std::string font = content_test::readResText(kFont);
  ASSERT_GE(font.size(), 1000u);
  const std::string magic = font.substr(0, 4);
  // The length is passed explicitly because the literal starts with a zero byte; without it the
  // string would come out empty.
  EXPECT_TRUE(magic == std::string("\0\1\0\0", 4) || magic == "true" || magic == "OTTO") << "not a TrueType font";
  const std::string licence = content_test::readResText("res/fonts/LICENSE-Walibi0615.txt");
  EXPECT_NE(licence.find("SIL Open Font License"), std::string::npos);
  EXPECT_NE(licence.find("Comfortaa"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(All, LayoutContent, ::testing::ValuesIn(expectations()),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // extension is cut: "StageNode.csb" becomes "StageNode". The stems must
                           // stay unique.
                           return info.param.file.substr(0, info.param.file.find('.'));
                         });

}  // namespace
