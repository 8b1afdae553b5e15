// The shared tileset picture: 16 x 9 tiles of 52 x 52 with 8 pixels of
// spacing and a 4-pixel margin (960 x 540), one tile per GID of the tileset
// catalogue (docs/tileset.md).
#pragma once

#include "style.h"

namespace pictures {

constexpr int kTileSize = 52;
constexpr int kTileColumns = 16;
constexpr int kTileRows = 9;
constexpr int kTileSpacing = 8;
constexpr int kTileMargin = 4;
constexpr int kTileCount = kTileColumns * kTileRows;

/// The picture of one tile, GID 1 to 144; GIDs the catalogue leaves unused are clear.
Image tilePicture(int gid);
/// The whole tileset picture, 960 x 540. Each tile's border pixels are repeated
/// into the spacing round it, so that filtered drawing shows no seams.
Image tilesetPicture();
/// Tile pictures with their GID and a short name, for the contact sheet.
FrameList tileFrames();

}  // namespace pictures
