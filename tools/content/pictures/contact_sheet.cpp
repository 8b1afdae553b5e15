/*
 * Arranges sections of named pictures in wrapped rows and then paints them onto one image. The
 * first pass only measures and records positions, because the sheet's height is known only after
 * the last row. The second pass fills each cell's background, draws the picture inside it and
 * writes the name below.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "canvas/pixel_font.h"

namespace pictures {
namespace {

constexpr int kMargin = 12;
constexpr int kGap = 10;
constexpr int kLabelGap = 3;
constexpr int kTitleScale = 2;

// Doubles the divisor until the width fits or the divisor reaches 8. With a limit of 700, a width
// of 2048 gives 1024, then 512, so the factor is 4. At 8 it stops even if the picture is still too
// wide.
Image shownSize(const Image& img, int maxWidth) {
  int factor = 1;
  while (img.width() / factor > maxWidth && factor < 8) {
    factor *= 2;
  }
  return factor == 1 ? img : img.downsampled(factor);
}

void checker(Image& sheet, int x, int y, int w, int h) {
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) {
      const bool dark = (((px - x) / 6) + ((py - y) / 6)) % 2 == 0;
      sheet.blend(px, py, dark ? Color(200, 200, 206) : Color(232, 232, 238), 1.0f);
    }
  }
}

}  // namespace

Image contactSheet(const std::vector<ContactSection>& sections, int width, int maxEntryWidth) {
  struct Placed {
    int x, y;
    const canvas::SheetFrame* entry;
    Image shown;
    Color background;
  };
  struct Title {
    int y;
    std::string text;
  };
  std::vector<Placed> placed;
  std::vector<Title> titles;
  int y = kMargin;
  for (const ContactSection& section : sections) {
    titles.push_back(Title{y, section.title});
    y += canvas::pixelTextHeight(kTitleScale) + kGap;
    int x = kMargin, rowHeight = 0;
    for (const canvas::SheetFrame& e : section.entries) {
      Image shown = shownSize(e.image, maxEntryWidth);
      const int cellW = std::max(shown.width(), canvas::pixelTextWidth(e.name)) + 4;
      const int cellH = shown.height() + 4 + kLabelGap + canvas::pixelTextHeight();
      // The second condition keeps an entry that is wider than a whole row from wrapping when its
      // row is still empty.
      if (x + cellW > width - kMargin && x > kMargin) {
        x = kMargin;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      // The pointer refers to the caller's entry, so both loops must run by reference; a copied
      // entry would be gone before the painting pass.
      placed.push_back(Placed{x, y, &e, std::move(shown), section.background});
      x += cellW + kGap;
      rowHeight = std::max(rowHeight, cellH);
    }
    y += rowHeight + 2 * kGap;
  }
  Image sheet(width, y + kMargin);
  sheet.clear(Color(250, 250, 252));
  for (const Title& t : titles) {
    canvas::drawPixelText(sheet, kMargin, t.y, t.text, Color(40, 40, 60), kTitleScale);
  }
  for (const Placed& p : placed) {
    const int w = p.shown.width() + 4, h = p.shown.height() + 4;
    if (p.background.a == 0) {
      checker(sheet, p.x, p.y, w, h);
    } else {
      for (int py = p.y; py < p.y + h; ++py) {
        for (int px = p.x; px < p.x + w; ++px) {
          sheet.blend(px, py, p.background, 1.0f);
        }
      }
    }
    sheet.draw(p.shown, p.x + 2, p.y + 2);
    canvas::drawPixelText(sheet, p.x, p.y + h + kLabelGap, p.entry->name, Color(30, 30, 40));
  }
  return sheet;
}

}  // namespace pictures
