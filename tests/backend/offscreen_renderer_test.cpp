// The SDL renderer's batching and label cache, drawn offscreen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/visual_scene.h"
#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/headless.h"
#include "engine/offscreen.h"
#include "engine/resources/resource_log.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/shape_node.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "engine/texture.h"

namespace engine {
namespace {

class OffscreenRendererTest : public ::testing::Test {
protected:
    OffscreenRendererTest() : driver_(Size(400, 300)) {
        SceneDirector::instance()->setDesignResolution(Size(400, 300), ResolutionPolicy::NoBorder);
        scene_ = Scene::create();
        SceneDirector::instance()->runScene(scene_);
    }

    Texture* texture(uint8_t shade) {
        return Texture::create(8, 8, std::vector<uint8_t>(8 * 8 * 4, shade), "test");
    }
    void addSprite(Texture* t, float x, float y) {
        scene_->addChild(Sprite::createWithTexture(t, Rect(0, 0, 8, 8)));
        scene_->children()[scene_->children().size() - 1]->setPosition(x, y);
    }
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
    for (int i = 0; i < 50; ++i) addSprite(a, 10.f + static_cast<float>(i) * 7.f, 100.f);
    EXPECT_EQ(drawCalls(), 1u);
}

TEST_F(OffscreenRendererTest, ATextureChangeStartsANewCall) {
    Texture* a = texture(200);
    Texture* b = texture(100);
    for (int i = 0; i < 10; ++i) addSprite(i % 2 == 0 ? a : b, 10.f + static_cast<float>(i) * 20.f, 100.f);
    EXPECT_EQ(drawCalls(), 10u);
}

TEST_F(OffscreenRendererTest, InvertedClipDrawsEachBatchAroundTheHole) {
    ShapeNode* stencil = ShapeNode::create();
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
