/*
 * Draws with the canvas library into small in-memory images and reads the pixels back to check
 * filling, stroking, clipping, blending and gradients, then does the same for PNG files and packed
 * sprite sheets. A Canvas paints straight into the Image it wraps, so the tests inspect that same
 * Image afterwards. Total alpha stands in for area where a shape has soft edges, while holes,
 * clips and seams are probed at chosen pixels. The packing tests find frames by name, because the
 * packer may reorder them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "canvas/canvas.h"
#include "canvas/png_io.h"
#include "canvas/sheet.h"

using canvas::BlendMode;
using canvas::Canvas;
using canvas::Color;
using canvas::FillRule;
using canvas::Image;
using canvas::Path;
using canvas::Point;

namespace {

// Sum of alpha over the picture, in pixels of full coverage.
double coveredArea(const Image& img) {
  // A partly covered edge pixel adds only its fraction, about 0.5 for alpha 128, so with an opaque
  // colour the sum approximates the true geometric area.
  double sum = 0.0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      sum += img.at(x, y).a / 255.0;
    }
  }
  return sum;
}

}  // namespace

TEST(CanvasFill, CoverageMatchesAreaOfShapes) {
  struct Case {
    const char* name;
    Path path;
    double area;
  };
  const double pi = 3.14159265358979;
  // Shifting the 20 by 10 rectangle off the pixel grid must leave its area at 200, as the partly
  // covered edge pixels add up to the same total. The triangle has legs of 60 - 2 = 58, which
  // gives 1682.
  Case cases[] = {
      {"pixel-aligned rect", Path().addRect(4, 4, 20, 10), 200.0},
      {"rect on half pixels", Path().addRect(4.5f, 4.25f, 20, 10), 200.0},
      {"circle", Path().addCircle({32, 32}, 20), pi * 400.0},
      {"triangle", Path().addPolygon({{2, 2}, {60, 2}, {2, 60}}), 58.0 * 58.0 / 2.0},
  };
  for (const Case& c : cases) {
    Image img(64, 64);
    Canvas(img).fill(c.path, Color(255, 0, 0));
    // The tolerance is relative, 1% of the area: 2 pixels for the rectangles and about 12.6 for
    // the circle.
    EXPECT_NEAR(coveredArea(img), c.area, c.area * 0.01) << c.name;
  }
}

TEST(CanvasFill, EvenOddRingHasAHoleAndNonZeroRingDoesNot) {
  Path ring;
  // Both circles are added the same way, so the centre is enclosed twice: an even count, which
  // EvenOdd leaves empty, and a winding that NonZero fills.
  ring.addCircle({32, 32}, 24).addCircle({32, 32}, 12);
  Image evenOdd(64, 64), nonZero(64, 64);
  Canvas(evenOdd).fill(ring, Color(0, 0, 0), FillRule::EvenOdd);
  Canvas(nonZero).fill(ring, Color(0, 0, 0), FillRule::NonZero);
  EXPECT_EQ(evenOdd.at(32, 32).a, 0);
  // Row 14 lies about 18 above the centre, between the radii 12 and 24, so it is in the band
  // itself.
  EXPECT_EQ(evenOdd.at(32, 14).a, 255);
  EXPECT_EQ(nonZero.at(32, 32).a, 255);
}

TEST(CanvasFill, ShapesOutsideThePictureAreClipped) {
  Image img(16, 16);
  // The rectangle runs from -100 to 8 across and from -100 to 200 down, so only columns 0 to 7 of
  // all 16 rows remain: 128 pixels.
  Canvas(img).fill(Path().addRect(-100, -100, 108, 300), Color(0, 0, 255));
  EXPECT_NEAR(coveredArea(img), 8.0 * 16.0, 0.5);
  EXPECT_EQ(img.at(7, 15).a, 255);
  EXPECT_EQ(img.at(8, 0).a, 0);
}

TEST(CanvasStroke, SelfCrossingStrokeLeavesNoGapWhereItOverlaps) {
  // A figure-of-eight: its segments wind both ways, which must not cancel.
  Path eight;
  eight.moveTo(8, 8).lineTo(56, 56).lineTo(56, 8).lineTo(8, 56).close();
  Image img(64, 64);
  Canvas(img).stroke(eight, 6, Color(0, 0, 0));
  // The diagonals cross at (32, 32). Column 56 is the middle of the right-hand vertical segment,
  // and (32, 10) lies in the open gap between the upper arms.
  EXPECT_EQ(img.at(32, 32).a, 255);
  EXPECT_EQ(img.at(56, 32).a, 255);
  EXPECT_EQ(img.at(32, 10).a, 0);
}

TEST(CanvasStroke, WidthScalesWithTheTransform) {
  Image thin(64, 64), thick(64, 64);
  // Butt caps add no length beyond the end points, which keeps the expected area at exactly 48 x
  // 4.
  Canvas(thin).line({8, 32}, {56, 32}, 4, Color(0, 0, 0), canvas::LineCap::Butt);
  Canvas scaled(thick);
  // The order matters: x = -12 is first doubled and then moved by 32, landing on 8, and 12 lands
  // on 56. With the width doubled from 2 to 4 this is the same stroke as the unscaled one.
  scaled.translate(32, 32);
  scaled.scale(2, 2);
  scaled.line({-12, 0}, {12, 0}, 2, Color(0, 0, 0), canvas::LineCap::Butt);
  EXPECT_NEAR(coveredArea(thin), 48.0 * 4.0, 2.0);
  EXPECT_NEAR(coveredArea(thick), 48.0 * 4.0, 2.0);
}

TEST(CanvasClip, DrawingStaysInsideTheClip) {
  Image img(32, 32);
  Canvas c(img);
  // The clip admits columns 0 to 15, so column 16 is the first one that has to stay empty.
  c.clipTo(Path().addRect(0, 0, 16, 32));
  c.fillRect(0, 0, 32, 32, Color(0, 255, 0));
  EXPECT_EQ(img.at(15, 5).a, 255);
  EXPECT_EQ(img.at(16, 5).a, 0);
  c.clearClip();
  c.fillRect(16, 0, 16, 32, Color(0, 255, 0));
  EXPECT_EQ(img.at(20, 5).a, 255);
}

TEST(CanvasBlend, AtopKeepsAlphaAndEraseRemovesIt) {
  Image img(8, 8);
  img.set(1, 1, Color(0, 0, 0, 128));
  // Atop recolours only what is already there: the half-transparent pixel turns white but keeps
  // alpha 128, and the untouched pixel at (2, 2) stays fully transparent.
  img.blend(1, 1, Color(255, 255, 255), 1.0f, BlendMode::Atop);
  img.blend(2, 2, Color(255, 255, 255), 1.0f, BlendMode::Atop);
  EXPECT_EQ(img.at(1, 1), Color(255, 255, 255, 128));
  EXPECT_EQ(img.at(2, 2).a, 0);
  // Erasing at half strength scales the alpha, 128 to 64.
  img.blend(1, 1, Color(0, 0, 0), 0.5f, BlendMode::Erase);
  EXPECT_EQ(img.at(1, 1).a, 64);
}

TEST(CanvasPaint, GradientsRunBetweenTheirColours) {
  Image img(100, 10);
  Canvas(img).fillRect(0, 0, 100, 10, canvas::Paint::linear({0, 0}, {100, 0}, Color(0, 0, 0), Color(200, 0, 0)));
  // The ramp rises by 2 per pixel, and the margins accept sampling at a pixel's left edge (0, 100,
  // 198) as well as at its centre (1, 101, 199).
  EXPECT_LE(img.at(0, 5).r, 2);
  EXPECT_NEAR(img.at(50, 5).r, 100, 2);
  EXPECT_GE(img.at(99, 5).r, 198);
}

TEST(ImageOps, FlipCropAndBounds) {
  Image img(4, 3);
  img.set(0, 0, Color(1, 2, 3));
  EXPECT_EQ(img.flippedHorizontally().at(3, 0), Color(1, 2, 3));
  EXPECT_EQ(img.flippedVertically().at(0, 2), Color(1, 2, 3));
  // Opaque pixels at (0, 0) and (2, 1) span columns 0 to 2 and rows 0 to 1, hence bounds of 3 by
  // 2.
  img.set(2, 1, Color(9, 9, 9));
  const canvas::IntRect b = img.opaqueBounds();
  EXPECT_EQ(b.x, 0);
  EXPECT_EQ(b.width, 3);
  EXPECT_EQ(b.height, 2);
  // A crop reaching past the edge is cut to the picture: from column 2 of 4 only 2 columns are
  // left.
  EXPECT_EQ(img.cropped({2, 1, 10, 10}).width(), 2);
  EXPECT_TRUE(Image(5, 5).opaqueBounds().empty());
}

TEST(PngFiles, RoundTripKeepsEveryPixelAndBytesAreStable) {
  Image img(37, 21);
  Canvas c(img);
  // The gradient fades to alpha 100, so the round trip also covers partly transparent pixels, not
  // just opaque and empty ones.
  c.fillCircle({18, 10}, 9, canvas::Paint::radial({18, 10}, 9, Color(255, 240, 10), Color(200, 40, 0, 100)));
  const std::string path = ::testing::TempDir() + "canvas_round_trip.png";
  ASSERT_TRUE(canvas::writePng(img, path));
  Image back;
  std::string error;
  ASSERT_TRUE(canvas::readPng(path, back, &error)) << error;
  ASSERT_EQ(back.width(), 37);
  ASSERT_EQ(back.height(), 21);
  EXPECT_EQ(back.bytes(), img.bytes());
  std::string first, second;
  // Encoding the original and the picture read back must give identical bytes, so the output
  // depends on the pixels alone.
  ASSERT_TRUE(canvas::encodePng(img, first));
  ASSERT_TRUE(canvas::encodePng(back, second));
  EXPECT_EQ(first, second);
  std::remove(path.c_str());
}

TEST(PngFiles, ReadingSomethingElseFailsWithTheFileName) {
  const std::string path = ::testing::TempDir() + "canvas_not_png.png";
  ASSERT_TRUE(canvas::writeTextFile(path, "plain text, not a picture"));
  Image img;
  std::string error;
  EXPECT_FALSE(canvas::readPng(path, img, &error));
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_FALSE(canvas::readPng(path + ".missing", img, &error));
  std::remove(path.c_str());
}

TEST(SheetPacking, FramesDoNotOverlapAndKeepTheirPixels) {
  std::vector<canvas::SheetFrame> frames;
  for (int i = 0; i < 12; ++i) {
    // Widths run from 10 to 87 and heights vary out of step with them. Each frame gets its own red
    // value, i * 20, which later identifies it in the sheet.
    Image img(10 + i * 7, 5 + (i * 13) % 30);
    img.clear(Color(static_cast<std::uint8_t>(i * 20), 0, 0));
    frames.push_back({"f" + std::to_string(i) + ".png", img});
  }
  canvas::PackedSheet sheet;
  ASSERT_TRUE(canvas::packSheet(frames, 128, 2, sheet));
  ASSERT_EQ(sheet.frames.size(), frames.size());
  EXPECT_LE(sheet.picture.width(), 128);
  for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
    const canvas::IntRect a = sheet.frames[i].rect;
    EXPECT_LE(a.x + a.width, sheet.picture.width());
    EXPECT_LE(a.y + a.height, sheet.picture.height());
    for (std::size_t j = i + 1; j < sheet.frames.size(); ++j) {
      const canvas::IntRect b = sheet.frames[j].rect;
      // Rectangles that merely share an edge count as apart, hence <= and not <.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << sheet.frames[i].name << " overlaps " << sheet.frames[j].name;
    }
  }
  for (const canvas::PlacedFrame& f : sheet.frames) {
    // The index comes from the name: "f3.png" loses its first letter and stoi stops at the dot,
    // giving 3.
    const int i = std::stoi(f.name.substr(1));
    EXPECT_EQ(sheet.picture.at(f.rect.x, f.rect.y).r, i * 20) << f.name;
  }
  const std::string plist = canvas::sheetPlistText(sheet, "sheet.pvr.ccz");
  EXPECT_NE(plist.find("<key>f3.png</key>"), std::string::npos);
  EXPECT_NE(plist.find("<string>sheet.pvr.ccz</string>"), std::string::npos);
}

// Linear filtering samples up to half a pixel beyond a frame's edge: the
// padding repeats the edge, so two copies of a picture side by side show no
// clear seam, and a neighbour's padding never reaches into a frame.
TEST(SheetPacking, PaddingRepeatsTheFramesEdges) {
  Image sky(6, 4);
  for (int y = 0; y < 4; ++y) {
    // Every pixel has a different red and green pair, so a padding pixel copied from the wrong
    // place shows up.
    for (int x = 0; x < 6; ++x) sky.set(x, y, Color(static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y), 9));
  }
  Image other(3, 4);
  other.clear(Color(1, 2, 3));
  canvas::PackedSheet sheet;
  ASSERT_TRUE(canvas::packSheet({{"sky.png", sky}, {"other.png", other}}, 64, 2, sheet));
  const canvas::IntRect at = sheet.frames[1].name == "sky.png" ? sheet.frames[1].rect : sheet.frames[0].rect;
  for (int y = at.y - 2; y < at.y + at.height + 2; ++y) {
    for (int x = at.x - 2; x < at.x + at.width + 2; ++x) {
      if (x < 0 || y < 0) continue;
      // Clamping finds the nearest pixel of the frame: two columns left of it maps to column 0,
      // and two past its last column maps to column 5.
      const int sx = std::clamp(x - at.x, 0, at.width - 1), sy = std::clamp(y - at.y, 0, at.height - 1);
      const Color got = sheet.picture.at(x, y), want = sky.at(sx, sy);
      EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
          << "sheet pixel " << x << "," << y;
    }
  }
  const canvas::IntRect o = sheet.frames[0].name == "other.png" ? sheet.frames[0].rect : sheet.frames[1].rect;
  for (int y = o.y; y < o.y + o.height; ++y) {
    // Blue is 3 in this frame and 9 in the sky, so any padding spilling over from the neighbour
    // would be noticed.
    for (int x = o.x; x < o.x + o.width; ++x) EXPECT_EQ(sheet.picture.at(x, y).b, 3) << "other.png " << x << "," << y;
  }
}

TEST(SheetPacking, RejectsDuplicateNamesAndOversizedFrames) {
  std::string error;
  canvas::PackedSheet sheet;
  // Both pictures are small enough for the sheet, so the repeated name is the only reason to
  // refuse them.
  EXPECT_FALSE(canvas::packSheet({{"a.png", Image(4, 4)}, {"a.png", Image(4, 4)}}, 64, 1, sheet, &error));
  EXPECT_NE(error.find("a.png"), std::string::npos);
  EXPECT_FALSE(canvas::packSheet({{"wide.png", Image(100, 4)}}, 64, 1, sheet, &error));
  EXPECT_NE(error.find("wide.png"), std::string::npos);
}
