/*
 * Loads sprite sheets into the shared SpriteSheetCache and looks frames up by name, directly and
 * through Sprite::createWithFrameName. The cache is a single instance, so the checks depend on
 * what it holds when a test starts. A sheet that fails to load must leave no frames behind, and
 * the reason is read from the fixture's warnings list.
 */
#include "engine/resources/sprite_sheet_cache.h"

#include "engine/sprite.h"
#include "engine/resources/resource_fixture.h"

namespace engine {
namespace {

using SpriteSheetCacheTest = testing::ResourceTest;

TEST_F(SpriteSheetCacheTest, LoadsFramesWithTheirPictureAndServesSprites) {
  SpriteSheetCache& cache = SpriteSheetCache::instance();
  EXPECT_FALSE(cache.isSheetLoaded("sheets/icons.plist"));
  ASSERT_TRUE(cache.loadSheet("sheets/icons.plist"));
  EXPECT_TRUE(cache.isSheetLoaded("sheets/icons.plist"));
  SpriteFrame* red = cache.frame("icons/red.png");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->rect(), Rect(4, 4, 52, 52));
  EXPECT_EQ(red->texture()->width(), 124);
  // A rotated frame covers its turned size in the picture.
  SpriteFrame* strip = cache.frame("icons/strip.png");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isRotated());
  EXPECT_EQ(strip->rect(), Rect(64, 64, 52, 20));
  EXPECT_EQ(strip->originalSize(), Size(24, 56));
  EXPECT_EQ(strip->offset(), Vec2(1, -1));

  Sprite* sprite = Sprite::createWithFrameName("icons/red.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->contentSize(), Size(52, 52));
  // An unknown name gives a null sprite and, as the next check shows, no warning.
  EXPECT_EQ(Sprite::createWithFrameName("icons/none.png"), nullptr);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SpriteSheetCacheTest, RemovingASheetDropsOnlyItsOwnFrames) {
  SpriteSheetCache& cache = SpriteSheetCache::instance();
  ASSERT_TRUE(cache.loadSheet("sheets/icons.plist"));
  // The new frame shares the old one's texture. The RefPtr keeps it alive for the whole test, so
  // its address can still be compared after the removal.
  RefPtr<SpriteFrame> replacement = SpriteFrame::create(cache.frame("icons/red.png")->texture(), Rect(0, 0, 4, 4));
  cache.addFrame("icons/red.png", replacement.get(), "other.plist");
  cache.removeSheet("sheets/icons.plist");
  EXPECT_FALSE(cache.isSheetLoaded("sheets/icons.plist"));
  EXPECT_EQ(cache.frame("icons/strip.png"), nullptr);
  EXPECT_EQ(cache.frame("icons/red.png"), replacement.get()) << "a later sheet's frame stays";
  // Removing a sheet twice, or one that was not loaded, must be harmless; these calls pass by
  // returning.
  cache.removeSheet("sheets/icons.plist");
  cache.removeSheet("never/loaded.plist");
}

TEST_F(SpriteSheetCacheTest, BadSheetsAddNothingAndSayWhy) {
  const struct {
    const char* sheet;
    const char* problem;
  } cases[] = {
      {"sheets/outside.plist", "sheets/outside.plist: frame \"icons/strip.png\" lies outside its picture"},
      {"sheets/no_picture.plist", "sheets/missing.png: file not found"},
      {"sheets/none.plist", "sheets/none.plist: file not found"},
  };
  for (const auto& c : cases) {
    // The checks below read warnings[0], so entries from the previous case have to go first.
    warnings.clear();
    EXPECT_FALSE(SpriteSheetCache::instance().loadSheet(c.sheet));
    EXPECT_FALSE(SpriteSheetCache::instance().isSheetLoaded(c.sheet));
    // The count covers the whole cache, so it must also be empty before the loop.
    EXPECT_EQ(SpriteSheetCache::instance().frameCount(), 0u);
    ASSERT_FALSE(warnings.empty()) << c.sheet;
    EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
  }
}

}  // namespace
}  // namespace engine
