/*
 * Paints one theme back to front: backgrounds and light, ground with a gap, a row of blocks, a few
 * single tiles, then pick-ups and lifts. Backgrounds and tiles are made from their numbers, while
 * gameplay frames are looked up by name in the caller's list. Later draws cover earlier ones, so
 * the order of the calls matters.
 */
#include "preview.h"

#include <string>

#include "backgrounds.h"
#include "tileset.h"

namespace pictures {
namespace {

// Returns a reference into `frames`, so the list must outlive it; a missing name gives one shared
// empty image instead of an error.
const Image& find(const FrameList& frames, const std::string& name) {
  for (const canvas::SheetFrame& f : frames) {
    if (f.name == name) {
      return f.image;
    }
  }
  static const Image none;
  return none;
}

}  // namespace

Image themePreview(int n, const FrameList& gameplay) {
  Image view(kBackgroundWidth, kFarSceneHeight);
  view.draw(farBackgroundAsShown(n), 0, kFarSceneHeight - kFarHeight);
  view.draw(nearBackground(n), 0, kFarSceneHeight - kNearHeight + 60);
  view.draw(cornerLight(n), kBackgroundWidth - kLightSize, 0);
  // Left end, middle, right end and the fill below, one row per theme. Themes wrap, so 6 picks row
  // 0; n must be at least 1 to keep the index in range.
  const int ground[5][4] = {{1, 2, 5, 13}, {14, 15, 16, 17}, {37, 38, 39, 40}, {73, 74, 75, 76}, {51, 52, 53, 54}};
  const int* set = ground[(n - 1) % 5];
  // The + 1 covers the partial column that the integer division drops.
  const int columns = kBackgroundWidth / kTileSize + 1;
  const int groundY = kFarSceneHeight - 2 * kTileSize;
  for (int col = 0; col < columns; ++col) {
    if (col == 9 || col == 10) {
      continue;  // a gap to show the platform ends
    }
    const int top = col == 0 || col == 11 ? set[0] : col == 8 || col == columns - 1 ? set[2] : set[1];
    view.draw(tilePicture(top), col * kTileSize, groundY);
    view.draw(tilePicture(set[3]), col * kTileSize, groundY + kTileSize);
  }
  const int rowY = groundY - 4 * kTileSize;
  const int blocks[] = {33, 32, 31, 33, 19, 41};
  for (int i = 0; i < 6; ++i) {
    view.draw(tilePicture(blocks[i]), (3 + i) * kTileSize, rowY);
  }
  view.draw(tilePicture(35), 14 * kTileSize, groundY - kTileSize);
  view.draw(tilePicture(35), 15 * kTileSize, groundY - kTileSize);
  view.draw(tilePicture(49), 17 * kTileSize, groundY - 2 * kTileSize);
  view.draw(tilePicture(50), 18 * kTileSize, groundY - 2 * kTileSize);
  view.draw(tilePicture(61), 17 * kTileSize, groundY - kTileSize);
  view.draw(tilePicture(62), 18 * kTileSize, groundY - kTileSize);
  const char* items[] = {"gold/gold0001.png", "gold/gold0002.png", "gold_red/gold_red0001.png", "heart/heart0001.png",
                         "gem/gem0003.png",   "star/star0001.png", "clock/clock0001.png",       "bullet_powerup.png",
                         "life_heart/life_heart0001.png", "bullet.png", "battery_attack_bullet.png", "mark/right_up.png"};
  for (int i = 0; i < 12; ++i) {
    const Image& img = find(gameplay, items[i]);
    const int x = (2 + i) * kTileSize + (kTileSize - img.width()) / 2;
    // Odd items hang 60 pixels higher than even ones.
    view.draw(img, x, groundY - kTileSize - 20 + (kTileSize - img.height()) / 2 - (i % 2) * 60);
  }
  view.draw(find(gameplay, "lift.png"), 12 * kTileSize, rowY + kTileSize);
  view.draw(find(gameplay, "lift2.png"), 16 * kTileSize, rowY - kTileSize);
  // Lies over the first block of the row, so it must follow the block loop.
  view.draw(find(gameplay, "tile_light/tile_light0003.png"), 3 * kTileSize, rowY);
  return view;
}

}  // namespace pictures
