// Every picture the game asks for by name, loaded from the shipped resource
// tree through the engine's own sheet and picture loaders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/resources/file_access.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/rgba_image.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/sprite_sheet_data.h"
#include "engine/resources/texture_archive.h"

namespace {

using engine::RgbaImage;
using engine::SheetFrameData;

// Pads the number to at least four digits: "gold/gold" and 3 give "gold/gold0003.png".
std::string numbered(const std::string& prefix, int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", n);
  return prefix + digits + ".png";
}
// Frame names of "images.plist", as the game creates sprites and animations from them.
std::vector<std::string> gameplayFrameNames() {
  std::vector<std::string> names = {"empty_tile.png", "mark/right.png", "mark/right_up.png", "mark/right_down.png",
                                    "bullet_powerup.png", "bullet.png", "battery_attack_bullet.png", "lift.png",
                                    "lift2.png"};
  // Frames are numbered from 1, so a count of 6 asks for 0001 to 0006. Raising a count here
  // demands that many pictures in the sheet.
  const struct {
    const char* prefix;
    int frames;
  } animations[] = {{"tile_light/tile_light", 5}, {"gold/gold", 6}, {"gold_red/gold_red", 6}, {"heart/heart", 6},
                    {"life_heart/life_heart", 1}, {"gem/gem", 7},   {"star/star", 6},         {"clock/clock", 6}};
  for (const auto& a : animations) {
    for (int i = 1; i <= a.frames; ++i) {
      names.push_back(numbered(a.prefix, i));
    }
  }
  return names;
}

std::vector<std::string> interfaceFrameNames() {
  std::vector<std::string> names;
  // These four controls have a normal and a pressed picture, which makes eight names; the loop
  // below adds five more.
  for (const char* control : {"left", "right", "jump", "fire"}) {
    names.push_back(std::string("button/") + control + ".png");
    names.push_back(std::string("button/") + control + "_pressed.png");
  }
  for (const char* name : {"return", "return_pressed", "levelleft", "levelleft_pressed", "levelleft_disable"}) {
    names.push_back(std::string("button/") + name + ".png");
  }
  return names;
}

struct Pixel {
  std::uint8_t r, g, b, a;
};

// Pixels are stored row by row, four bytes each in the order red, green, blue, alpha. In a picture
// 960 wide, x = 4 and y = 4 start at byte (4 * 960 + 4) * 4 = 15376. Nothing checks the range, so
// callers must stay inside the picture.
Pixel pixelAt(const RgbaImage& t, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
  return Pixel{t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]};
}

// Opaque pixels inside a rectangle of a picture.
int opaquePixels(const RgbaImage& t, int x0, int y0, int w, int h) {
  int count = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      // Any alpha above 0 counts, so a faint, half-transparent pixel is included; a count of 0
      // means fully clear.
      count += pixelAt(t, x, y).a > 0 ? 1 : 0;
    }
  }
  return count;
}

// A sheet read the way the engine's sprite-frame cache reads it: the property
// list parsed, then the picture its metadata names, relative to the sheet's folder.
struct Sheet {
  engine::SpriteSheetData data;
  RgbaImage picture;

  // Gives the first frame with that name, or null if there is none. The pointer leads into
  // data.frames, so it holds only while this sheet lives and its frame list is left alone.
  const SheetFrameData* frame(const std::string& name) const {
    for (const SheetFrameData& f : data.frames) {
      if (f.name == name) {
        return &f;
      }
    }
    return nullptr;
  }
};

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so it must be taken out again before the fixture is
    // destroyed; the former sink is kept for that.
    previousSink_ = engine::setResourceLogSink([this](const std::string& m) { warnings.push_back(m); });
    engine::FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
    engine::FileAccess::instance().resetSearchPaths();
    // The reader is shared by the whole process, so its four key parts are set here, before a test
    // body loads a picture.
    for (int i = 0; i < 4; ++i) {
      engine::TextureArchiveReader::instance().setKeyPart(i, engine::buildTextureKeyPart(i));
    }
  }
  // Without this the log would go on calling into a fixture that no longer exists.
  void TearDown() override { engine::setResourceLogSink(previousSink_); }

  // Loads a sheet and checks that each named frame is in it and inside its picture.
  bool loadSheet(const std::string& plist, const std::vector<std::string>& names, Sheet& sheet) {
    // Returns false when the sheet or its picture cannot be loaded. A missing or misplaced frame
    // is recorded as a failure but still returns true, so that all such frames are reported in one
    // run.
    std::string text, error;
    if (!engine::FileAccess::instance().readText(plist, text, error) ||
        !engine::parseSpriteSheet(text, plist, sheet.data, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    const std::size_t slash = plist.rfind('/');
    // Keeps the slash: "res/pics.plist" gives "res/", while "images.plist" gives an empty folder,
    // so the picture name is used as it is.
    const std::string folder = slash == std::string::npos ? "" : plist.substr(0, slash + 1);
    // A sheet that names no picture fails here without a load being tried, so the error text may
    // then be empty.
    if (sheet.data.textureFile.empty() || !engine::loadPictureFile(folder + sheet.data.textureFile, sheet.picture, error)) {
      ADD_FAILURE() << plist << ": its picture does not load: " << error;
      return false;
    }
    for (const std::string& name : names) {
      EXPECT_NE(sheet.frame(name), nullptr) << "frame " << name << " is missing from " << plist;
    }
    for (const SheetFrameData& f : sheet.data.frames) {
      // The bounds below and the pixel checks in the tests use width and height as they stand,
      // which would not fit a frame stored on its side.
      EXPECT_FALSE(f.rotated) << plist << ": " << f.name;
      EXPECT_LE(f.x + f.width, static_cast<float>(sheet.picture.width)) << plist << ": " << f.name;
      EXPECT_LE(f.y + f.height, static_cast<float>(sheet.picture.height)) << plist << ": " << f.name;
    }
    return true;
  }

  // Filled by the log sink during a test. gtest makes a new fixture for each test, so it starts
  // out empty.
  std::vector<std::string> warnings;

 private:
  engine::ResourceLogSink previousSink_;
};

TEST_F(PicturesTest, EveryGameplayAndInterfaceFrameLoads) {
  Sheet gameplay, interface;
  ASSERT_TRUE(loadSheet("images.plist", gameplayFrameNames(), gameplay));
  ASSERT_TRUE(loadSheet("res/pics.plist", interfaceFrameNames(), interface));
}

// The same sheets through the sprite-frame cache the game itself loads them with.
TEST_F(PicturesTest, TheSpriteFrameCacheServesEveryNamedFrame) {
  engine::PictureCache::install();
  engine::SpriteSheetCache::install();
  engine::SpriteSheetCache& cache = engine::SpriteSheetCache::instance();
  // The cache is a shared instance; emptying it keeps frames loaded earlier from answering the
  // lookups below.
  cache.clear();
  std::vector<std::pair<std::string, std::vector<std::string>>> sheets = {{"images.plist", gameplayFrameNames()},
                                                                          {"res/pics.plist", interfaceFrameNames()}};
  for (int theme = 1; theme <= 5; ++theme) {
    for (const std::string name : {"bg1", "bg2", "light"}) {
      // Three sheets for each of five themes, each holding a frame named after its file, bring the
      // list to 17 sheets.
      sheets.push_back({"map_decorates/" + std::to_string(theme) + "/" + name + ".plist", {name + ".png"}});
    }
  }
  for (const auto& sheet : sheets) {
    // loadSheet gives no reason itself, so the last logged warning is shown when there is one.
    ASSERT_TRUE(cache.loadSheet(sheet.first)) << sheet.first << ": " << (warnings.empty() ? "" : warnings.back());
    for (const std::string& name : sheet.second) {
      EXPECT_NE(cache.frame(name), nullptr) << "frame " << name << " is missing from " << sheet.first;
    }
    // Decoration sheets share frame names; the game swaps them per theme.
    if (sheet.first.rfind("map_decorates/", 0) == 0) {
      cache.removeSheet(sheet.first);
    }
  }
  // One warning is enough to fail, even if all frames were found. gtest evaluates the streamed
  // message on failure only, so front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // The caches and hooks outlast the test, so they are emptied and the two hooks set to null
  // before other tests run.
  cache.clear();
  engine::PictureCache::instance().clear();
  engine::ReleasePool::drain();
  engine::installPictureLoader(nullptr);
  engine::installSpriteFrameLookup(nullptr);
}

TEST_F(PicturesTest, FramesHaveTheSizesThePlayfieldNeeds) {
  Sheet sheet;
  // No names are asked for, but loadSheet still checks that the frames lie inside the picture.
  ASSERT_TRUE(loadSheet("images.plist", {}, sheet));
  const struct {
    const char* name;
    float width, height;
  } sizes[] = {{"empty_tile.png", 52, 52}, {"tile_light/tile_light0001.png", 52, 52}, {"lift.png", 208, 26},
               {"lift2.png", 208, 26}};
  for (const auto& s : sizes) {
    const SheetFrameData* f = sheet.frame(s.name);
    ASSERT_NE(f, nullptr) << s.name;
    // The source size is compared, not the size of the area stored in the sheet. Whole numbers
    // this small are exact as floats, so plain equality works.
    EXPECT_EQ(f->sourceWidth, s.width) << s.name;
    EXPECT_EQ(f->sourceHeight, s.height) << s.name;
  }
  // Blocks and bridges are drawn by the tile map: their stand-in picture must show nothing.
  const SheetFrameData* empty = sheet.frame("empty_tile.png");
  // Even one faint pixel would fail, as it would show on top of the tile already drawn.
  EXPECT_EQ(opaquePixels(sheet.picture, static_cast<int>(empty->x), static_cast<int>(empty->y), 52, 52), 0);
  // The platforms are solid bars across their whole width.
  for (const char* name : {"lift.png", "lift2.png"}) {
    const SheetFrameData* lift = sheet.frame(name);
    const int x = static_cast<int>(lift->x), y = static_cast<int>(lift->y);
    EXPECT_GT(pixelAt(sheet.picture, x + 1, y + 6).a, 0) << name << " left end";
    // The bar is 208 wide, so its columns run from 0 to 207; 1 and 206 lie one pixel in from the
    // ends. The frame's own position is added because the pixels are read from the whole sheet.
    EXPECT_GT(pixelAt(sheet.picture, x + 206, y + 6).a, 0) << name << " right end";
    EXPECT_GT(pixelAt(sheet.picture, x + 26, y + 2).a, 0) << name << " top edge";
  }
}

TEST_F(PicturesTest, DecorationSheetsOfEveryThemeLoadAndRepeatSeamlessly) {
  for (int theme = 1; theme <= 5; ++theme) {
    const std::string folder = "map_decorates/" + std::to_string(theme) + "/";
    for (const std::string name : {"bg1", "bg2", "light"}) {
      const std::string plist = folder + name + ".plist";
      Sheet sheet;
      ASSERT_TRUE(loadSheet(plist, {name + ".png"}, sheet));
      // The light sheet has to load and hold its frame, but the size and edge checks below are for
      // the two backgrounds.
      if (name == "light") {
        continue;
      }
      const SheetFrameData& f = *sheet.frame(name + ".png");
      if (name == "bg1") {
        // Stored small and stretched to the design width, the sky must reach
        // the top of the tallest visible area (720 points, a 4:3 screen).
        EXPECT_GE(f.sourceHeight * 1136.0f / f.sourceWidth, 720.0f) << plist << ": lower than a 4:3 screen";
        // Four bytes a pixel: 568 by 360 takes 817,920 bytes, under the limit of 1,048,576.
        EXPECT_LE(f.sourceWidth * f.sourceHeight * 4.0f, 1024.0f * 1024.0f) << plist << ": more than a megabyte of pixels";
      } else {
        EXPECT_GE(f.sourceWidth, 1136.0f) << plist << ": narrower than the view";
      }
      // Two copies stand side by side: the last column must continue into the first.
      const int x0 = static_cast<int>(f.x), y0 = static_cast<int>(f.y);
      const int w = static_cast<int>(f.width), h = static_cast<int>(f.height);
      long difference = 0;
      for (int y = 0; y < h; ++y) {
        const Pixel a = pixelAt(sheet.picture, x0, y0 + y), b = pixelAt(sheet.picture, x0 + w - 1, y0 + y);
        // The bytes are widened to int before the subtraction, so negative differences are kept
        // until abs. Alpha counts as much as the colours.
        difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
      }
      // The average over the rows, summed over four channels, so edges may differ by a little
      // under 6 a channel. The division drops the remainder: with 100 rows a total of 2399 gives
      // 23 and passes, 2400 gives 24 and fails.
      EXPECT_LT(difference / h, 24) << plist << ": its left and right edges do not meet";
    }
  }
}

TEST_F(PicturesTest, TilesetHasAPictureForEveryCatalogueTile) {
  RgbaImage tileset;
  std::string error;
  ASSERT_TRUE(engine::loadPictureFile("tileset/map_1_changed.pvr.ccz", tileset, error)) << error;
  // The cell positions below are fixed numbers that fit this size alone, so a wrong size ends the
  // test before pixels are read.
  ASSERT_EQ(tileset.width, 960);
  ASSERT_EQ(tileset.height, 540);
  for (int gid = 1; gid <= 144; ++gid) {
    // Cells are 52 wide with 8 between them, hence steps of 60 after a margin of 4, in rows of 16.
    // GID 17 starts the second row at x = 4, y = 64; GID 144 is at x = 904, y = 484 and ends
    // inside the picture.
    const int x = 4 + 60 * ((gid - 1) % 16), y = 4 + 60 * ((gid - 1) / 16);
    const int shown = opaquePixels(tileset, x, y, 52, 52);
    // 133 is in use between unused numbers: 132 and 134 to 144 must be clear. A new tile in one of
    // those cells needs a change here.
    const bool unused = gid == 132 || gid > 133;
    if (unused) {
      EXPECT_EQ(shown, 0) << "GID " << gid << " is unused and should be clear";
    } else {
      // 52 * 52 / 20 is 135 in whole numbers, so at least 136 of the 2704 pixels must show.
      EXPECT_GT(shown, 52 * 52 / 20) << "GID " << gid << " has (almost) no picture";
    }
  }
  // Solid ground tiles fill their cell so that rows of them join without gaps.
  for (int gid : {2, 13, 15, 17, 38, 40, 52, 54, 74, 76}) {
    const int x = 4 + 60 * ((gid - 1) % 16), y = 4 + 60 * ((gid - 1) / 16);
    // All 2704 pixels must have some alpha; one clear pixel at an edge would already show as a
    // gap.
    EXPECT_EQ(opaquePixels(tileset, x, y, 52, 52), 52 * 52) << "GID " << gid;
  }
}

TEST_F(PicturesTest, InterfacePicturesTheGameNamesLoad) {
  RgbaImage picture;
  std::string error;
  ASSERT_TRUE(engine::loadPictureFile("css_pics/clock_bg.png", picture, error)) << error;
  EXPECT_EQ(picture.width, 120);
  // The size is part of the file name, and the picture must be a square of exactly that size. The
  // same picture object is filled anew each time round.
  for (int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
    ASSERT_TRUE(engine::loadPictureFile("icons/quarn_" + std::to_string(size) + ".png", picture, error)) << error;
    EXPECT_EQ(picture.width, size);
    EXPECT_EQ(picture.height, size);
  }
}

}  // namespace
