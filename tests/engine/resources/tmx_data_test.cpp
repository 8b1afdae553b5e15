/*
 * Runs parseTmx on map text held in memory and checks both outcomes: a filled TmxMap, or false
 * with an explanatory error. Saved fixture files drive the success path, one test instance per
 * file, and all must give identical sizes, tileset values and tile ids. The failure path builds
 * small documents from strings, each with something the parser must refuse, and looks for a
 * fragment of the message. A separate test covers tileGidOf, which strips the flag bits that the
 * parser leaves in the stored ids.
 */
#include "engine/resources/tmx_data.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/file_access.h"

namespace engine {
namespace {

const std::string kFixtures = std::string(QUARN_SOURCE_DIR) + "/tests/engine/fixtures/tmx/";

// Uses EXPECT rather than ASSERT because ASSERT needs a function returning void. An unreadable
// file is therefore reported here with its reason, and the caller still goes on to parse whatever
// text came back.
std::string fixtureText(const std::string& name) {
  std::string text, error;
  EXPECT_TRUE(readWholeFile(kFixtures + name, text, error)) << error;
  return text;
}

// The same map saved by the editor in each layer-data encoding.
class TmxEncodingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TmxEncodingTest, EveryEncodingGivesTheSameTiles) {
  TmxMap map;
  std::string error;
  // Stops here on failure, since the checks below read fields that only a successful parse fills
  // in. The size checks on tilesets and layers are ASSERTs too, because the lines after them index
  // into those vectors.
  ASSERT_TRUE(parseTmx(fixtureText(GetParam()), GetParam(), map, error)) << error;
  EXPECT_EQ(map.width, 4);
  EXPECT_EQ(map.height, 3);
  EXPECT_EQ(map.tileWidth, 52);
  ASSERT_EQ(map.tilesets.size(), 1u);
  const TmxTileset& tileset = map.tilesets[0];
  EXPECT_EQ(tileset.firstGid, 1u);
  EXPECT_EQ(tileset.spacing, 8);
  EXPECT_EQ(tileset.margin, 4);
  EXPECT_EQ(tileset.columns, 2);
  EXPECT_EQ(tileset.imageSource, "tiles.png");
  ASSERT_EQ(map.layers.size(), 2u);
  EXPECT_EQ(map.layers[0].name, "Items");
  EXPECT_EQ(map.layers[1].name, "Info");
  // Twelve ids for a map 4 wide and 3 high. They are compared raw, so the flags in the top bits
  // must survive parsing: 0x80000002 is tile 2 with the highest bit set, and 0xE0000004 is tile 4
  // with the top three bits set.
  const std::vector<std::uint32_t> items = {1,          2, 0, 3,          0x80000002u, 0,
                                            0,          0x40000001u,    4, 4,
                                            0x20000003u, 0xE0000004u};
  EXPECT_EQ(map.layers[0].gids, items);
  EXPECT_EQ(map.layers[1].gids.back(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Files, TmxEncodingTest,
                         ::testing::Values("map_csv.tmx", "map_base64.tmx", "map_zlib.tmx",
                                           "map_gzip.tmx", "map_xml.tmx"));

TEST(TmxGid, FlipBitsAreMaskedOff) {
  EXPECT_EQ(tileGidOf(0x80000002u), 2u);
  EXPECT_EQ(tileGidOf(0x40000001u), 1u);
  EXPECT_EQ(tileGidOf(0x20000003u), 3u);
  // All four top bits are set here, one more than in any fixture id, so a mask that covered only
  // three would leave 0x10000004 and fail.
  EXPECT_EQ(tileGidOf(0xF0000004u), 4u);
  EXPECT_EQ(tileGidOf(0), 0u);
}

// The layer is fixed at 2 x 2, so well-formed data holds four ids. A case needing a different
// layer size or a layer without data has to write out its whole map instead.
std::string mapWith(const std::string& mapAttributes, const std::string& tileset, const std::string& data) {
  return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" " + mapAttributes +
         ">\n" + tileset + " <layer id=\"1\" name=\"Items\" width=\"2\" height=\"2\">\n  " + data +
         "\n </layer>\n</map>\n";
}

// Valid on its own, like the tileset below, so that a case can spoil one part and leave the parser
// nothing else to object to.
const std::string kGoodMap = "orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"52\" tileheight=\"52\"";
const std::string kGoodTileset =
    " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"52\" tileheight=\"52\">\n"
    "  <image source=\"tiles.png\" width=\"124\" height=\"124\"/>\n </tileset>\n";

struct MalformedCase {
  const char* what;
  std::string text;
  // A fragment to be found anywhere in the message, not the full text.
  const char* expectedProblem;
};

TEST(TmxMalformed, ReportsTheProblemAndTheFile) {
  // The counts follow from 2 x 2 = 4 tiles. "short base64" has 12 characters with one of padding,
  // which is 8 bytes, or two 32-bit ids instead of four. In "gid below every tileset" the only
  // tileset starts at 5, so id 1 has no owner.
  const MalformedCase cases[] = {
      {"broken XML", "<map orientation=\"orthogonal\"><layer>", "malformed XML"},
      {"not a map", "<tileset/>", "no <map>"},
      {"isometric", mapWith("orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"52\" tileheight=\"52\"",
                            kGoodTileset, "<data encoding=\"csv\">1,1,1,1</data>"),
       "orientation"},
      {"no size", mapWith("orientation=\"orthogonal\" tilewidth=\"52\" tileheight=\"52\"", kGoodTileset,
                          "<data encoding=\"csv\">1,1,1,1</data>"),
       "map size"},
      {"unknown encoding", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"hex\">01010101</data>"),
       "unknown data encoding \"hex\""},
      {"zstd", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"),
       "unsupported compression"},
      {"too few csv", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"csv\">1,1,1</data>"),
       "holds 3 tiles, expected 4"},
      {"too many csv", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"csv\">1,1,1,1,1</data>"),
       "holds 5 tiles, expected 4"},
      {"csv junk", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"csv\">1,x,1,1</data>"), "not a tile id"},
      {"negative csv", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"csv\">1,-1,1,1</data>"),
       "not a tile id"},
      {"bad base64", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"base64\">AQAA*AAA</data>"),
       "not valid base64"},
      {"short base64", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"base64\">AQAAAAEAAAA=</data>"),
       "expected 4"},
      {"bad zlib", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"base64\" compression=\"zlib\">AQAAAAEAAAA=</data>"),
       "does not decompress as zlib"},
      {"bad gzip", mapWith(kGoodMap, kGoodTileset, "<data encoding=\"base64\" compression=\"gzip\">eJxjZGBgYGKAAGYIuwHKZWBkYHBgAdIsEDkFIP0AABZQAdk=</data>"),
       "does not decompress as gzip"},
      {"external tileset", mapWith(kGoodMap, " <tileset firstgid=\"1\" source=\"t.tsx\"/>\n",
                                   "<data encoding=\"csv\">1,1,1,1</data>"),
       "external tilesets"},
      // The problem used to be "has a malformed number", naming no attribute.
      {"tileset spacing not a number",
       mapWith(kGoodMap,
               " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"52\" tileheight=\"52\" spacing=\"8px\"><image source=\"a.png\"/></tileset>\n",
               "<data encoding=\"csv\">1,1,1,1</data>"),
       "tileset \"t\": its attribute \"spacing\" is not a whole number from 0 to 10000000 (\"8px\")"},
      {"tileset image width negative",
       mapWith(kGoodMap,
               " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"52\" tileheight=\"52\"><image source=\"a.png\" width=\"-4\"/></tileset>\n",
               "<data encoding=\"csv\">1,1,1,1</data>"),
       "tileset \"t\": its <image>'s attribute \"width\" is not a whole number"},
      {"tileset without image", mapWith(kGoodMap, " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"52\" tileheight=\"52\"/>\n",
                                        "<data encoding=\"csv\">1,1,1,1</data>"),
       "has no image"},
      {"gid below every tileset",
       mapWith(kGoodMap,
               " <tileset firstgid=\"5\" name=\"t\" tilewidth=\"52\" tileheight=\"52\"><image source=\"a.png\"/></tileset>\n",
               "<data encoding=\"csv\">1,0,0,0</data>"),
       "belongs to no tileset"},
      {"layer of another size",
       "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"52\" tileheight=\"52\">" + kGoodTileset +
           "<layer name=\"L\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,1,1,1</data></layer></map>",
       "not the size of the map"},
      {"layer without data", "<map " + kGoodMap + ">" + kGoodTileset + "<layer name=\"L\" width=\"2\" height=\"2\"/></map>",
       "has no data"},
      {"chunks", mapWith(kGoodMap, kGoodTileset,
                         "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">1,1,1,1</chunk></data>"),
       "chunked"},
  };
  for (const MalformedCase& c : cases) {
    // Fresh for each case, so the emptiness check at the end can't be affected by an earlier one.
    TmxMap map;
    std::string error;
    EXPECT_FALSE(parseTmx(c.text, "levels/broken.tmx", map, error)) << c.what;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The name is just a label for the message, as the text is passed in directly.
    EXPECT_EQ(error.rfind("levels/broken.tmx: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expectedProblem), std::string::npos) << c.what << ": " << error;
    // Even when the fault lies inside a layer, the failed parse must leave no partly read layer
    // behind.
    EXPECT_TRUE(map.layers.empty()) << c.what;
  }
}

}  // namespace
}  // namespace engine
