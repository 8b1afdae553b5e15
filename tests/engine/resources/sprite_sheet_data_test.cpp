/*
 * Passes property list text straight to parseSpriteSheet, without loading any picture, and checks
 * the SheetFrameData it fills in. Formats 2 and 3 use different keys for the same values, and both
 * must end up in the same fields. On failure the call returns false, leaves the frame list empty
 * and gives an error that begins with the sheet's name.
 */
#include "engine/resources/sprite_sheet_data.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The metadata names two pictures, and realTextureFileName has to win over textureFileName. The
// second frame has spaces after its commas and a fractional width, and it lacks sourceColorRect;
// all of this must be accepted.
const char* kFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
    <dict>
        <key>frames</key>
        <dict>
            <key>coin.png</key>
            <dict>
                <key>frame</key>
                <string>{{2,2},{40,44}}</string>
                <key>offset</key>
                <string>{1,-2}</string>
                <key>rotated</key>
                <false/>
                <key>sourceColorRect</key>
                <string>{{7,6},{40,44}}</string>
                <key>sourceSize</key>
                <string>{52,52}</string>
            </dict>
            <key>button/return.png</key>
            <dict>
                <key>frame</key>
                <string>{{44, 2}, {30.5, 60}}</string>
                <key>offset</key>
                <string>{0,0}</string>
                <key>rotated</key>
                <true/>
                <key>sourceSize</key>
                <string>{30.5,60}</string>
            </dict>
        </dict>
        <key>metadata</key>
        <dict>
            <key>format</key>
            <integer>2</integer>
            <key>realTextureFileName</key>
            <string>images.png</string>
            <key>size</key>
            <string>{128,128}</string>
            <key>textureFileName</key>
            <string>images_old.png</string>
        </dict>
    </dict>
</plist>
)";

// With no realTextureFileName present, textureFileName has to be used. The empty aliases array
// must be passed over without an error.
const char* kFormat3 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>hero/head.png</key>
    <dict>
      <key>aliases</key>
      <array/>
      <key>spriteOffset</key>
      <string>{-3,4}</string>
      <key>spriteSize</key>
      <string>{20,30}</string>
      <key>spriteSourceSize</key>
      <string>{26,38}</string>
      <key>textureRect</key>
      <string>{{10,12},{20,30}}</string>
      <key>textureRotated</key>
      <true/>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key>
    <integer>3</integer>
    <key>textureFileName</key>
    <string>hero.pvr.ccz</string>
  </dict>
</dict>
</plist>
)";

TEST(SpriteSheetData, ReadsFormat2WithRealTextureName) {
  SpriteSheetData sheet;
  std::string error;
  ASSERT_TRUE(parseSpriteSheet(kFormat2, "images.plist", sheet, error)) << error;
  EXPECT_EQ(sheet.format, 2);
  EXPECT_EQ(sheet.textureFile, "images.png");
  // ASSERT ends the test on a wrong count, because the lines below index frames 0 and 1. Frames
  // keep the order of the text.
  ASSERT_EQ(sheet.frames.size(), 2u);
  const SheetFrameData& coin = sheet.frames[0];
  EXPECT_EQ(coin.name, "coin.png");
  EXPECT_FLOAT_EQ(coin.x, 2);
  EXPECT_FLOAT_EQ(coin.width, 40);
  EXPECT_FLOAT_EQ(coin.height, 44);
  EXPECT_FLOAT_EQ(coin.offsetX, 1);
  EXPECT_FLOAT_EQ(coin.offsetY, -2);
  EXPECT_FLOAT_EQ(coin.sourceWidth, 52);
  EXPECT_FALSE(coin.rotated);
  const SheetFrameData& back = sheet.frames[1];
  EXPECT_EQ(back.name, "button/return.png");
  EXPECT_FLOAT_EQ(back.x, 44);
  // The width of a rotated frame stays as written, 30.5, and is not swapped with the height of 60.
  EXPECT_FLOAT_EQ(back.width, 30.5f);
  EXPECT_TRUE(back.rotated);
}

TEST(SpriteSheetData, ReadsFormat3) {
  SpriteSheetData sheet;
  std::string error;
  ASSERT_TRUE(parseSpriteSheet(kFormat3, "hero.plist", sheet, error)) << error;
  EXPECT_EQ(sheet.textureFile, "hero.pvr.ccz");
  ASSERT_EQ(sheet.frames.size(), 1u);
  const SheetFrameData& head = sheet.frames[0];
  EXPECT_FLOAT_EQ(head.x, 10);
  EXPECT_FLOAT_EQ(head.y, 12);
  EXPECT_FLOAT_EQ(head.height, 30);
  EXPECT_FLOAT_EQ(head.offsetX, -3);
  EXPECT_FLOAT_EQ(head.offsetY, 4);
  EXPECT_FLOAT_EQ(head.sourceHeight, 38);
  EXPECT_TRUE(head.rotated);
}

// Builds a sheet with one frame, a.png, whose dictionary holds just frameBody, so a case can break
// one thing while the rest stays well formed. Passing "1" with a valid frame leaves the format as
// the sole fault.
std::string sheetWithFrame(const std::string& frameBody, const char* format = "2") {
  return std::string("<plist><dict><key>frames</key><dict><key>a.png</key><dict>") + frameBody +
         "</dict></dict><key>metadata</key><dict><key>format</key><integer>" + format +
         "</integer></dict></dict></plist>";
}

TEST(SpriteSheetData, MalformedSheetsNameFileAndProblem) {
  // The size {4} lacks its second number and {-4,4} has a negative width, so both count as
  // malformed. A textureRect in a format 2 sheet does not stand in for the required frame key. An
  // unreadable offset fails the sheet even when the rectangle is good.
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"<plist><dict>", "malformed XML"},
      {"<dict/>", "not a property list"},
      {sheetWithFrame("<key>frame</key><string>{{0,0},{4,4}}</string>", "1"), "unsupported sprite sheet format 1"},
      {sheetWithFrame("<key>frame</key><string>{{0,0},{4}}</string>"), "frame \"a.png\": missing or malformed \"frame\""},
      {sheetWithFrame("<key>frame</key><string>0,0,4,4</string>"), "malformed \"frame\""},
      {sheetWithFrame("<key>frame</key><string>{{0,0},{-4,4}}</string>"), "malformed \"frame\""},
      {sheetWithFrame("<key>offset</key><string>{0,0}</string>"), "missing or malformed \"frame\""},
      {sheetWithFrame("<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{x,0}</string>"),
       "malformed \"offset\""},
      {sheetWithFrame("<key>frame</key><string>{{0,0},{4,4}}</string><key>rotated</key><string>yes</string>"),
       "\"rotated\" is not true or false"},
      {sheetWithFrame("<key>textureRect</key><string>{{0,0},{4,4}}</string>"), "missing or malformed \"frame\""},
      {"<plist><dict><key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>",
       "no \"frames\""},
  };
  for (const auto& c : cases) {
    SpriteSheetData sheet;
    std::string error;
    EXPECT_FALSE(parseSpriteSheet(c.text, "res/pics.plist", sheet, error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("res/pics.plist: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    // In the offset and rotated cases the rectangle itself is fine, yet the half-read frame must
    // not appear in the result.
    EXPECT_TRUE(sheet.frames.empty());
  }
}

}  // namespace
}  // namespace engine
