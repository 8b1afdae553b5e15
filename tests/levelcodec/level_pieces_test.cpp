// Drafts put together from library pieces, and the shipped levels that are
// kept as such drafts.

#include "files.h"
#include "level_draft.h"
#include "level_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace quarn::levels;

// Both pieces are 5 columns wide but 2 and 3 rows high, with the walker at column 2 on the ground
// row. The comment and the blank line are there so that the reader has to skip them.
const char* const kLibrary =
    "// two pieces\n"
    "piece low\n"
    "..n..\n"
    "#####\n"
    "\n"
    "piece tall\n"
    "..*..\n"
    "..n..\n"
    "#####\n";

LevelMap mapOf(const std::string& draft, std::string_view library = kLibrary) {
  std::string document;
  std::string error;
  LevelMap map;
  EXPECT_TRUE(draftToMap(draft, library, document, error)) << error;
  EXPECT_TRUE(readLevelMap(document, map, error)) << error;
  return map;
}

TEST(LevelPieces, JoinLeftToRightRaisedToTheLevelHeight) {
  // The widths add up to 5 + 5 + 1 = 11. The low piece fills rows 2 and 3 of 4, and the tall one
  // rows 1 to 3, so its gem at column 2 lands at column 5 + 2 = 7, row 1. The segment is column
  // 10.
  const LevelMap map = mapOf("theme 2\nheight 4\nuse low\nuse tall\nsegment\n.\n.\n.\n#\n");
  EXPECT_EQ(map.width, 11);
  EXPECT_EQ(map.height, 4);
  EXPECT_EQ(map.itemsAt(2, 2), 121u) << "the short piece's walker sits on its ground row";
  EXPECT_EQ(map.itemsAt(2, 0), 0u) << "sky above the short piece";
  EXPECT_EQ(map.itemsAt(7, 1), 83u) << "the tall piece's gem";
  EXPECT_EQ(map.itemsAt(10, 3), 16u) << "the inline segment's desert ground, right end";
}

TEST(LevelPieces, SwapGlyphsOfOneUseOnly) {
  // With no height line the 3-row piece sets the height. The second use starts at column 5 and
  // keeps the glyphs as the library draws them.
  const LevelMap map = mapOf("theme 1\nuse tall n=k *=o\nuse tall\n");
  EXPECT_EQ(map.itemsAt(2, 1), 124u) << "walker drawn as a spiny walker";
  EXPECT_EQ(map.itemsAt(2, 0), 20u) << "gem drawn as a coin";
  EXPECT_EQ(map.itemsAt(7, 1), 121u);
  EXPECT_EQ(map.itemsAt(7, 0), 83u);
}

TEST(LevelPieces, ReportBadUsesAndLibraries) {
  // The segment case has no height line, so the level is 2 rows high from the low piece and 3 rows
  // do not fit. The last three cases pair a sound draft with a broken library, since the library
  // is checked as well.
  const struct {
    std::string draft;
    std::string library;
    const char* expected;
  } cases[] = {
      {"theme 1\nuse wide\n", kLibrary, "no piece \"wide\""},
      {"theme 1\nheight 2\nuse tall\n", kLibrary, "has 3 rows, more than the level's 2"},
      {"theme 1\nuse low n-k\n", kLibrary, "\"n-k\" is not a swap"},
      {"theme 1\nuse low\nsegment\n.\n#\n#\n", kLibrary, "segment has 3 rows, not 2"},
      {"theme 1\nuse low\nheight 3\n", kLibrary, "\"height\" must come first"},
      {"theme 1\nuse low\n", "piece low\n...\n....\n", "rows of piece \"low\" differ"},
      {"theme 1\nuse low\n", "...\npiece low\n...\n", "rows must follow a \"piece\" line"},
      {"theme 1\nuse low\n", "piece low\n.\npiece low\n.\n", "piece \"low\" twice"},
  };
  for (const auto& c : cases) {
    std::string document;
    std::string error;
    EXPECT_FALSE(draftToMap(c.draft, c.library, document, error)) << c.draft;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.expected << "\n" << error;
  }
}

// A level kept as a draft, drawn whole or made of pieces, must ship the map its
// draft gives: an edited piece or draft that was not redrafted shows up here.
TEST(LevelPieces, DraftedLevelsAreUpToDateWithTheirDrafts) {
  const std::filesystem::path root(QUARN_SOURCE_DIR);
  std::string library;
  std::string error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(root / "tools/levels/pieces")) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting joins the library in the same order on each run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string pieces;
    ASSERT_TRUE(readFile(file.string(), pieces, error)) << error;
    // The extra newline keeps a file without a final newline from running into the first line of
    // the next.
    library += pieces + "\n";
  }
  int drafted = 0;
  for (int n = 0; n <= 70; ++n) {
    std::string draft;
    // A level without a draft is skipped here, so a draft that cannot be read is skipped in the
    // same way and is not counted.
    if (!readFile((root / "tools/levels/drafts" / (std::to_string(n) + ".txt")).string(), draft, error)) continue;
    ++drafted;
    std::string expected;
    std::string source;
    ASSERT_TRUE(draftToMap(draft, library, expected, error)) << "draft " << n << ": " << error;
    ASSERT_TRUE(readFile((root / "content/levels" / (std::to_string(n) + ".tmx")).string(), source, error)) << error;
    // The comparison is byte for byte, so a change in how draftToMap writes its document also
    // makes the shipped maps stale.
    EXPECT_EQ(source, expected) << "content/levels/" << n << ".tmx is stale: run scripts/draft-levels.sh " << n;
  }
  // Without this check a wrong drafts path would skip all 71 numbers and the test would pass with
  // nothing compared.
  EXPECT_GT(drafted, 0) << "no level is kept as a draft";
}

}  // namespace
