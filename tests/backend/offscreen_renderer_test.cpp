// The SDL renderer's batching and label cache, drawn offscreen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/visual_scene.h"
#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/draw_cost.h"
#include "engine/headless.h"
#include "engine/offscreen.h"
#include "engine/ref.h"
#include "engine/resources/resource_log.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/shape_node.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "engine/texture.h"

namespace engine {
namespace {

// Draws small scenes offscreen and checks both the pixels and the cost of drawing them. A test
// fills scene_, then drawCalls() or a capture steps the driver's scene and renders it through
// canvas_, whose counters tell how many calls, blended pixels or label renders that took. The
// scene runs in the shared SceneDirector, so the same scene can also be drawn into a
// CountingRenderer for comparison.
class OffscreenRendererTest : public ::testing::Test {
protected:
    // The design resolution equals the driver's size, so one scene unit is one pixel and positions
    // in the tests can be read as pixels.
    OffscreenRendererTest() : driver_(Size(400, 300)) {
        SceneDirector::instance()->setDesignResolution(Size(400, 300), ResolutionPolicy::NoBorder);
        scene_ = Scene::create();
        SceneDirector::instance()->runScene(scene_);
    }

    // The shade fills all four channels, alpha included: 255 gives an opaque picture, 100 or 200 a
    // translucent one.
    Texture* texture(uint8_t shade) {
        return Texture::create(8, 8, std::vector<uint8_t>(8 * 8 * 4, shade), "test");
    }
    void addSprite(Texture* t, float x, float y) {
        scene_->addChild(Sprite::createWithTexture(t, Rect(0, 0, 8, 8)));
        // The sprite just added is the last child, so this places that one.
        scene_->children()[scene_->children().size() - 1]->setPosition(x, y);
    }
    // Advances one step, captures the frame and returns the geometry calls of that capture alone,
    // not a running total: two cases drawn on one canvas expect 1 and then 10.
    uint64_t drawCalls() {
        driver_.run(1);
        RgbaImage image;
        std::string error;
        EXPECT_TRUE(canvas_.capture(image, error)) << error;
        return canvas_.geometryCalls();
    }

    OffscreenCanvas canvas_;  // before the driver: labels lay out with its fonts
    HeadlessDriver driver_;
    Scene* scene_ = nullptr;
};

TEST_F(OffscreenRendererTest, ConsecutiveSpritesOfOneTextureShareOneCall) {
    Texture* a = texture(200);
    // The last sprite sits at 10 + 49 * 7 = 353, inside the 400 wide canvas, so none is dropped
    // for being off screen.
    for (int i = 0; i < 50; ++i) addSprite(a, 10.f + static_cast<float>(i) * 7.f, 100.f);
    EXPECT_EQ(drawCalls(), 1u);
}

// Small pictures share one page; a change between two large ones starts a
// new call.
TEST_F(OffscreenRendererTest, ATextureChangeStartsANewCallUnlessBothShareAPage) {
    // The sprites show the same 8 x 8 corner in both cases; only the size of the textures differs.
    // Ten sprites alternate between a and b, so without a shared page each one starts a call of
    // its own.
    struct Case {
        int width;
        uint64_t calls;
    } cases[] = {{8, 1}, {1100, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        scene_->removeAllChildren();
        const std::size_t bytes = static_cast<std::size_t>(c.width) * 8 * 4;
        Texture* a = Texture::create(c.width, 8, std::vector<uint8_t>(bytes, 200), "a");
        Texture* b = Texture::create(c.width, 8, std::vector<uint8_t>(bytes, 100), "b");
        for (int i = 0; i < 10; ++i) addSprite(i % 2 == 0 ? a : b, 10.f + static_cast<float>(i) * 20.f, 100.f);
        EXPECT_EQ(drawCalls(), c.calls);
    }
}

// The counting renderer the level tests use must count what this renderer
// submits, or its figures say nothing.
TEST_F(OffscreenRendererTest, CountsLikeTheCountingRenderer) {
    struct Case {
        const char* name;
        uint64_t calls;
        // Blended area as a multiple of the whole canvas.
        double blendedScreens;
        bool clearSkipped;
    };
    // Held across the cases: each case's sprites go with the scene's children.
    const RefPtr<Texture> opaque(texture(255));
    const RefPtr<Texture> translucent(texture(100));
    const RefPtr<Texture> wall(Texture::create(200, 300, std::vector<uint8_t>(200 * 300 * 4, 255), "half screen"));
    // Fills the scene for the case of that name. The names here must match those in the table
    // below, since an unmatched one leaves the scene empty.
    auto build = [&](const std::string& name) {
        scene_->removeAllChildren();
        if (name == "two halves hide the clear") {
            scene_->addChild(Sprite::createWithTexture(wall.get(), Rect(0, 0, 200, 300)));
            scene_->addChild(Sprite::createWithTexture(wall.get(), Rect(0, 0, 200, 300)));
            // With a zero anchor the position is the picture's corner, so the two 200 wide walls
            // cover 0 to 200 and 200 to 400 and leave no gap for the clear to show through.
            scene_->children()[0]->setAnchor(Vec2());
            scene_->children()[1]->setAnchor(Vec2());
            scene_->children()[1]->setPosition(200.f, 0.f);
        } else if (name == "one half does not") {
            scene_->addChild(Sprite::createWithTexture(wall.get(), Rect(0, 0, 200, 300)));
            scene_->children()[0]->setAnchor(Vec2());
        } else if (name == "off screen is dropped") {
            addSprite(opaque.get(), 50.f, 50.f);
            // Eight pixels wide at x = -100, this lies wholly outside. If it were not dropped, it
            // would split the two opaque sprites into separate calls and add blended area.
            addSprite(translucent.get(), -100.f, 50.f);
            addSprite(opaque.get(), 80.f, 50.f);
        } else if (name == "opacity changes the mode") {
            addSprite(opaque.get(), 50.f, 50.f);
            addSprite(opaque.get(), 80.f, 50.f);
            // Opacity below 255 makes this sprite blend though its texture is opaque. It then
            // shares a call with the translucent one after it: one opaque call and one blended
            // call, with two sprites' area blended.
            scene_->children()[1]->setOpacity(128);
            addSprite(translucent.get(), 110.f, 50.f);
        }
    };
    // One 8 x 8 sprite on the 400 x 300 canvas, about 0.00053 of a screen. That is far above the
    // 1e-6 tolerance below, so a single miscounted sprite fails the test.
    const double sprite = 64.0 / (400.0 * 300.0);
    const Case cases[] = {
        {"two halves hide the clear", 1, 0.0, true},
        {"one half does not", 1, 0.0, false},
        {"off screen is dropped", 1, 0.0, false},
        // Both pictures share a page: the change of mode alone starts a call.
        {"opacity changes the mode", 2, 2 * sprite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.name);
        // Called for the capture it makes; the statistics read next belong to that frame.
        drawCalls();
        const DrawStats drawn = canvas_.lastFrameStats();
        CountingRenderer counter;
        // Draws the scene again without another driver step, so both renderers count the same
        // state.
        SceneDirector::instance()->drawFrame(counter);
        const DrawStats counted = counter.stats();
        EXPECT_EQ(drawn.drawCalls, c.calls);
        EXPECT_NEAR(drawn.blendedScreens(), c.blendedScreens, 1e-6);
        EXPECT_EQ(drawn.clearSkipped, c.clearSkipped);
        EXPECT_EQ(counted.drawCalls, drawn.drawCalls);
        EXPECT_NEAR(counted.blendedScreens(), drawn.blendedScreens(), 1e-6);
        EXPECT_EQ(counted.clearSkipped, drawn.clearSkipped);
    }
}

// w x h texels: the top `clearRows` clear, then `bandRows` of rising alpha,
// the rest opaque; colours vary with the texel so that a texel off shows.
Texture* layeredPicture(int w, int h, int clearRows, int bandRows, const std::string& name) {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const int band = clearRows + bandRows;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
            // In the band alpha climbs by 6 a row, plus 0 to 4 across the columns. The 40 rows
            // used below end at 39 * 6 + 4 = 238, still translucent; from a 43rd row on, the sum
            // could pass 255 and wrap round to clear.
            p[3] = y < clearRows ? 0 : y < band ? static_cast<uint8_t>((y - clearRows) * 6 + (x % 5)) : 255;
        }
    }
    return Texture::create(w, h, std::move(rgba), name);
}

// The software renderer's shortcuts (a stretched picture made once and
// copied, a large translucent picture drawn in cells) give the very pixels
// SDL draws without them.
TEST_F(OffscreenRendererTest, SoftwareShortcutsKeepThePicture) {
    // Rows 0 to 63 are clear, 64 to 103 translucent and 104 to 179 opaque, so one picture holds
    // all three kinds of area. The sky has no clear rows and no band and is opaque throughout.
    RefPtr<Texture> layered = layeredPicture(200, 180, 64, 40, "layered");
    RefPtr<Texture> sky = layeredPicture(160, 150, 0, 0, "sky");
    struct Case {
        const char* name;
        Texture* picture;
        float scale;
        Vec2 position;
        bool backdrop;      // two copies side by side, as the far sky goes
        bool fewerBlended;  // the cells leave pixels unblended
    };
    // The fractional positions and scales put edges between pixels, where a shortcut that rounds
    // differently from the plain path would show.
    const Case cases[] = {
        {"stretched past the left edge", layered.get(), 2.5f, Vec2(-37.3f, 40.6f), false, false},
        {"stretched inside", layered.get(), 1.3f, Vec2(120.2f, 30.7f), false, false},
        {"shrunk", layered.get(), 0.6f, Vec2(10.5f, 10.25f), false, false},
        {"drawn in cells", layered.get(), 1.f, Vec2(30.4f, 20.8f), false, true},
        {"drawn in cells past the top", layered.get(), 1.f, Vec2(180.f, 200.5f), false, true},
        {"a backdrop of two stretched copies", sky.get(), 2.5f, Vec2(-13.3f, -20.1f), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        // An opaque ground for the translucent pictures to blend with. The backdrop goes without
        // it, as its two copies have to cover the canvas themselves.
        if (!c.backdrop) scene_->addChild(ColorLayer::create(Color4{30, 90, 160, 255}, 400, 300));
        for (int copy = 0; copy < (c.backdrop ? 2 : 1); ++copy) {
            Sprite* sprite = Sprite::createWithTexture(c.picture, Rect(0, 0, c.picture->size().width, c.picture->size().height));
            sprite->setAnchor(Vec2());
            sprite->setScale(c.scale);
            // The second copy starts one scaled width further on: 160 * 2.5 = 400, so the pair
            // spans -13.3 to 786.7 and hides the whole canvas width.
            sprite->setPosition(c.position.x + static_cast<float>(copy) * c.picture->size().width * c.scale, c.position.y);
            scene_->addChild(sprite);
        }
        // The only step for this case: the captures that follow all draw the same state, so any
        // difference in pixels comes from the shortcuts.
        driver_.run(1);
        RgbaImage with, without;
        std::string error;
        canvas_.setSoftwareShortcuts(true);
        // A stretched copy is made the second time it is asked for.
        ASSERT_TRUE(canvas_.capture(with, error)) << error;
        ASSERT_TRUE(canvas_.capture(with, error)) << error;
        // Taken before the next capture, which replaces the last frame's figures.
        const DrawStats fast = canvas_.lastFrameStats();
        canvas_.setSoftwareShortcuts(false);
        ASSERT_TRUE(canvas_.capture(without, error)) << error;
        const DrawStats plain = canvas_.lastFrameStats();
        canvas_.setSoftwareShortcuts(true);
        // Compared inside EXPECT_TRUE so that a failure does not print both pixel arrays.
        EXPECT_TRUE(with.pixels == without.pixels);
        if (c.fewerBlended) {
            // At most 40 of the picture's 180 rows need blending, so a saving of more than a fifth
            // leaves room for cells that straddle two kinds of area.
            EXPECT_LT(fast.blendedScreens(), plain.blendedScreens() * 0.8);
        }
        if (c.backdrop) {
            // The clear can be skipped only if the stretched copies still count as opaque and as
            // covering the canvas.
            EXPECT_TRUE(fast.clearSkipped);
        }
    }
}

TEST_F(OffscreenRendererTest, InvertedClipDrawsEachBatchAroundTheHole) {
    ShapeNode* stencil = ShapeNode::create();
    // The hole stays clear of every canvas edge, so there is something to draw on all four sides
    // of it. The single colour layer makes one batch, drawn once for each side.
    stencil->drawFilledRect(Vec2(100, 100), Vec2(200, 200), Color4f{1, 1, 1, 1});
    ClipNode* clip = ClipNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(ColorLayer::create(Color4{255, 0, 0, 255}, 400, 300));
    scene_->addChild(clip);
    // Above, below, left and right of the hole.
    EXPECT_EQ(drawCalls(), 4u);
}

TEST_F(OffscreenRendererTest, LabelIsRenderedOnceUntilItsTextChanges) {
    TextLabel* label = TextLabel::create("score 10", visual::fontPath(), 24.f);
    label->enableOutline(Color4{0, 0, 0, 255}, 2);
    label->setPosition(200, 150);
    scene_->addChild(label);
    drawCalls();
    // This count runs on from capture to capture, unlike the geometry calls, so later checks
    // compare with the value kept here.
    const uint64_t first = canvas_.labelRenders();
    EXPECT_EQ(first, 1u);
    // Colour, opacity and position tint and move the cached picture.
    label->setTextColor(Color4{255, 0, 0, 255});
    label->setOpacity(100);
    label->setPosition(210, 140);
    drawCalls();
    drawCalls();
    EXPECT_EQ(canvas_.labelRenders(), first);
    label->setText("score 20");
    drawCalls();
    EXPECT_EQ(canvas_.labelRenders(), first + 1);
}

TEST(OffscreenCanvas, MissingFontIsReportedAndTheFrameStillDraws) {
    std::vector<std::string> warnings;
    const ResourceLogSink previous = setResourceLogSink([&](const std::string& m) { warnings.push_back(m); });
    OffscreenCanvas canvas;
    HeadlessDriver driver(Size(200, 100));
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4{0, 0, 255, 255}, 200, 100));
    scene->addChild(TextLabel::create("lost", "fonts/no_such_font.ttf", 20.f));
    SceneDirector::instance()->runScene(scene);
    driver.run(1);
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(canvas.capture(image, error)) << error;
    EXPECT_EQ(image.width, 200);
    // Third byte of the first pixel, its blue channel: the layer was drawn although the label's
    // font could not be loaded.
    EXPECT_EQ(image.pixels[2], 255) << "the blue layer";
    setResourceLogSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("fonts/no_such_font.ttf"), std::string::npos) << warnings[0];
}

TEST(OffscreenCanvas, UnwritablePathNamesTheFile) {
    OffscreenCanvas canvas;
    HeadlessDriver driver(Size(16, 16));
    std::string error;
    EXPECT_FALSE(canvas.savePng("/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
