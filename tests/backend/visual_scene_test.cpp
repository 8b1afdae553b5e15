// The visual check scene rendered headless to a PNG (runPlatform with a
// screenshot), its pixels read back: orientation, mirroring, opacity, the
// rotated tinted sprite, exact clip edges and the label's outline.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/visual_scene.h"
#include "engine/application.h"
#include "engine/platform.h"
#include "engine/resources/file_access.h"
#include "engine/resources/rgba_image.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/text_label.h"

namespace engine {
namespace {

// Keeps the built parts so that the suite can ask the label for its final place once the run is
// over.
class VisualApp : public Application {
public:
    bool onLaunched() override {
        SceneDirector& director = *SceneDirector::instance();
        // The design matches the picture size that SetUp demands, which lets the tests use design
        // points as pixel positions.
        director.setDesignResolution(Size(visual::kWidth, visual::kHeight), ResolutionPolicy::NoBorder);
        parts = visual::build();
        director.runScene(parts.scene);
        return true;
    }
    visual::Parts parts;
};

struct Pixel {
    int r, g, b;
};

// Owns the decoded image and reads it either by pixel, counted from the top, or by design point,
// counted from the bottom.
class Picture {
public:
    explicit Picture(RgbaImage image) : image_(std::move(image)) {}
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    /// At pixel column x, row y (from the top).
    Pixel at(int x, int y) const {
        // Nothing checks the range here, so callers must keep x below width() and y below
        // height(), neither negative.
        const uint8_t* p = &image_.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                                           static_cast<std::size_t>(x)) * 4];
        return Pixel{p[0], p[1], p[2]};
    }
    /// At a design point (one point = one pixel, y up).
    Pixel atPoint(float x, float y) const { return at(static_cast<int>(x), static_cast<int>(visual::kHeight - y)); }

private:
    RgbaImage image_;
};

::testing::AssertionResult near(const Pixel& p, int r, int g, int b, int tolerance = 3) {
    // Each channel is judged by itself, which leaves room for rounding in blending: with the
    // default tolerance a difference of 3 passes and 4 fails.
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << "), wanted (" << r
                                         << ", " << g << ", " << b << ")";
}

::testing::AssertionResult isBackground(const Pixel& p) {
    return near(p, visual::kBackground.r, visual::kBackground.g, visual::kBackground.b);
}

// The green limits lie far apart, below 110 here and above 225 for white, so no pixel counts as
// both, and blends between the two can count as neither.
bool isMagenta(const Pixel& p) { return p.r > 150 && p.g < 110 && p.b > 150; }
bool isWhite(const Pixel& p) { return p.r > 225 && p.g > 225 && p.b > 225; }

// Renders the scene once for the whole suite and lets each test look at the same picture. The
// results are static because gtest makes a new fixture object for every test.
class VisualSceneTest : public ::testing::Test {
protected:
    // Failures are only stored here, as an exit code or a null picture; SetUp turns them into test
    // failures.
    static void SetUpTestSuite() {
        SceneDirector::instance()->reset();
        shot_ = new std::string(::testing::TempDir() + "quarn_visual_scene.png");
        PlatformOptions options;
        options.headless = true;
        options.screenshotPath = *shot_;
        options.screenshotFrame = 2;
        app_ = new VisualApp;
        exitCode_ = runPlatform(*app_, options);
        std::vector<uint8_t> bytes;
        std::string error;
        RgbaImage image;
        // Decoding is tried only if the file could be read. If either step fails, picture_ stays
        // null.
        if (FileAccess::instance().readBytes(*shot_, bytes, error) && decodePng(bytes, *shot_, image, error)) {
            picture_ = new Picture(std::move(image));
        }
        // Where the label ended up, in pixels.
        if (app_->parts.label) {
            const TextLabel& label = *app_->parts.label;
            // The label's own rectangle, from its origin to its content size, carried through the
            // node's transforms into design points with y up.
            const Rect box = label.nodeToWorldTransform().apply(Rect(Vec2(), label.contentSize()));
            // The upper edge in points, maxY, becomes the top row in pixels. The label is centred
            // at y = 150, so the flipped box is centred on row 490.
            labelBox_ = Rect(box.minX(), visual::kHeight - box.maxY(), box.size.width, box.size.height);
        }
    }
    static void TearDownTestSuite() {
        // The director is reset while the app it ran still exists.
        SceneDirector::instance()->reset();
        delete picture_;
        delete app_;
        delete shot_;
        picture_ = nullptr;
    }
    // A fatal failure here makes gtest skip the test body, so the tests may use picture() without
    // a null check and rely on fixed pixel positions.
    void SetUp() override {
        ASSERT_EQ(exitCode_, 0);
        ASSERT_NE(picture_, nullptr) << "no picture in " << *shot_;
        ASSERT_EQ(picture_->width(), 1136);
        ASSERT_EQ(picture_->height(), 640);
    }
    const Picture& picture() const { return *picture_; }

    static std::string* shot_;
    static VisualApp* app_;
    static int exitCode_;
    static Picture* picture_;
    static Rect labelBox_;  // pixels, origin top-left
};

std::string* VisualSceneTest::shot_ = nullptr;
VisualApp* VisualSceneTest::app_ = nullptr;
// Not a success code, so SetUp fails unless a run has stored 0.
int VisualSceneTest::exitCode_ = -1;
Picture* VisualSceneTest::picture_ = nullptr;
Rect VisualSceneTest::labelBox_;

TEST_F(VisualSceneTest, SpritesKeepOrientationMirrorAndOpacity) {
    using namespace visual;
    // Ten points from the centre is the middle of a 20-point half, well away from the edges that
    // the column table checks.
    EXPECT_TRUE(near(picture().atPoint(kPlainAt.x - 10, kPlainAt.y), 255, 0, 0)) << "plain, left half";
    EXPECT_TRUE(near(picture().atPoint(kPlainAt.x + 10, kPlainAt.y), 0, 0, 255)) << "plain, right half";
    EXPECT_TRUE(near(picture().atPoint(kMirroredAt.x - 10, kMirroredAt.y), 0, 0, 255)) << "mirrored, left half";
    EXPECT_TRUE(near(picture().atPoint(kMirroredAt.x + 10, kMirroredAt.y), 255, 0, 0)) << "mirrored, right half";
    // White at 128/255 over the background.
    const auto over = [](int bg) { return bg + (255 - bg) * 128 / 255; };
    // With integer division, a background channel of 20 gives 20 + 235 * 128 / 255 = 137 and one
    // of 60 gives 157, so the wanted colour is (137, 137, 157).
    EXPECT_TRUE(near(picture().atPoint(kHalfOpaqueAt.x, kHalfOpaqueAt.y), over(kBackground.r), over(kBackground.g),
                     over(kBackground.b)));
    // The sprite is 20 high and ends 10 above its centre, so 15 above is clear of it.
    EXPECT_TRUE(isBackground(picture().atPoint(kPlainAt.x, kPlainAt.y + 15))) << "above the plain sprite";

    // Every texel lands on its own pixel: exact edges and halves.
    const int row = static_cast<int>(kHeight - kPlainAt.y);
    struct Column {
        float x;
        int r, g, b;  // -1: background
        const char* what;
    };
    // A sprite 40 wide centred on 100 fills columns 80 to 119 and changes colour at 100. The
    // mirrored one fills 180 to 219 with the colours swapped.
    const Column columns[] = {
        {kPlainAt.x - 21, -1, 0, 0, "left of the plain sprite"},
        {kPlainAt.x - 20, 255, 0, 0, "its first column"},
        {kPlainAt.x - 1, 255, 0, 0, "last red column"},
        {kPlainAt.x, 0, 0, 255, "first blue column"},
        {kPlainAt.x + 19, 0, 0, 255, "its last column"},
        {kPlainAt.x + 20, -1, 0, 0, "right of it"},
        {kMirroredAt.x - 20, 0, 0, 255, "mirrored: first column"},
        {kMirroredAt.x - 1, 0, 0, 255, "mirrored: last blue column"},
        {kMirroredAt.x, 255, 0, 0, "mirrored: first red column"},
        {kMirroredAt.x + 19, 255, 0, 0, "mirrored: last column"},
        {kMirroredAt.x + 20, -1, 0, 0, "right of the mirrored sprite"},
    };
    for (const Column& c : columns) {
        const Pixel p = picture().at(static_cast<int>(c.x), row);
        // A negative red marks a background column; its green and blue entries are not used.
        if (c.r < 0) {
            EXPECT_TRUE(isBackground(p)) << c.what;
        } else {
            EXPECT_TRUE(near(p, c.r, c.g, c.b)) << c.what;
        }
    }
}

TEST_F(VisualSceneTest, RotatedSpriteIsTintedAndTurnedClockwise) {
    using namespace visual;
    const Vec2 c = kRotatedAt;
    // The turned bar reaches 60 from its centre along its axis and 20 across. Offset (35, -35)
    // lies about 49.5 along the axis, so inside; (35, 35) lies 49.5 across it and (50, 0) about 35
    // across, so both are outside.
    struct Probe {
        Vec2 offset;
        bool inside;
        const char* what;
    };
    // Turned clockwise on screen: the right end goes down (y decreases).
    const Probe probes[] = {
        {{0, 0}, true, "centre"},
        {{35, -35}, true, "along the turned axis, right end"},
        {{-35, 35}, true, "along the turned axis, left end"},
        {{35, 35}, false, "across the axis: turned the other way"},
        {{50, 0}, false, "where the unturned sprite would be"},
        {{-50, 0}, false, "where the unturned sprite would be, left"},
    };
    for (const Probe& p : probes) {
        const Pixel px = picture().atPoint(c.x + p.offset.x, c.y + p.offset.y);
        if (p.inside) {
            EXPECT_TRUE(near(px, kRotatedTint.r, kRotatedTint.g, kRotatedTint.b)) << p.what;
        } else {
            EXPECT_TRUE(isBackground(px)) << p.what;
        }
    }
}

TEST_F(VisualSceneTest, ClipRectangleCutsExactlyAtItsEdges) {
    using namespace visual;
    // The right and bottom values are one past the last pixel inside: the clip covers columns 600
    // to 699.
    const int left = static_cast<int>(kClip.minX()), right = static_cast<int>(kClip.maxX());
    // Flipping y swaps the edges, so maxY gives the top: rows run from 640 - 500 = 140 to 239.
    const int top = static_cast<int>(kHeight - kClip.maxY()), bottom = static_cast<int>(kHeight - kClip.minY());
    const int midRow = (top + bottom) / 2, midColumn = (left + right) / 2;
    const Color4 g = kClippedColor;
    // The four edges are probed in pairs of neighbouring pixels, one inside and one outside, so a
    // shift of a single pixel fails.
    EXPECT_TRUE(near(picture().at(left, midRow), g.r, g.g, g.b)) << "first column inside";
    EXPECT_TRUE(isBackground(picture().at(left - 1, midRow))) << "last column outside, left";
    EXPECT_TRUE(near(picture().at(right - 1, midRow), g.r, g.g, g.b)) << "last column inside";
    EXPECT_TRUE(isBackground(picture().at(right, midRow))) << "first column outside, right";
    EXPECT_TRUE(near(picture().at(midColumn, top), g.r, g.g, g.b)) << "first row inside";
    EXPECT_TRUE(isBackground(picture().at(midColumn, top - 1))) << "row above";
    EXPECT_TRUE(near(picture().at(midColumn, bottom - 1), g.r, g.g, g.b)) << "last row inside";
    EXPECT_TRUE(isBackground(picture().at(midColumn, bottom))) << "row below";
    // The layer reaches far beyond the clip; none of it shows there.
    EXPECT_TRUE(isBackground(picture().atPoint(kClippedLayer.minX() + 10, kClippedLayer.minY() + 10)));
}

TEST_F(VisualSceneTest, InvertedClipDrawsAroundTheHole) {
    using namespace visual;
    const int left = static_cast<int>(kHole.minX()), right = static_cast<int>(kHole.maxX());
    // The hole covers columns 850 to 949 and rows 340 to 439.
    const int top = static_cast<int>(kHeight - kHole.maxY()), bottom = static_cast<int>(kHeight - kHole.minY());
    const int midRow = (top + bottom) / 2, midColumn = (left + right) / 2;
    const Color4 y = kHoledColor;
    // Expectations are the reverse of the plain clip: background inside the rectangle, the layer's
    // colour from the first pixel outside it.
    EXPECT_TRUE(isBackground(picture().at(midColumn, midRow))) << "in the hole";
    EXPECT_TRUE(isBackground(picture().at(left, midRow))) << "hole, first column";
    EXPECT_TRUE(near(picture().at(left - 1, midRow), y.r, y.g, y.b)) << "left of the hole";
    EXPECT_TRUE(isBackground(picture().at(right - 1, midRow))) << "hole, last column";
    EXPECT_TRUE(near(picture().at(right, midRow), y.r, y.g, y.b)) << "right of the hole";
    EXPECT_TRUE(near(picture().at(midColumn, top - 1), y.r, y.g, y.b)) << "above the hole";
    EXPECT_TRUE(near(picture().at(midColumn, bottom), y.r, y.g, y.b)) << "below the hole";
    // The layer ends at x = 1060, so 1065 shows that inverting the clip does not paint past the
    // layer itself.
    EXPECT_TRUE(isBackground(picture().atPoint(kHoledLayer.maxX() + 5, kHoledLayer.midY()))) << "beyond the layer";
}

TEST_F(VisualSceneTest, LabelGlyphsAreWhiteInsideAMagentaOutline) {
    const Rect& box = labelBox_;
    // An empty or collapsed box stops the test here, before the scans below run over next to
    // nothing.
    ASSERT_GT(box.size.width, 100.f);
    EXPECT_NEAR(box.midX(), visual::kLabelAt.x, 1.f);
    // The box is already in pixels from the top, so the label's y has to be flipped before
    // comparing.
    EXPECT_NEAR(box.midY(), visual::kHeight - visual::kLabelAt.y, 1.f);
    int white = 0, magenta = 0;
    for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y) {
        for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
            const Pixel p = picture().at(x, y);
            // Each test result adds 0 or 1, so these are pixel counts.
            white += isWhite(p);
            magenta += isMagenta(p);
        }
    }
    EXPECT_GT(white, 500) << "glyph pixels";
    EXPECT_GT(magenta, 500) << "outline pixels";
    // Along the middle row the outline comes first and last: it surrounds the
    // glyphs (anti-aliased edge pixels, neither colour, are passed over).
    const int row = static_cast<int>(box.midY());
    // -1 means nothing found yet: first is set once, while last moves on with every coloured
    // pixel.
    int first = -1, last = -1;
    for (int x = static_cast<int>(box.minX()) - 2; x <= static_cast<int>(box.maxX()) + 2; ++x) {
        const Pixel p = picture().at(x, row);
        if (!isWhite(p) && !isMagenta(p)) continue;
        if (first < 0) first = x;
        last = x;
    }
    // Fatal, because the checks below use first and last as columns and -1 is not one.
    ASSERT_GE(first, 0) << "nothing drawn on the label's middle row";
    EXPECT_TRUE(isMagenta(picture().at(first, row))) << "leftmost drawn pixel at column " << first;
    EXPECT_TRUE(isMagenta(picture().at(last, row))) << "rightmost drawn pixel at column " << last;
    // Nothing of the label spills out of its box.
    for (int x = static_cast<int>(box.minX()) - 6; x < static_cast<int>(box.maxX()) + 6; ++x) {
        // The box's bottom value is one past its last row, so both probed rows lie three rows
        // outside the box, one on each side.
        for (int y : {static_cast<int>(box.minY()) - 3, static_cast<int>(box.maxY()) + 2}) {
            EXPECT_TRUE(isBackground(picture().at(x, y))) << "at " << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace engine
