/*
 * Turns tile numbers into pictures and packs them into one sheet or a list of frames. tilePicture
 * is the centre: it offers a number to drawGround, then to the scenery and marker drawers, and
 * lastly to its own switch. Both tilesetPicture and tileFrames call it for each number from 1 to
 * kTileCount. The local helpers draw bridges, castle openings and plain shades, choosing a variant
 * from the number's distance to the first of its group.
 */
#include "tileset.h"

#include <string>

#include "tiles_internal.h"

namespace pictures {
namespace {

using tiles::End;
using tiles::kT;
using tiles::Top;

// Returns true once it has painted the number, which tells tilePicture to stop looking; false
// means the canvas is untouched.
bool drawGround(Canvas& c, int gid) {
  struct GroundSet {
    int left, middle, right, fill, themeNumber;
    Top top;
  };
  // Each row holds the left, middle, right and fill numbers, then theme and top. The numbers need
  // not be consecutive: 1, 2 and 5 are the grass tops and 13 is the earth below them.
  const GroundSet sets[] = {
      {1, 2, 5, 13, 1, Top::Grass},   {14, 15, 16, 17, 2, Top::Sand},       {37, 38, 39, 40, 3, Top::Snow},
      {73, 74, 75, 76, 4, Top::Rock}, {51, 52, 53, 54, 5, Top::Battlement},
  };
  for (const GroundSet& s : sets) {
    if (gid == s.left || gid == s.middle || gid == s.right) {
      const End end = gid == s.left ? End::Left : gid == s.right ? End::Right : End::None;
      tiles::groundTop(c, s.themeNumber, s.top, end);
      return true;
    }
    if (gid == s.fill) {
      if (s.top == Top::Battlement) {
        tiles::castleWall(c);
      } else {
        tiles::earthFill(c, s.themeNumber, static_cast<std::uint32_t>(gid));
      }
      if (s.top == Top::Sand) {
        // Sandstone shows its layers.
        for (float y : {16.0f, 34.0f}) {
          // Butt ends stop exactly at the tile border, so the layers continue evenly through a row
          // of fill tiles.
          c.line(Point{0, y}, Point{kT, y}, 1.5f, canvas::darker(theme(2).groundFill, 0.15f), canvas::LineCap::Butt);
        }
      }
      return true;
    }
  }
  return false;
}

// Bridge planks lie in the top of the tile, where the invisible bridge platform is walked on.
void ropeBridge(Canvas& c, int part) {
  const Tones wood = canvas::tonesOf(Color::hex(0xc8904a));
  const Color rope = Color::hex(0xe8d09a);
  // Part 0 is the left end, 1 the middle and 2 the right end. The 14 pixels kept free at an end
  // hold the post, which covers 4 to 14 on the left.
  const float x0 = part == 0 ? 14.0f : 0.0f, x1 = part == 2 ? kT - 14.0f : kT;
  // A rope sagging under the planks, then the planks, then the hand rope along their tops.
  Path sag;
  sag.moveTo(x0 - 2, 14).quadTo(Point{(x0 + x1) / 2, 22}, Point{x1 + 2, 14});
  c.stroke(sag, 3.5f, kInk);
  c.stroke(sag, 1.8f, rope);
  // Only planks that fit are laid. In a 52 pixel tile the middle part gets them at 1, 14, 27 and
  // 40, and the left end at 15, 28 and 41.
  for (float x = x0 + 1; x + 10 <= x1; x += 13.0f) {
    c.shadedShape(Path().addRoundRect(x, 2, 11, 13, 2), wood, kInk, kTileOutline, 2.5f);
    c.line(Point{x + 5.5f, 13}, Point{x + 5.5f, 17}, 1.5f, rope);
  }
  c.line(Point{x0 - 2, 3}, Point{x1 + 2, 3}, 3.0f, kInk, canvas::LineCap::Butt);
  c.line(Point{x0 - 2, 3}, Point{x1 + 2, 3}, 1.5f, rope, canvas::LineCap::Butt);
  // The post is painted last because the ropes run 2 pixels into it and their ends have to
  // disappear behind it.
  if (part != 1) {
    const float px = part == 0 ? 4.0f : kT - 14.0f;
    c.shadedShape(Path().addRoundRect(px, 0, 10, kT, 3), canvas::tonesOf(Color::hex(0x8e5a32)), kInk, kTileOutline, 2.0f);
    c.stroke(Path().addEllipse(Point{px + 5, 8}, 7, 3), 2.0f, rope);
  }
}

void woodenBridge(Canvas& c, int part) {
  const Tones wood = canvas::tonesOf(Color::hex(0xb87a40));
  // Open sides go 2 pixels past the tile to keep the deck's outline off the canvas, so parts join
  // without a vertical line.
  const float x0 = part == 0 ? 3.0f : -2.0f, x1 = part == 3 ? kT - 3.0f : kT + 2.0f;
  // The beam under the deck, then the deck of planks.
  c.shadedShape(Path().addRect(x0, 14, x1 - x0, 6), canvas::tonesOf(Color::hex(0x8e5a32)), kInk, kTileOutline, 1.5f);
  const Path deck = Path().addRoundRect(x0, 1, x1 - x0, 13, part == 0 || part == 3 ? 3.0f : 0.0f);
  c.shadedShape(deck, wood, kInk, kTileOutline, 3.0f);
  for (float x = 13; x < kT; x += 13) {
    c.line(Point{x, 2}, Point{x, 13}, kDetailLine, wood.dark);
  }
  // Part 1 has no post, so it can be repeated to lengthen the span. Part 2 carries one from 21 to
  // 31.
  if (part == 2 || part == 0 || part == 3) {
    const float px = part == 0 ? 6.0f : part == 3 ? kT - 16.0f : 21.0f;
    c.shadedShape(Path().addRect(px, 20, 10, kT - 20), canvas::tonesOf(Color::hex(0x8e5a32)), kInk, kTileOutline, 2.0f);
  }
  if (part == 0 || part == 3) {
    // The brace rises from the inner side of the post to the underside of the beam at y = 20. The
    // right end mirrors the left: 40 becomes 12 in a 52 pixel tile.
    const float sx = part == 0 ? 16.0f : kT - 16.0f, ex = part == 0 ? 40.0f : 12.0f;
    c.line(Point{sx, 46}, Point{ex, 20}, 5.0f, kInk);
    c.line(Point{sx, 46}, Point{ex, 20}, 2.5f, wood.base);
  }
}

void castleOpening(Canvas& c, bool door) {
  tiles::castleWall(c);
  Path arch;
  const float x0 = door ? 9.0f : 14.0f, x1 = door ? kT - 9.0f : kT - 14.0f;
  const float top = door ? 8.0f : 10.0f, bottom = door ? kT : 42.0f;
  // Half the width is also the height of the curved part. For a door in a 52 pixel tile r is 17,
  // so the straight sides end at y = 25.
  const float r = (x1 - x0) / 2.0f;
  arch.moveTo(x0, bottom).lineTo(x0, top + r).cubicTo(Point{x0, top - 2}, Point{x1, top - 2}, Point{x1, top + r})
      .lineTo(x1, bottom).close();
  if (door) {
    c.shadedShape(arch, canvas::tonesOf(Color::hex(0x8e5a32)), kInk, kTileOutline + 0.5f, 3.0f);
    for (float x = x0 + 8.5f; x < x1; x += 8.5f) {
      c.line(Point{x, top + 4}, Point{x, bottom}, kDetailLine, Color::hex(0x5e3a20));
    }
    c.fill(Path().addCircle(Point{x1 - 6, 34}, 2.0f), Color::hex(0xffd23a));
  } else {
    c.fill(arch, Paint::linear(Point{0, top}, Point{0, bottom}, Color::hex(0xffd27a), Color::hex(0xe0903a)));
    c.line(Point{26, top}, Point{26, bottom}, 2.5f, kInk);
    c.line(Point{x0, 28}, Point{x1, 28}, 2.5f, kInk);
    // The outline follows the bars so that it covers their ends.
    c.stroke(arch, kTileOutline + 0.5f, kInk);
  }
}

Color fillShade(int index) {
  // 104..118: five themes, three tones each (light, middle, dark); 119 night, 120 grey.
  if (index >= 15) {
    return index == 15 ? Color::hex(0x1a1626) : Color::hex(0x7a7888);
  }
  // Three tones share a theme: number 110 gives index 6, hence theme 3 and its first tone.
  const ThemePalette& t = theme(index / 3 + 1);
  switch (index % 3) {
    case 0: return canvas::mix(t.farShapes, t.skyBottom, 0.3f);
    case 1: return t.farShapes2;
    default: return t.backdrop;
  }
}

}  // namespace

Image tilePicture(int gid) {
  Image img(kTileSize, kTileSize);
  Canvas c(img);
  // The chain stops at the first drawer that returns true, so a number claimed here never reaches
  // the switch below.
  if (drawGround(c, gid) || tiles::drawScenery(c, gid) || tiles::drawMarker(c, gid)) {
    return img;
  }
  switch (gid) {
    case 3: tiles::brickWall(c, Color::hex(0xb04a38), Color::hex(0x4a2420)); break;
    case 4: tiles::stoneBricks(c, Color::hex(0xa8a4b4), 4); break;
    case 19: tiles::usedBlock(c); break;
    case 22: tiles::backgroundStone(c); break;
    case 25: tiles::floatingPlatform(c, End::Left); break;
    case 26: tiles::floatingPlatform(c, End::None); break;
    case 28: tiles::floatingPlatform(c, End::Right); break;
    case 29: tiles::floatingPlatform(c, End::Both); break;
    case 31: tiles::breakableBlock(c, false); break;
    case 32: tiles::breakableBlock(c, true); break;
    case 33: tiles::coinBlock(c); break;
    case 35: tiles::spikes(c); break;
    case 41: tiles::metalBlock(c); break;
    case 47: tiles::water(c, true); break;
    case 48: tiles::water(c, false); break;
    case 49: tiles::pipe(c, true, true); break;
    case 50: tiles::pipe(c, true, false); break;
    case 55: tiles::lava(c, true); break;
    case 56: tiles::lava(c, false); break;
    case 57: castleOpening(c, false); break;
    case 58: castleOpening(c, true); break;
    case 61: tiles::pipe(c, false, true); break;
    case 62: tiles::pipe(c, false, false); break;
    case 68: case 69: case 70: ropeBridge(c, gid - 68); break;
    case 77: tiles::crate(c); break;
    case 78: tiles::iceBlock(c); break;
    case 85: case 86: case 87: case 88: woodenBridge(c, gid - 85); break;
    default:
      // A number that nothing claims is not an error; its image is returned with nothing painted
      // on it.
      if (gid >= 104 && gid <= 120) {
        tiles::plainShade(c, fillShade(gid - 104), static_cast<std::uint32_t>(gid));
      }
      break;
  }
  return img;
}

Image tilesetPicture() {
  const int stride = kTileSize + kTileSpacing;
  // One spacing is subtracted because there is none after the last column or row.
  Image sheet(2 * kTileMargin + kTileColumns * stride - kTileSpacing, 2 * kTileMargin + kTileRows * stride - kTileSpacing);
  for (int gid = 1; gid <= kTileCount; ++gid) {
    const Image tile = tilePicture(gid);
    // Numbers start at 1, so 1 is taken off before the division; otherwise the last tile of each
    // row would wrap to the next one.
    const int x = kTileMargin + ((gid - 1) % kTileColumns) * stride;
    const int y = kTileMargin + ((gid - 1) / kTileColumns) * stride;
    // Replace stores the tile's own alpha, so translucent tiles such as water are not blended with
    // the sheet.
    sheet.draw(tile, x, y, 1.0f, canvas::BlendMode::Replace);
    // Repeat the border pixels into the spacing, half of it on each side.
    const int reach = kTileSpacing / 2;
    // Filtered sampling at a tile's edge then finds the tile's own colour and not the neighbour's.
    // Tiles at the rim of the sheet write into the margin, so kTileMargin has to be at least
    // reach.
    for (int d = 1; d <= reach; ++d) {
      for (int i = 0; i < kTileSize; ++i) {
        sheet.set(x - d, y + i, tile.at(0, i));
        sheet.set(x + kTileSize - 1 + d, y + i, tile.at(kTileSize - 1, i));
        sheet.set(x + i, y - d, tile.at(i, 0));
        sheet.set(x + i, y + kTileSize - 1 + d, tile.at(i, kTileSize - 1));
      }
      // The loops above leave the corner squares of the spacing empty, so those take the nearest
      // corner pixel.
      for (int e = 1; e <= reach; ++e) {
        sheet.set(x - d, y - e, tile.at(0, 0));
        sheet.set(x + kTileSize - 1 + d, y - e, tile.at(kTileSize - 1, 0));
        sheet.set(x - d, y + kTileSize - 1 + e, tile.at(0, kTileSize - 1));
        sheet.set(x + kTileSize - 1 + d, y + kTileSize - 1 + e, tile.at(kTileSize - 1, kTileSize - 1));
      }
    }
  }
  return sheet;
}

// Frames follow the tile numbers, so number n is at index n - 1 and is named "GID n".
FrameList tileFrames() {
  FrameList frames;
  for (int gid = 1; gid <= kTileCount; ++gid) {
    frames.push_back({"GID " + std::to_string(gid), tilePicture(gid)});
  }
  return frames;
}

}  // namespace pictures
