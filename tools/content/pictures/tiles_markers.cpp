/*
 * Draws the tiles that stand for things placed in a level: lifts, pick-ups, places and enemies.
 * drawMarker picks the tile by GID and stacks three layers: a square tinted by category, a symbol
 * in the upper part and a name plate at the bottom. The symbol is a reduced gameplay frame, a
 * small hand-drawn icon or, for enemies, a two-character code. Gameplay frames are built once, on
 * first use, and kept for later markers.
 */
#include <map>
#include <string>

#include "canvas/pixel_font.h"
#include "pickups.h"
#include "tiles_internal.h"

namespace pictures::tiles {
namespace {

// Chooses the tint alone; the symbol and the name come from the caller.
enum class Category { Item, Platform, Place, Enemy };

Color tintOf(Category category) {
  switch (category) {
    case Category::Item: return Color(255, 214, 90, 190);
    case Category::Platform: return Color(110, 170, 255, 190);
    case Category::Place: return Color(110, 220, 120, 190);
    case Category::Enemy: return Color(255, 110, 110, 190);
  }
  // Reached only by a value outside the enum; the switch has no default, and without this line
  // such a value would run off the end of the function.
  return Color(200, 200, 200, 190);
}

// The tinted, dash-bordered square every marker stands on: the game hides or
// replaces it, so it only has to say what it places.
void markerBase(Canvas& c, Category category) {
  // The inset of 2 and the corner radius of 6 leave the straight part of each side starting at 8,
  // which is where the first dash begins.
  const Path square = Path().addRoundRect(2, 2, kT - 4, kT - 4, 6);
  c.fill(square, tintOf(category));
  // Four dashes of 5 pixels with gaps of 5 run along each side, starting at 8, 18, 28 and 38. Butt
  // caps keep those lengths exact; caps that stick out would eat into the gaps.
  for (int i = 0; i < 4; ++i) {
    const float a = 8.0f + static_cast<float>(i) * 10.0f;
    c.line(Point{a, 2}, Point{a + 5, 2}, 2.0f, kInk, canvas::LineCap::Butt);
    c.line(Point{a, kT - 2}, Point{a + 5, kT - 2}, 2.0f, kInk, canvas::LineCap::Butt);
    c.line(Point{2, a}, Point{2, a + 5}, 2.0f, kInk, canvas::LineCap::Butt);
    c.line(Point{kT - 2, a}, Point{kT - 2, a + 5}, 2.0f, kInk, canvas::LineCap::Butt);
  }
}

// The plate is sized from the text, 2 pixels wider on either side, and covers y 40 to 50. Symbols
// should stay above 40, because the label is drawn after them. A text wider than the tile would
// get a negative x and lose both ends.
void label(Canvas& c, const std::string& text) {
  const int w = canvas::pixelTextWidth(text);
  const int x = (kTileSize - w) / 2;
  c.fill(Path().addRoundRect(static_cast<float>(x - 2), 40, static_cast<float>(w + 4), 10, 2), Color(255, 255, 255, 220));
  canvas::drawPixelText(c.image(), x, 41, text, kInk);
}

// The white copy, one pixel right and down, goes first so that the ink letters lie on top and stay
// readable on the tint.
void code(Canvas& c, const std::string& text) {
  const int w = canvas::pixelTextWidth(text, 3);
  canvas::drawPixelText(c.image(), (kTileSize - w) / 2 + 1, 12, text, Color(255, 255, 255), 3);
  canvas::drawPixelText(c.image(), (kTileSize - w) / 2, 11, text, kInk, 3);
}

// The returned reference stays good for the rest of the run, because the map is filled once and
// never changed. An unknown name throws std::out_of_range, so a renamed gameplay frame shows up at
// once instead of leaving a blank marker.
const Image& frame(const std::string& name) {
  static const std::map<std::string, Image> frames = [] {
    std::map<std::string, Image> m;
    // The list is a temporary that lives until the loop ends, so its images can be moved out
    // instead of copied. If a name occurs twice, emplace keeps the first.
    for (canvas::SheetFrame& f : gameplayFrames()) {
      m.emplace(f.name, std::move(f.image));
    }
    return m;
  }();
  return frames.at(name);
}

// Scales by the longer side and keeps the proportions: a 40 x 20 frame at size 30 becomes 30 x 15.
// `y` is the vertical middle of the icon, not its top.
void icon(Canvas& c, const std::string& frameName, int size, float y = 20.0f) {
  const Image& img = frame(frameName);
  const float scale = static_cast<float>(size) / static_cast<float>(std::max(img.width(), img.height()));
  // Adding 0.5 rounds to the nearest pixel, and the lower limit of 1 keeps a very thin frame from
  // shrinking to nothing.
  const int w = std::max(1, static_cast<int>(static_cast<float>(img.width()) * scale + 0.5f));
  const int h = std::max(1, static_cast<int>(static_cast<float>(img.height()) * scale + 0.5f));
  c.drawImage(img.resized(w, h), static_cast<float>((kTileSize - w) / 2), y - static_cast<float>(h) / 2.0f);
}

// `arrows` selects the motion shown: 0 for up and down, 1 for sideways, anything else for falling.
void liftIcon(Canvas& c, const std::string& frameName, int arrows) {
  const Image& img = frame(frameName);
  // Fixed at 44 x 6 whatever the frame's proportions, so the bar fills x 4 to 48 and y 17 to 23
  // and the arrows fit around it.
  c.drawImage(img.resized(44, 6), 4, 17);
  const Color ink = kInk;
  if (arrows == 0) {  // up and down
    c.fill(Path().addPolygon({{26, 5}, {32, 12}, {20, 12}}), ink);
    c.fill(Path().addPolygon({{26, 35}, {32, 28}, {20, 28}}), ink);
  } else if (arrows == 1) {  // left and right
    c.fill(Path().addPolygon({{4, 30}, {12, 25}, {12, 35}}), ink);
    c.fill(Path().addPolygon({{48, 30}, {40, 25}, {40, 35}}), ink);
    c.line(Point{12, 30}, Point{40, 30}, 2.0f, ink);
  } else {  // falls
    c.line(Point{26, 25}, Point{26, 33}, 3.0f, ink);
    c.fill(Path().addPolygon({{26, 38}, {32, 31}, {20, 31}}), ink);
  }
}

// Built upright around the origin, then turned by 45 degrees as a whole. Blade, guard and grip
// meet at y = 6 and y = 10, so moving one means moving the others.
void swordIcon(Canvas& c) {
  c.save();
  c.translate(26, 20);
  c.rotate(-kPi / 4.0f);
  c.shadedShape(Path().addPolygon({{-3, -16}, {0, -20}, {3, -16}, {3, 6}, {-3, 6}}),
                Tones{Color(255, 255, 255), Color::hex(0xc8d0e0), Color::hex(0x8a94a8)}, kInk, kTileOutline, 1.5f);
  c.shadedShape(Path().addRoundRect(-9, 6, 18, 4, 2), canvas::tonesOf(Color::hex(0xffc83a)), kInk, kTileOutline, 1.0f);
  c.shadedShape(Path().addRoundRect(-2, 10, 4, 9, 1.5f), canvas::tonesOf(Color::hex(0x8a5a30)), kInk, kTileOutline, 1.0f);
  c.restore();
}

void startIcon(Canvas& c) {
  // A little figure with an arrow: where the hero appears.
  c.fill(Path().addCircle(Point{26, 10}, 5), kInk);
  c.line(Point{26, 15}, Point{26, 27}, 4.0f, kInk);
  c.line(Point{18, 20}, Point{34, 20}, 3.0f, kInk);
  c.line(Point{26, 27}, Point{20, 35}, 3.0f, kInk);
  c.line(Point{26, 27}, Point{32, 35}, 3.0f, kInk);
}

void gateIcon(Canvas& c) {
  c.line(Point{16, 6}, Point{16, 36}, 3.0f, kInk);
  c.shadedShape(Path().addPolygon({{17, 6}, {38, 12}, {17, 19}}), canvas::tonesOf(Color::hex(0xffffff)), kInk, 1.5f, 1.5f);
  c.fill(Path().addRect(12, 34, 10, 3), kInk);
}

// A see-through block with a broken outline. Each step of 6.5 is a dash of 3.5 and a gap of 3.
void hiddenBlockIcon(Canvas& c) {
  const Path block = Path().addRoundRect(12, 6, 28, 28, 3);
  c.fill(block, Color(255, 255, 255, 110));
  for (int i = 0; i < 4; ++i) {
    const float a = 14.0f + static_cast<float>(i) * 6.5f;
    c.line(Point{a, 6}, Point{a + 3.5f, 6}, 1.5f, kInk, canvas::LineCap::Butt);
    c.line(Point{a, 34}, Point{a + 3.5f, 34}, 1.5f, kInk, canvas::LineCap::Butt);
    c.line(Point{12, a - 2}, Point{12, a + 1.5f}, 1.5f, kInk, canvas::LineCap::Butt);
    c.line(Point{40, a - 2}, Point{40, a + 1.5f}, 1.5f, kInk, canvas::LineCap::Butt);
  }
  questionMark(c, Point{26, 19}, 14, Color(255, 255, 255));
}

// `code` is the large text in the middle, `name` the small one on the plate.
struct EnemyMarker {
  int gid;
  const char* code;
  const char* name;
};

// GID 132 has no entry, so drawMarker returns false for it.
const EnemyMarker kEnemies[] = {
    {121, "N1", "WALKER"}, {122, "GH", "GHOST"},  {123, "NA", "ATTACK"}, {124, "PR", "SPINY"},
    {125, "FL", "HOPPER"}, {126, "JW", "WATER"},  {127, "MA", "SPAWNER"}, {128, "SW", "PLANT"},
    {129, "F2", "HOVER"},  {130, "BA", "CANNON"}, {131, "N2", "LEDGE"},  {133, "JF", "FIRE"},
};

}  // namespace

// Returns false without touching the canvas when the GID is not a marker. The enemy table and the
// switch share no GID, nor does either share one with drawScenery, so the order of asking does not
// change the result.
bool drawMarker(Canvas& c, int gid) {
  for (const EnemyMarker& e : kEnemies) {
    if (e.gid == gid) {
      markerBase(c, Category::Enemy);
      code(c, e.code);
      label(c, e.name);
      return true;
    }
  }
  switch (gid) {
    case 7: markerBase(c, Category::Platform); liftIcon(c, "lift.png", 1); label(c, "SIDE"); return true;
    case 91: markerBase(c, Category::Platform); liftIcon(c, "lift.png", 0); label(c, "LIFT"); return true;
    case 103: markerBase(c, Category::Platform); liftIcon(c, "lift2.png", 2); label(c, "DROP"); return true;
    case 34: markerBase(c, Category::Platform); hiddenBlockIcon(c); label(c, "HIDDEN"); return true;
    case 20: markerBase(c, Category::Item); icon(c, "gold/gold0001.png", 30); label(c, "COIN"); return true;
    case 21: markerBase(c, Category::Item); icon(c, "star/star0001.png", 32); label(c, "STAR"); return true;
    case 23: markerBase(c, Category::Item); icon(c, "heart/heart0001.png", 32); label(c, "HEART"); return true;
    case 24: markerBase(c, Category::Item); icon(c, "life_heart/life_heart0001.png", 32); label(c, "LIFE"); return true;
    case 36: markerBase(c, Category::Item); icon(c, "clock/clock0001.png", 32); label(c, "CLOCK"); return true;
    case 83: markerBase(c, Category::Item); icon(c, "gem/gem0001.png", 32); label(c, "GEM"); return true;
    case 59: markerBase(c, Category::Item); icon(c, "bullet_powerup.png", 30); label(c, "AMMO"); return true;
    case 60: markerBase(c, Category::Item); icon(c, "bullet.png", 24); label(c, "AMMO+"); return true;
    case 44: markerBase(c, Category::Item); swordIcon(c); label(c, "SWORD"); return true;
    case 45: markerBase(c, Category::Place); startIcon(c); label(c, "START"); return true;
    case 46: markerBase(c, Category::Place); gateIcon(c); label(c, "GATE"); return true;
    default: return false;
  }
}

}  // namespace pictures::tiles
