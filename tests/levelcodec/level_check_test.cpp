/*
 * Checks what checkLevel reports and what readLevelMap reads, starting from the one draft that
 * keeps the rules. draftToMap turns a draft into a map document, and a test breaks it either
 * before that step, by changing a draft row, or after it, by editing the document text. Expected
 * problems are looked up as substrings of the joined report, so an edit may raise further problems
 * without failing its case.
 */
#include "level_map.h"

#include "engine/base64.h"
#include "level_draft.h"
#include "levelcodec/level_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using namespace quarn::levels;

// Uses EXPECT because a function that returns a value cannot hold a fatal ASSERT. After a failure
// the caller goes on with whatever the document holds.
std::string mapOf(const std::string& draft) {
  std::string document;
  std::string error;
  EXPECT_TRUE(draftToMap(draft, document, error)) << error;
  return document;
}

// The fixture draft with one row replaced (rows counted from the top).
std::string draftWithRow(int row, const std::string& text) {
  // The marker line with its newline is 8 characters long, so at starts on row 0. Each pass steps
  // over one row; row 7 is the one with the hero and the gate. The replacement stops before the
  // newline, so text must not bring its own.
  std::string draft = fixture::goodDraft();
  std::size_t at = draft.find("segment\n") + 8;
  for (int r = 0; r < row; ++r) at = draft.find('\n', at) + 1;
  draft.replace(at, draft.find('\n', at) - at, text);
  return draft;
}

// An empty list gives an empty string, so comparing with "" both proves that nothing was reported
// and prints whatever was.
std::string joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += p + "\n";
  return text;
}

TEST(LevelCheck, TheFixtureKeepsEveryRule) {
  EXPECT_EQ(joined(checkLevel(mapOf(fixture::goodDraft()), DocumentForm::Source)), "");
}

TEST(LevelCheck, DraftCharactersBecomeTheirTiles) {
  LevelMap map;
  std::string error;
  ASSERT_TRUE(readLevelMap(mapOf(fixture::goodDraft()), map, error)) << error;
  EXPECT_EQ(map.width, 30);
  EXPECT_EQ(map.height, 10);
  // One draft character gives different tiles by position: '#' in row 8 has sky above it and
  // becomes 1, 2 or 5 at the left end, middle and right end, while row 9 lies under it and becomes
  // 13.
  EXPECT_EQ(map.itemsAt(0, 8), 1u) << "meadow ground, left end";
  EXPECT_EQ(map.itemsAt(5, 8), 2u) << "meadow ground top";
  EXPECT_EQ(map.itemsAt(29, 8), 5u) << "meadow ground, right end";
  EXPECT_EQ(map.itemsAt(5, 9), 13u) << "meadow earth under the top";
  // The draft's '1' is split over both layers: the block goes into Items and the power-up into
  // Info at the same cell.
  EXPECT_EQ(map.itemsAt(11, 3), 34u) << "hidden block";
  EXPECT_EQ(map.infoAt(11, 3), 23u) << "heart under it";
  EXPECT_EQ(map.itemsAt(26, 6), gid::kLift);
  // The draft has one V at column 26 and dots after it; the conversion fills the three columns to
  // its right with track.
  for (int c = 27; c <= 29; ++c) EXPECT_EQ(map.itemsAt(c, 6), gid::kLiftTrack) << c;
  EXPECT_EQ(map.count(gid::kGem), 3);
}

TEST(LevelCheck, ReportsEachBrokenRule) {
  // A row text replaces the whole fixture row. The gate at column 18 leaves 11 columns to its
  // right, where the fixture's gate at column 15 leaves 14. The row 6 case adds a second '@' while
  // row 7 keeps its own, which is why the report is searched and not compared.
  const struct {
    int row;
    const char* text;
    const char* expected;
  } cases[] = {
      {7, "..@@...........!..............", "2 hero start markers"},
      {7, "...............!..............", "0 hero start markers"},
      {7, "..@...........................", "0 gate markers"},
      {7, "..@............!!.............", "2 gate markers"},
      {5, "...............*.*............", "2 gems"},
      {5, "...............*.*.*.*........", "4 gems"},
      {7, "..@...............!...........", "needs 12 columns"},
      {6, "..@.......................V...", "hero start at column 2, row 6 does not stand"},
      {8, "###############.##############", "gate at column 15, row 7 does not stand"},
      {8, "###############^##############", "gate at column 15, row 7 does not stand"},
  };
  for (const auto& c : cases) {
    const std::string problems = joined(checkLevel(mapOf(draftWithRow(c.row, c.text)), DocumentForm::Source));
    EXPECT_NE(problems.find(c.expected), std::string::npos) << c.text << "\n" << problems;
  }
}

TEST(LevelCheck, ReportsBadCellsAndLayers) {
  const std::string good = mapOf(fixture::goodDraft());
  // Changes only the first match. The pattern must occur in the document: the check names one that
  // does not, before replace throws on npos.
  auto edited = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return text;
  };
  // The cut runs from the leading space to the newline after the closing tag (8 characters and 1),
  // so removing or doubling the layer leaves whole lines.
  const std::size_t infoAt = good.find(" <layer id=\"2\"");
  const std::string infoLayer = good.substr(infoAt, good.find("</layer>", infoAt) + 9 - infoAt);
  // The cell patterns pick out fixture rows: nine zeros and 33 begin row 3, and 33,32,34 are its
  // columns 9 to 11. Dropping one zero leaves 299 cells. Putting 0 before 91 moves the lift to
  // column 27, with only columns 28 and 29 left for its track.
  const struct {
    std::string document;
    const char* expected;
  } cases[] = {
      {edited("0,0,0,0,0,0,0,0,0,33,", "0,0,0,0,0,0,0,0,0,145,"), "GID 145 at column 9, row 3"},
      {edited("name=\"Info\" width=\"30\"", "name=\"Info\" width=\"31\""), "layer \"Info\" is 31 x 10"},
      {edited(infoLayer, ""), "no layer \"Info\""},
      {edited("name=\"Items\"", "name=\"items\""), "no layer \"Items\""},
      {edited(infoLayer, infoLayer + infoLayer), "layer \"Info\" twice"},
      {edited("0,0,0,0,0,0,0,0,0,33,", "0,0,0,0,0,0,0,0,33,"), "299 cells, not 300"},
      {edited("0,0,0,0,0,0,0,0,0,33,", "0,0,0,0,0,0,0,0,0,3x,"), "unexpected character"},
      {edited("encoding=\"csv\"", "encoding=\"xml\""), "not supported"},
      {edited("orientation=\"orthogonal\"", "orientation=\"isometric\""), "orthogonal"},
      {edited("height=\"10\" tilewidth=\"52\"", "height=\"10\" tilewidth=\"32\""), "52 x 52"},
      {edited("firstgid=\"1\"", "firstgid=\"2\""), "first GID must be 1"},
      {edited("tilecount=\"144\"", "tilecount=\"100\""), "144 tiles"},
      {edited("</map>", ""), "not a readable map document"},
      {edited("../tileset/map_1.png", "map_1.png"), "picture"},
      {edited("33,32,34,", "33,32,23,"), "power-up at column 11, row 3 must be in layer \"Info\""},
      {edited("33,32,34,", "33,32,0,"), "power-up at column 11, row 3 has no block over it"},
      {edited("91,92,92,92,\n", "0,91,92,92,\n"), "lift marker at column 27, row 6 needs three columns"},
  };
  for (const auto& c : cases) {
    const std::string problems = joined(checkLevel(c.document, DocumentForm::Source));
    EXPECT_NE(problems.find(c.expected), std::string::npos) << c.expected << "\n" << problems;
  }
}

TEST(LevelCheck, ReportsHeightsOutsideTenToFifteenRows) {
  const std::string sky = std::string(30, '.') + "\n";
  for (const int rows : {9, 16}) {
    std::string draft = fixture::goodDraft();
    const std::size_t top = draft.find("segment\n") + 8;
    // Rows are taken from or added to the sky at the top, so the ground stays at the bottom. For 9
    // rows one line of 31 characters goes; for 16 the loop adds six.
    if (rows < 10) draft.erase(top, sky.size() * std::size_t(10 - rows));
    for (int r = 10; r < rows; ++r) draft.insert(top, sky);
    const std::string problems = joined(checkLevel(mapOf(draft), DocumentForm::Source));
    EXPECT_NE(problems.find(std::to_string(rows) + " rows high, not 10 to 15"), std::string::npos) << problems;
  }
}

TEST(LevelCheck, ReadsZlibLayersLikeCsvLayers) {
  const std::string good = mapOf(fixture::goodDraft());
  LevelMap plain;
  std::string error;
  ASSERT_TRUE(readLevelMap(good, plain, error)) << error;
  // The same map with "Items" saved the way Tiled writes compressed layers.
  std::string bytes;
  // Each cell is written as four bytes, lowest first, so 300 cells give 1200 bytes and GID 91
  // becomes 91, 0, 0, 0.
  for (const std::uint32_t gid : plain.items) {
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>((gid >> (8 * k)) & 0xFF);
  }
  // compress takes the buffer's capacity in packedSize and leaves the real length there. Without
  // the resize below, unused zero bytes would be encoded too.
  std::string packed(compressBound(uLong(bytes.size())), '\0');
  uLongf packedSize = uLongf(packed.size());
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                     reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size())),
            Z_OK);
  packed.resize(packedSize);
  // The range ends before the closing tag, which stays. Info is left as CSV, so the reader must
  // choose the decoding per layer, and it must skip the line breaks and spaces around the Base64
  // text.
  const std::size_t start = good.find("<data encoding=\"csv\">");
  const std::size_t end = good.find("</data>", start);
  std::string compressed = good;
  compressed.replace(start, end - start,
                     "<data encoding=\"base64\" compression=\"zlib\">\n   " + engine::base64Encode(packed) + "\n  ");
  LevelMap zipped;
  ASSERT_TRUE(readLevelMap(compressed, zipped, error)) << error;
  EXPECT_EQ(zipped.items, plain.items);
  EXPECT_EQ(zipped.info, plain.info);
}

}  // namespace
