/*
 * Checks what drawing hands to the renderer and what layout computes, without a real graphics
 * device. The clipping tests build stencils, step one frame and read the recorded calls in order.
 * The label tests need no frame: they compare line breaks, sizes and baselines with numbers worked
 * out from simple font metrics. The texture tests ask whether regions are fully clear or fully
 * opaque, both while the pixels are held and after they are dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

using Clipping = CoreTest;
using Kind = RecordingRenderer::Kind;

TEST_F(Clipping, RectangularStencilsClipExactly) {
    Scene* scene = startScene();
    ShapeNode* shape = ShapeNode::create();
    // The corners are fractional on purpose: a clip rounded out to whole units would not match the
    // bounds expected below.
    shape->drawFilledRect(Vec2(0.3f, 0.7f), Vec2(200.1f, 100.9f), Color4f{1, 1, 1, 1});
    ClipNode* byShape = ClipNode::create(shape);
    byShape->setPosition(10, 20);
    byShape->addChild(makeSprite(4, 4));
    scene->addChild(byShape);

    ColorLayer* layer = ColorLayer::create(Color4{0, 0, 0, 255}, 50, 60);
    layer->setPosition(5, 5);
    ClipNode* byLayer = ClipNode::create(layer);
    byLayer->setInverted(true);
    byLayer->setPosition(300, 0);
    byLayer->addChild(makeSprite(4, 4));
    scene->addChild(byLayer);

    driver().run(1);
    std::vector<Kind> kinds;
    for (const auto& c : renderer_.calls) kinds.push_back(c.kind);
    // Each clip must be closed after its own content and before the next opens; an inverted
    // stencil changes only the kind of the opening call.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::ClipRect, Kind::Textured, Kind::PopClip, Kind::InvertedClipRect,
                                        Kind::Textured, Kind::PopClip}));
    // The stencil's own corners moved into the world, with no widening.
    const float x0 = 10.f + 0.3f, y0 = 20.f + 0.7f, x1 = 10.f + 200.1f, y1 = 20.f + 100.9f;
    // The expected size is computed in float, by moving both corners and then subtracting. Taking
    // 200.1 - 0.3 directly could round differently and fail the exact comparison.
    EXPECT_EQ(renderer_.calls[0].bounds, Rect(x0, y0, x1 - x0, y1 - y0));
    EXPECT_EQ(renderer_.calls[1].clipDepth, 1);
    EXPECT_EQ(renderer_.calls[3].bounds, Rect(305, 5, 50, 60));
}

TEST_F(Clipping, OtherStencilsPassTheirTriangles) {
    Scene* scene = startScene();
    ShapeNode* triangle = ShapeNode::create();
    triangle->drawFilledPolygon({Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)}, Color4f{1, 1, 1, 1});
    ClipNode* clip = ClipNode::create(triangle);
    clip->addChild(makeSprite(4, 4));
    scene->addChild(clip);
    ShapeNode* square = ShapeNode::create();
    square->drawFilledRect(Vec2(0, 0), Vec2(10, 10), Color4f{1, 1, 1, 1});
    square->setRotation(30);  // no longer axis-aligned
    ClipNode* turned = ClipNode::create(square);
    // This clip node has no content but still opens and closes its clip. Calls 0 to 2 are the
    // first node's clip, sprite and pop, so the turned square's clip is call 3 of five.
    scene->addChild(turned);
    driver().run(1);
    ASSERT_EQ(renderer_.calls.size(), 5u);
    EXPECT_EQ(renderer_.calls[0].kind, Kind::ClipTriangles);
    EXPECT_EQ(renderer_.calls[0].vertices.size(), 3u);
    EXPECT_EQ(renderer_.calls[3].kind, Kind::ClipTriangles);
    // A turned rectangle is no longer a plain clip rectangle and goes over as two triangles, six
    // vertices.
    EXPECT_EQ(renderer_.calls[3].vertices.size(), 6u);
}

TEST_F(Clipping, StencilRunsWithItsClipNode) {
    Scene* scene = startScene();
    Node* stencil = ColorLayer::create(Color4{0, 0, 0, 255}, 10, 10);
    ClipNode* clip = ClipNode::create(stencil);
    scene->addChild(clip);
    // No frame is stepped in this test, so entering and leaving must reach the stencil within
    // addChild and removeFromParent themselves.
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

using Labels = CoreTest;

TEST_F(Labels, WrapsAtSpacesWithinTheWidthLimit) {
    // Default metrics: 0.5 * size per code point, lines 1.25 * size apart.
    TextLabel* label = TextLabel::create("tap to jump over it", "fonts/hud.ttf", 20);
    EXPECT_EQ(label->lines().size(), 1u);
    EXPECT_EQ(label->contentSize(), Size(190, 25));
    label->setWidthLimit(80);  // 8 code points a line
    std::vector<std::string> texts;
    for (const TextLine& l : label->lines()) texts.push_back(l.text);
    // "tap to jump" would need 11 places and "jump over" 9, both more than 8. The space at a break
    // belongs to neither line.
    EXPECT_EQ(texts, (std::vector<std::string>{"tap to", "jump", "over it"}));
    // With a limit set, the width is the limit itself, although the longest line, "over it", needs
    // only 70.
    EXPECT_EQ(label->contentSize(), Size(80, 75));
    label->setText("unbreakable");  // longer than a line: split between letters
    texts.clear();
    for (const TextLine& l : label->lines()) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"unbreaka", "ble"}));
}

TEST_F(Labels, AlignmentOutlineAndNewlines) {
    TextLabel* label = TextLabel::create("ab\nabcd", "f.ttf", 10);
    label->setAlignment(HAlign::Right);
    label->enableOutline(Color4{0, 0, 0, 255}, 2);
    // At size 10 the longer line is 4 * 5 = 20 wide and two lines are 2 * 12.5 = 25 high. The
    // outline adds 2 on each side.
    EXPECT_EQ(label->contentSize(), Size(20 + 4, 25 + 4));
    ASSERT_EQ(label->lines().size(), 2u);
    // Baselines are measured from the bottom: from the top at 29, go down 2 for the outline and 10
    // for the font size, which gives 17. "ab" is 10 narrower than "abcd", so right alignment moves
    // it by 10.
    EXPECT_EQ(label->lines()[0].baseline, Vec2(2 + 10, 29 - 2 - 10));
    EXPECT_EQ(label->lines()[1].baseline, Vec2(2, 29 - 2 - 10 - 12.5f));
}

// Gives one unit of width per byte whatever the font size, so its results cannot be mistaken for
// the default metrics: "hello" at size 30 is 5 x 30 here and would be 75 x 37.5 by default.
class FixedWidthFont : public FontMetrics {
public:
    FontLineMetrics lineMetrics(const std::string&, float size) override { return {size, 0, size}; }
    float textWidth(const std::string&, float, const std::string& utf8) override {
        return static_cast<float>(utf8.size());
    }
};

TEST_F(Labels, MetricsComeFromTheInstalledHook) {
    FixedWidthFont font;
    installFontMetrics(&font);
    TextLabel* label = TextLabel::create("hello", "f.ttf", 30);
    // Taken out before `font` goes out of scope, since the hook is a plain pointer to it. The size
    // is read only afterwards, so it must come from the measuring done while the hook was in
    // place.
    installFontMetrics(nullptr);
    EXPECT_EQ(label->contentSize(), Size(5, 30));
}

// 4 x 2 texels: column 0 clear, column 1 half covered, columns 2 and 3 opaque.
Texture* fourColumns() {
    // Starts all white and opaque, then changes only alpha, the fourth byte of a texel. For column
    // 1 in row 1 that is byte (1 * 4 + 1) * 4 + 3 = 23.
    std::vector<uint8_t> rgba(4 * 2 * 4, 255);
    for (int y = 0; y < 2; ++y) {
        rgba[static_cast<std::size_t>((y * 4 + 0) * 4 + 3)] = 0;
        rgba[static_cast<std::size_t>((y * 4 + 1) * 4 + 3)] = 128;
    }
    return Texture::create(4, 2, std::move(rgba), "columns");
}

using TextureCover = CoreTest;

// Clear and opaque are not opposites: a region with half-covered texels, or with clear and covered
// ones mixed, is neither. An empty region, or one outside the picture, counts as opaque but not as
// clear.
TEST_F(TextureCover, ClearAndOpaqueRegionsBeforeAndAfterThePixelsGo) {
    struct Case {
        Rect texels;
        bool clear, opaque;
    };
    const Case cases[] = {
        {Rect(0, 0, 1, 2), true, false},
        {Rect(0, 0, 2, 2), false, false},
        {Rect(1, 0, 1, 1), false, false},
        {Rect(2, 0, 2, 2), false, true},
        {Rect(0.5f, 0, 0.2f, 1), true, false},  // a part of a texel is the whole texel
        {Rect(4, 0, 2, 2), false, true},         // outside: nothing to blend
        {Rect(0, 0, 0, 2), false, true},
    };
    Texture* texture = fourColumns();
    // The second pass asks the same texture the same questions, so the answers must not change
    // when its pixels go.
    for (bool dropped : {false, true}) {
        if (dropped) texture->dropPixels();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(dropped ? "dropped, " : "kept, ") + std::to_string(c.texels.origin.x) + "," +
                         std::to_string(c.texels.size.width));
            EXPECT_EQ(texture->isClearRegion(c.texels), c.clear);
            EXPECT_EQ(texture->isOpaqueRegion(c.texels), c.opaque);
        }
    }
    Texture* opaque = Texture::create(2, 2, std::vector<uint8_t>(16, 255), "opaque");
    EXPECT_FALSE(opaque->isClearRegion(Rect(0, 0, 2, 2)));
}

// Texels are packed eight to a byte once the pixels go: every texel of a
// picture whose size is no multiple of eight answers as the same picture
// with its pixels kept (answers are remembered, so two pictures).
TEST_F(TextureCover, EveryTexelAnswersAsWithItsPixelsOnceTheyGo) {
    constexpr int kWidth = 13, kHeight = 3;
    const uint8_t alphas[] = {0, 255, 128, 1, 254, 255, 0, 0, 255, 127};
    std::vector<uint8_t> rgba(kWidth * kHeight * 4, 255);
    // Stepping by 7 through ten values visits all of them in each run of ten texels, in the order
    // 0, 0, 254, 255, 255, 255, 128, 127, 0, 1. The values 1 and 254 sit right beside the two
    // limits, where a sloppy threshold would show.
    for (int i = 0; i < kWidth * kHeight; ++i) rgba[static_cast<std::size_t>(i * 4 + 3)] = alphas[(i * 7) % 10];
    Texture* kept = Texture::create(kWidth, kHeight, rgba, "kept");
    Texture* dropped = Texture::create(kWidth, kHeight, rgba, "dropped");
    dropped->dropPixels();
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // The integer division picks the row and the remainder the column: texel 14 is column 1 of
        // row 1.
        const Rect texel(static_cast<float>(i % kWidth), static_cast<float>(i / kWidth), 1, 1);
        SCOPED_TRACE("texel " + std::to_string(i));
        EXPECT_EQ(dropped->isClearRegion(texel), kept->isClearRegion(texel));
        EXPECT_EQ(dropped->isOpaqueRegion(texel), kept->isOpaqueRegion(texel));
    }
}

}  // namespace
}  // namespace engine_test
