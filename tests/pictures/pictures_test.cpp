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
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/texture_archive.h"

namespace {

using engine::PictureCache;
using engine::SpriteFrame;
using engine::SpriteSheetCache;
using engine::Texture;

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

Pixel pixelAt(const Texture& t, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) + static_cast<std::size_t>(x)) * 4;
  return Pixel{t.pixels()[i], t.pixels()[i + 1], t.pixels()[i + 2], t.pixels()[i + 3]};
}

// Opaque pixels inside a rectangle of a texture.
int opaquePixels(const Texture& t, int x0, int y0, int w, int h) {
  int count = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      count += pixelAt(t, x, y).a > 0 ? 1 : 0;
    }
  }
  return count;
}

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = engine::setResourceLogSink([this](const std::string& m) { warnings.push_back(m); });
    engine::FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
    engine::FileAccess::instance().resetSearchPaths();
    for (int i = 0; i < 4; ++i) {
      engine::TextureArchiveReader::instance().setKeyPart(i, engine::buildTextureKeyPart(i));
    }
    PictureCache::install();
    SpriteSheetCache::install();
    PictureCache::instance().clear();
    SpriteSheetCache::instance().clear();
  }
  void TearDown() override {
    PictureCache::instance().clear();
    SpriteSheetCache::instance().clear();
    engine::ReleasePool::drain();
    engine::installPictureLoader(nullptr);
    engine::installSpriteFrameLookup(nullptr);
    engine::setResourceLogSink(previousSink_);
  }

  // Loads a sheet and checks that each named frame is in it; returns false when the sheet is unusable.
  bool expectSheetWithFrames(const std::string& sheet, const std::vector<std::string>& names) {
    if (!SpriteSheetCache::instance().loadSheet(sheet)) {
      ADD_FAILURE() << sheet << " does not load: " << (warnings.empty() ? "" : warnings.back());
      return false;
    }
    for (const std::string& name : names) {
      EXPECT_NE(SpriteSheetCache::instance().frame(name), nullptr) << "frame " << name << " is missing from " << sheet;
    }
    return true;
  }

  std::vector<std::string> warnings;

 private:
  engine::ResourceLogSink previousSink_;
};

TEST_F(PicturesTest, EveryGameplayAndInterfaceFrameLoads) {
  ASSERT_TRUE(expectSheetWithFrames("images.plist", gameplayFrameNames()));
  ASSERT_TRUE(expectSheetWithFrames("res/pics.plist", interfaceFrameNames()));
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PicturesTest, FramesHaveTheSizesThePlayfieldNeeds) {
  ASSERT_TRUE(SpriteSheetCache::instance().loadSheet("images.plist"));
  const struct {
    const char* name;
    float width, height;
  } sizes[] = {{"empty_tile.png", 52, 52}, {"tile_light/tile_light0001.png", 52, 52}, {"lift.png", 208, 26},
               {"lift2.png", 208, 26}};
  for (const auto& s : sizes) {
    const SpriteFrame* f = SpriteSheetCache::instance().frame(s.name);
    ASSERT_NE(f, nullptr) << s.name;
    EXPECT_EQ(f->originalSize().width, s.width) << s.name;
    EXPECT_EQ(f->originalSize().height, s.height) << s.name;
  }
  // Blocks and bridges are drawn by the tile map: their stand-in picture must show nothing.
  const SpriteFrame* empty = SpriteSheetCache::instance().frame("empty_tile.png");
  const engine::Rect& r = empty->rect();
  EXPECT_EQ(opaquePixels(*empty->texture(), static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), 52, 52), 0);
  // The platforms are solid bars across their whole width.
  for (const char* name : {"lift.png", "lift2.png"}) {
    const SpriteFrame* lift = SpriteSheetCache::instance().frame(name);
    const int x = static_cast<int>(lift->rect().origin.x), y = static_cast<int>(lift->rect().origin.y);
    EXPECT_GT(pixelAt(*lift->texture(), x + 1, y + 6).a, 0) << name << " left end";
    EXPECT_GT(pixelAt(*lift->texture(), x + 206, y + 6).a, 0) << name << " right end";
    EXPECT_GT(pixelAt(*lift->texture(), x + 26, y + 2).a, 0) << name << " top edge";
  }
}

TEST_F(PicturesTest, DecorationSheetsOfEveryThemeLoadAndRepeatSeamlessly) {
  for (int theme = 1; theme <= 5; ++theme) {
    const std::string folder = "map_decorates/" + std::to_string(theme) + "/";
    for (const char* name : {"bg1", "bg2", "light"}) {
      const std::string sheet = folder + name + ".plist";
      const std::string frame = std::string(name) + ".png";
      ASSERT_TRUE(expectSheetWithFrames(sheet, {frame}));
      if (std::string(name) == "light") {
        continue;
      }
      const SpriteFrame* f = SpriteSheetCache::instance().frame(frame);
      EXPECT_GE(f->originalSize().width, 1136.0f) << sheet << ": narrower than the view";
      // Two copies stand side by side: the last column must continue into the first.
      const Texture& t = *f->texture();
      const int x0 = static_cast<int>(f->rect().origin.x), y0 = static_cast<int>(f->rect().origin.y);
      const int w = static_cast<int>(f->rect().size.width), h = static_cast<int>(f->rect().size.height);
      long difference = 0;
      for (int y = 0; y < h; ++y) {
        const Pixel a = pixelAt(t, x0, y0 + y), b = pixelAt(t, x0 + w - 1, y0 + y);
        difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
      }
      EXPECT_LT(difference / h, 24) << sheet << ": its left and right edges do not meet";
      SpriteSheetCache::instance().removeSheet(sheet);
    }
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PicturesTest, TilesetHasAPictureForEveryCatalogueTile) {
  Texture* tileset = PictureCache::instance().texture("tileset/map_1_changed.pvr.ccz");
  ASSERT_NE(tileset, nullptr) << (warnings.empty() ? "" : warnings.back());
  ASSERT_EQ(tileset->width(), 960);
  ASSERT_EQ(tileset->height(), 540);
  for (int gid = 1; gid <= 144; ++gid) {
    const int x = 4 + 60 * ((gid - 1) % 16), y = 4 + 60 * ((gid - 1) / 16);
    const int shown = opaquePixels(*tileset, x, y, 52, 52);
    const bool unused = gid == 132 || gid > 133;
    if (unused) {
      EXPECT_EQ(shown, 0) << "GID " << gid << " is unused and should be clear";
    } else {
      EXPECT_GT(shown, 52 * 52 / 20) << "GID " << gid << " has (almost) no picture";
    }
  }
  // Solid ground tiles fill their cell so that rows of them join without gaps.
  for (int gid : {2, 13, 15, 17, 38, 40, 52, 54, 74, 76}) {
    const int x = 4 + 60 * ((gid - 1) % 16), y = 4 + 60 * ((gid - 1) / 16);
    EXPECT_EQ(opaquePixels(*tileset, x, y, 52, 52), 52 * 52) << "GID " << gid;
  }
}

TEST_F(PicturesTest, InterfacePicturesTheGameNamesLoad) {
  Texture* clock = PictureCache::instance().texture("css_pics/clock_bg.png");
  ASSERT_NE(clock, nullptr) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(clock->width(), 120);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    Texture* icon = PictureCache::instance().texture("icons/quarn_" + std::to_string(size) + ".png");
    ASSERT_NE(icon, nullptr) << size;
    EXPECT_EQ(icon->width(), size);
    EXPECT_EQ(icon->height(), size);
  }
}

}  // namespace
