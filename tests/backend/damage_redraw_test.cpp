// Redrawing only what changed gives, frame by frame, the very picture a
// frame drawn whole gives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/visual_scene.h"
#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/draw_cost.h"
#include "engine/headless.h"
#include "engine/node.h"
#include "engine/offscreen.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/shape_node.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "engine/texture.h"

namespace engine {
namespace {

constexpr int kFrames = 8;

// w x h texels of varied colour; alpha: the top `clearRows` clear, then a band
// of rising alpha, the rest opaque.
Texture* picture(int w, int h, int clearRows, int bandRows, uint8_t tint, const std::string& name) {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + y + tint);
            p[1] = static_cast<uint8_t>(y * 5 + tint);
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
            p[3] = y < clearRows ? 0 : y < clearRows + bandRows ? static_cast<uint8_t>((y - clearRows) * 6 + x % 5) : 255;
        }
    }
    return Texture::create(w, h, std::move(rgba), name);
}

class DamageRedrawTest : public ::testing::Test {
protected:
    DamageRedrawTest() : driver_(Size(400, 300)) {
        SceneDirector::instance()->setDesignResolution(Size(400, 300), ResolutionPolicy::NoBorder);
        plain_.setDamageTracking(false);
        scene_ = Scene::create();
        world_ = Node::create();
        scene_->addChild(world_);
        SceneDirector::instance()->runScene(scene_);
    }

    Sprite* add(Node* parent, Texture* t, float x, float y, float scale = 1.f) {
        Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, t->size().width, t->size().height));
        s->setAnchor(Vec2());
        s->setPosition(x, y);
        s->setScale(scale);
        parent->addChild(s);
        return s;
    }

    // A clip node in the world, to (or, inverted, outside) a rectangle.
    ClipNode* addClip(const Vec2& from, const Vec2& to, bool inverted) {
        ShapeNode* stencil = ShapeNode::create();
        stencil->drawFilledRect(from, to, Color4f{1, 1, 1, 1});
        ClipNode* clip = ClipNode::create(stencil);
        clip->setInverted(inverted);
        world_->addChild(clip);
        return clip;
    }

    // A level's layers: a stretched sky, translucent hills drawn in cells, a
    // row of small tiles on a shared page, a label.
    void buildLevel() {
        add(world_, sky_.get(), -20.3f, -10.7f, 2.5f);
        add(world_, hills_.get(), 30.4f, 20.8f);
        for (int i = 0; i < 12; ++i) add(world_, tile_.get(), static_cast<float>(i) * 33.f, 4.f);
        label_ = TextLabel::create("coins 10", visual::fontPath(), 20.f);
        label_->enableOutline(Color4{0, 0, 0, 255}, 2);
        label_->setPosition(300, 270);
        scene_->addChild(label_);
    }

    OffscreenCanvas tracked_;  // before the driver: labels lay out with its fonts
    OffscreenCanvas plain_;
    HeadlessDriver driver_;
    Scene* scene_ = nullptr;
    Node* world_ = nullptr;  // moved as a camera would
    TextLabel* label_ = nullptr;
    RefPtr<Texture> sky_ = picture(160, 150, 0, 0, 40, "sky");
    RefPtr<Texture> hills_ = picture(200, 180, 64, 40, 90, "hills");
    RefPtr<Texture> tile_ = picture(32, 32, 4, 8, 150, "tile");
    RefPtr<Texture> hero_ = picture(24, 30, 6, 10, 200, "hero");
    RefPtr<Texture> wide_ = picture(1100, 8, 0, 4, 20, "too wide for a shared page");
};

TEST_F(DamageRedrawTest, EveryFrameMatchesTheFrameDrawnWhole) {
    struct Case {
        const char* name;
        std::function<void(int frame)> step;  // changes the scene before a frame
        bool partial;  // some frame redraws less than the whole output
    };
    Sprite* hero = nullptr;
    const Case cases[] = {
        {"camera still", [](int) {}, true},
        {"one sprite moving",
         [&](int f) {
             if (f == 0) hero = add(world_, hero_.get(), 100.f, 60.f);
             hero->setPosition(100.f + static_cast<float>(f) * 3.3f, 60.f + static_cast<float>(f % 3) * 1.5f);
         },
         true},
        // The sky leaves a strip at the right to the clear.
        {"a sprite moving over the clear",
         [&](int f) {
             if (f == 0) hero = add(world_, hero_.get(), 360.f, 200.f);
             hero->setPosition(360.f + static_cast<float>(f) * 2.7f, 200.f);
         },
         true},
        {"a label changing",
         [&](int f) {
             if (f % 3 == 2) label_->setText("coins " + std::to_string(10 + f));
         },
         true},
        {"a sprite appearing and disappearing",
         [&](int f) {
             if (f == 0) hero = add(world_, hero_.get(), 150.f, 100.f);
             hero->setVisible(f % 2 == 0);
         },
         true},
        {"the camera scrolling", [&](int f) { world_->setPosition(-2.5f * static_cast<float>(f), 0.f); }, false},
        {"a sprite moving across a clip rectangle",
         [&](int f) {
             if (f == 0) hero = add(addClip(Vec2(120, 80), Vec2(220, 160), false), hero_.get(), 100.f, 100.f);
             hero->setPosition(100.f + static_cast<float>(f) * 6.f, 100.f);
         },
         true},
        {"a sprite moving around an inverted clip",
         [&](int f) {
             if (f == 0) hero = add(addClip(Vec2(120, 80), Vec2(220, 160), true), hero_.get(), 100.f, 100.f);
             hero->setPosition(100.f + static_cast<float>(f) * 6.f, 100.f);
         },
         true},
        // The pieces of one call on a shared page split into two calls and
        // join again as a picture of its own comes and goes between them.
        {"a picture of its own coming and going between pictures of a page",
         [&](int f) {
             if (f == 0) {
                 add(world_, hero_.get(), 70.f, 150.f);
                 hero = add(world_, wide_.get(), 0.f, 170.f);
                 add(world_, hero_.get(), 90.f, 160.f);
             }
             hero->setVisible(f % 2 == 1);
         },
         true},
        {"an atlas page changing mid-run",
         [&](int f) {
             // A new picture's first draw puts it on the shared page after
             // the tiles' draws of that page went by.
             if (f == 4) {
                 RefPtr<Texture> fresh = picture(20, 20, 2, 6, 70, "fresh");
                 add(world_, fresh.get(), 200.f, 40.f);
             }
         },
         true},
        // Clipped, a stretched picture is drawn stretched at every frame
        // (not from a kept copy); SDL narrows such a copy to the clip.
        {"a sprite moving over a stretched and a mirrored one",
         [&](int f) {
             if (f == 0) {
                 ClipNode* clip = addClip(Vec2(1, 1), Vec2(399, 299), false);
                 add(clip, hero_.get(), 40.3f, 120.6f, 2.3f);
                 add(clip, hero_.get(), 180.f, 150.f)->setScaleX(-1.3f);
                 hero = add(world_, tile_.get(), 30.f, 130.f);
             }
             hero->setPosition(30.f + static_cast<float>(f) * 19.f, 130.f + static_cast<float>(f) * 3.f);
         },
         true},
        {"a translucent sprite fading",
         [&](int f) {
             if (f == 0) hero = add(world_, hero_.get(), 60.f, 200.f, 1.5f);
             hero->setOpacity(static_cast<uint8_t>(255 - f * 30));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        world_ = Node::create();
        scene_->addChild(world_);
        world_->setPosition(0.f, 0.f);
        buildLevel();
        double least = 1.0;
        for (int f = 0; f < kFrames; ++f) {
            c.step(f);
            driver_.run(1);
            RgbaImage fast, whole;
            std::string error;
            ASSERT_TRUE(tracked_.capture(fast, error)) << error;
            ASSERT_TRUE(plain_.capture(whole, error)) << error;
            ASSERT_TRUE(fast.pixels == whole.pixels) << "frame " << f;
            EXPECT_DOUBLE_EQ(plain_.lastFrameStats().damagedShare(), 1.0);
            if (f > 2) least = std::min(least, tracked_.lastFrameStats().damagedShare());
        }
        if (c.partial) {
            EXPECT_LT(least, 0.5);
        }
    }
}

TEST_F(DamageRedrawTest, AFrameLikeTheLastRedrawsNothing) {
    buildLevel();
    std::string error;
    RgbaImage image;
    for (int f = 0; f < 4; ++f) {
        driver_.run(1);
        ASSERT_TRUE(tracked_.capture(image, error)) << error;
        ASSERT_TRUE(plain_.capture(image, error)) << error;
    }
    EXPECT_EQ(tracked_.lastFrameStats().damagedShare(), 0.0);
    // The counts are those of the whole frame.
    EXPECT_EQ(tracked_.lastFrameStats().drawCalls, plain_.lastFrameStats().drawCalls);
    EXPECT_EQ(tracked_.lastFrameStats().vertices, plain_.lastFrameStats().vertices);
}

}  // namespace
}  // namespace engine
