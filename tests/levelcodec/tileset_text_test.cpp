/*
 * Checks the rewriting of a map document between its source form and the form shipped with the
 * game. The tests start from one fixture draft turned into a map, so the source text is the same
 * for all of them. One looks for the exact literals in the shipped text, one goes to the shipped
 * form and back, and one damages the tileset in several ways and expects an error that says why.
 * The rewriting works on exact text, so spaces and attribute order matter in the strings used
 * here.
 */
#include "tileset_text.h"

#include "level_draft.h"
#include "levelcodec/level_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace quarn::levels;

std::string sourceMap() {
  std::string document;
  std::string error;
  EXPECT_TRUE(draftToMap(fixture::goodDraft(), document, error)) << error;
  return document;
}

std::size_t occurrences(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Continues after the inserted text, so a replacement that contains the searched text is not
// matched again, which would never end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

TEST(TilesetText, ShippedFormCarriesTheLiteralsTheGamePatches) {
  const std::string source = sourceMap();
  std::string shipped;
  std::string error;
  ASSERT_TRUE(toShippedText(source, shipped, error)) << error;
  EXPECT_EQ(occurrences(shipped, kShippedImage), 1u);
  EXPECT_EQ(occurrences(shipped, kSourceImage), 0u);
  EXPECT_EQ(occurrences(shipped, "spacing="), 0u);
  EXPECT_EQ(occurrences(shipped, "margin="), 0u);
  // With spacing and margin gone, tilecount follows tileheight directly.
  EXPECT_NE(shipped.find("name=\"map_1\" tilewidth=\"52\" tileheight=\"52\" tilecount=\"144\""), std::string::npos);

  // What the game does at load gives the tileset its spacing and margin back.
  std::string patched = shipped;
  replaceAll(patched, kShippedSize, "tilewidth=\"52\" tileheight=\"52\" spacing=\"8\" margin=\"4\" ");
  // Two spaces stand before tilecount: the replacement ends with one, and the one already in the
  // text stays.
  EXPECT_NE(patched.find("tileheight=\"52\" spacing=\"8\" margin=\"4\"  tilecount=\"144\""), std::string::npos);
}

TEST(TilesetText, ShippingAndBackGivesTheSourceByteForByte) {
  const std::string source = sourceMap();
  std::string shipped;
  std::string back;
  std::string error;
  ASSERT_TRUE(toShippedText(source, shipped, error)) << error;
  ASSERT_TRUE(toSourceText(shipped, back, error)) << error;
  EXPECT_EQ(back, source);
}

TEST(TilesetText, RefusesTilesetsItCannotRewrite) {
  const std::string source = sourceMap();
  // The closing tag is 10 characters long; the 11th takes in the line break, so the tileset can be
  // removed or doubled as whole lines.
  const std::string tileset = source.substr(source.find(" <tileset"), source.find("</tileset>") + 11 - source.find(" <tileset"));
  // Works on a copy, so the cases do not affect each other. The searched text must occur in the
  // source, since replace throws when given npos; the first match alone is changed.
  auto edited = [&](std::string_view from, std::string_view to) {
    std::string text = source;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    // A fragment that the error must contain, which shows that the text was refused for the
    // intended reason.
    const char* expected;
  } cases[] = {
      {edited(tileset, ""), "exactly one tileset"},
      {edited(tileset, tileset + tileset), "exactly one tileset"},
      {edited(tileset, " <tileset firstgid=\"1\" source=\"map_1.tsx\"/>\n"), "embedded"},
      {edited("spacing=\"8\"", "spacing=\"2\""), "must read"},
      {edited("spacing=\"8\" margin=\"4\"", ""), "must read"},
      {edited("tileheight=\"52\" spacing", "tileheight=\"52\"  spacing"), "must read"},
      {edited("../tileset/map_1.png", "../tileset/map_2.png"), "picture"},
      {edited("  <image source=\"../tileset/map_1.png\" width=\"960\" height=\"540\"/>\n", ""), "picture"},
  };
  for (const auto& c : cases) {
    std::string out = "stale";
    std::string error;
    EXPECT_FALSE(toShippedText(c.text, out, error)) << c.expected;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::string out;
  std::string error;
  // The way back must refuse too: text already in source form is an error, not something to pass
  // through unchanged.
  EXPECT_FALSE(toSourceText(source, out, error)) << "a source is not a shipped level";
}

}  // namespace
