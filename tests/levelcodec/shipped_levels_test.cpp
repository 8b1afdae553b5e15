// Every shipped level, read the way the game reads it: the level file's text
// through the level codec, then the map document.

#include "files.h"
#include "level/level_codec.h"
#include "level_map.h"
#include "tileset_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace quarn::levels;

// Level 0 has a file of its own and goes through the per-level checks, though the tile coverage
// tests at the end leave it out.
constexpr int kFirstLevel = 0;
constexpr int kLastLevel = 70;

// The map is parsed from the document, so a test can check the raw text and the parsed layers of
// the same level.
struct ShippedLevel {
  std::string document;
  LevelMap map;
};

std::string levelFile(int n) { return std::string(QUARN_RES_DIR) + "/levels/" + std::to_string(n) + ".pvr.ccz"; }
std::string sourceFile(int n) { return std::string(QUARN_SOURCE_DIR) + "/content/levels/" + std::to_string(n) + ".tmx"; }

// EXPECT is used because gtest's ASSERT macros need a function that returns void. After a failed
// step the later ones still run, and the caller gets whatever was filled in, so one broken file
// can report several failures.
ShippedLevel load(int n) {
  ShippedLevel level;
  std::string text;
  std::string error;
  EXPECT_TRUE(readFile(levelFile(n), text, error)) << error;
  EXPECT_TRUE(quarn::level::decodeLevelText(text, level.document, error)) << levelFile(n) << ": " << error;
  EXPECT_TRUE(readLevelMap(level.document, level.map, error)) << levelFile(n) << ": " << error;
  return level;
}

std::size_t occurrences(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  // The search resumes one character after each hit, so overlapping matches would be counted too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

class ShippedLevels : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevels, KeepTheRulesOfOurLevels) {
  const int n = GetParam();
  const ShippedLevel level = load(n);
  const LevelMap& map = level.map;
  EXPECT_GE(map.height, 10);
  EXPECT_LE(map.height, 15);
  // Both layers describe the same grid, so they must have the same number of cells.
  EXPECT_EQ(map.items.size(), map.info.size());
  EXPECT_EQ(map.count(gid::kHeroStart), 1);
  EXPECT_EQ(map.count(gid::kGate), 1);
  EXPECT_EQ(map.count(gid::kGem), 3);
  for (const auto* layer : {&map.items, &map.info}) {
    // The values are unsigned, so this is an upper bound alone and a cell holding 0 passes.
    for (const std::uint32_t g : *layer) EXPECT_LE(g, gid::kLast);
  }
  // Each problem becomes a failure of its own, so one run lists everything wrong with the level.
  for (const std::string& problem : checkLevel(level.document, DocumentForm::Shipped)) {
    ADD_FAILURE() << levelFile(n) << ": " << problem;
  }
}

TEST_P(ShippedLevels, CarryTheTilesetLiteralsOnce) {
  const ShippedLevel level = load(GetParam());
  EXPECT_EQ(occurrences(level.document, kShippedImage), 1u);
  EXPECT_EQ(occurrences(level.document, kSourceImage), 0u);
  const std::size_t tag = level.document.find("<tileset ");
  // Cuts out the opening tag up to, but not including, its closing bracket, so that attributes of
  // other elements cannot affect the counts below.
  const std::string tileset = level.document.substr(tag, level.document.find('>', tag) - tag);
  EXPECT_EQ(occurrences(tileset, kShippedSize), 1u) << tileset;
  EXPECT_EQ(occurrences(tileset, "spacing="), 0u) << tileset;
  EXPECT_EQ(occurrences(tileset, "margin="), 0u) << tileset;
}

TEST_P(ShippedLevels, AreUpToDateWithTheirSources) {
  const int n = GetParam();
  std::string source;
  std::string expected;
  std::string error;
  ASSERT_TRUE(readFile(sourceFile(n), source, error)) << error;
  // Without the expected text the comparison below would mean nothing, so a failure here ends the
  // test.
  ASSERT_TRUE(toShippedText(source, expected, error)) << sourceFile(n) << ": " << error;
  // The whole text is compared, so a difference in white space alone makes a level stale.
  EXPECT_EQ(load(n).document, expected) << levelFile(n) << " is stale: run scripts/gen-content.sh";
}

TEST_P(ShippedLevels, UseTheGroundOfTheirTheme) {
  const int n = GetParam();
  // Level 0 is shown with the meadow backdrop, so it uses the meadow ground.
  const int theme = n == 0 ? 1 : (n % 5 == 0 ? 5 : n % 5);
  // Indexed by theme number; the empty set at index 0 lets themes 1 to 5 be used without an
  // offset.
  const std::vector<std::set<std::uint32_t>> grounds = {
      {}, {1, 2, 5, 13}, {14, 15, 16, 17}, {37, 38, 39, 40}, {73, 74, 75, 76}, {51, 52, 53, 54}};
  const LevelMap map = load(n).map;
  int own = 0;
  for (const auto* layer : {&map.items, &map.info}) {
    for (const std::uint32_t g : *layer) {
      for (int t = 1; t <= 5; ++t) {
        if (grounds[std::size_t(t)].count(g) == 0) continue;
        // A ground tile of another theme fails here, and a tile in none of the sets is skipped
        // above, so shared tiles are free to appear in any level.
        EXPECT_EQ(t, theme) << "level " << n << " uses ground GID " << g << " of theme " << t;
        own += t == theme;
      }
    }
  }
  // Catches a level with no ground tiles at all, which the loop above would let through.
  EXPECT_GT(own, 0) << "level " << n << " has no ground of its theme";
}

// Range leaves out its end value, hence the + 1 that brings in level 70.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::Range(kFirstLevel, kLastLevel + 1));

// Collects the tile numbers of both layers over the levels first to last, both included.
std::set<std::uint32_t> gidsOfLevels(int first, int last) {
  std::set<std::uint32_t> used;
  for (int n = first; n <= last; ++n) {
    const LevelMap map = load(n).map;
    used.insert(map.items.begin(), map.items.end());
    used.insert(map.info.begin(), map.info.end());
  }
  return used;
}

// Every kind of marker and tile, in the first chapter and across all levels.
void expectEveryKind(const std::set<std::uint32_t>& used, const char* where) {
  const struct {
    const char* kind;
    std::vector<std::uint32_t> gids;  // any one of them will do
  } kinds[] = {
      {"inert stone", {22}}, {"hero start", {45}}, {"gate", {46}}, {"brick block", {32}}, {"coin block", {33}},
      {"hidden block", {34}}, {"stone block", {31}}, {"spikes", {35}}, {"rope bridge", {68, 69, 70}},
      {"wooden bridge", {85, 86, 87, 88}}, {"cannon", {130}}, {"walker", {121}}, {"ghost", {122}},
      {"attacking walker", {123}}, {"ledge-aware walker", {131}}, {"hovering flyer", {129}}, {"spiny walker", {124}},
      {"hopping flyer", {125}}, {"water leaper", {126}}, {"walker thrower", {127}}, {"pipe plant", {128}},
      {"fire leaper", {133}}, {"sword", {44}}, {"bullet pick-up", {59}}, {"bullet power-up", {60}}, {"coin", {20}},
      {"heart", {23}}, {"life heart", {24}}, {"gem", {83}}, {"star", {21}}, {"clock", {36}}, {"lift", {91}},
      {"side lift", {7}}, {"drop lift", {103}}, {"solid wall", {3, 4}},
  };
  for (const auto& k : kinds) {
    bool found = false;
    // One hit among the listed numbers is enough: a rope bridge counts as used if 68, 69 or 70
    // appears.
    for (const std::uint32_t g : k.gids) found = found || used.count(g) != 0;
    EXPECT_TRUE(found) << "no level of " << where << " has a " << k.kind;
  }
}

// The design guide brings in one new kind at a time, the last of them by level 24.
TEST(FirstLevels, UseEveryKindOfMarkerAndTile) { expectEveryKind(gidsOfLevels(1, 24), "levels 1 to 24"); }

// Levels 1 to 10 do not count here, so a kind must appear again from level 11 on.
TEST(AllLevels, UseEveryKindOfMarkerAndTile) { expectEveryKind(gidsOfLevels(11, kLastLevel), "levels 11 to 70"); }

}  // namespace
