/*
 * Builds a fixed scene from generated textures, layers, clip nodes and labels, placed by the
 * header's constants so that a reader of the pixels knows what to expect at each point. The
 * helpers make one texture, sprite, layer or clip node each, and build() assembles them under a
 * single scene and returns the nodes a caller may need later. Given a log, build() also adds a
 * status label, a marker and listeners that write to that log. designFor() works on its own,
 * turning a window size into a design size.
 */
#include "backend/visual_scene.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/shape_node.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "engine/texture.h"

namespace engine::visual {

namespace {

// Columns below w / 2 take the left colour and the rest the right one: at width 40, columns 0 to
// 19 and 20 to 39. Passing one colour twice gives a plain texture.
Texture* solidTexture(int w, int h, Color4 left, Color4 right) {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4 c = x < w / 2 ? left : right;
            // Four bytes per pixel, rows one after another: in a texture 40 wide, x = 5, y = 2
            // starts at byte (2 * 40 + 5) * 4 = 340.
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return Texture::create(w, h, std::move(rgba), "visual check");
}

// The position is the sprite's centre: a 40-wide texture at x = 100 covers 80 to 120.
Sprite* spriteOf(Texture* texture, const Vec2& at) {
    Sprite* s = Sprite::createWithTexture(texture, Rect(0, 0, static_cast<float>(texture->width()),
                                                        static_cast<float>(texture->height())));
    s->setPosition(at);
    return s;
}

// Unlike spriteOf, this places the layer by its lower left corner, the origin of r.
ColorLayer* layerAt(const Rect& r, const Color4& c) {
    ColorLayer* layer = ColorLayer::create(c, r.size.width, r.size.height);
    layer->setPosition(r.origin);
    return layer;
}

// The stencil is drawn in the clip node's own coordinates. The node is never moved, so r can be
// given in scene points.
ClipNode* clipAround(const Rect& r, bool inverted) {
    ShapeNode* stencil = ShapeNode::create();
    stencil->drawFilledRect(Vec2(r.minX(), r.minY()), Vec2(r.maxX(), r.maxY()), Color4f{1, 1, 1, 1});
    ClipNode* clip = ClipNode::create(stencil);
    clip->setInverted(inverted);
    return clip;
}

}  // namespace

Size designFor(const Size& window) {
    float extra = 0.f;
    // Cross-multiplied test for a window narrower than 960:640. For 1024 x 768, 737280 > 655360,
    // so extra is 737280 / 1024 - 640 = 80 and the design becomes 1136 x 720. At exactly 3:2
    // nothing is added.
    if (window.height * 960.f > window.width * 640.f) extra = std::trunc(window.height * 960.f / window.width - 640.f);
    return Size(1136.f, 640.f + extra);
}

std::string fontPath() { return std::string(QUARN_RES_DIR) + "/res/fonts/Walibi0615.ttf"; }

// Without a log, status and marker stay null in the result. With one, the listeners keep the raw
// pointer, so the log must outlive their last call.
Parts build(InputLog* log) {
    Parts parts;
    Scene* scene = Scene::create();
    parts.scene = scene;
    scene->addChild(ColorLayer::create(kBackground, kWidth, kHeight), -1);

    const Color4 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    Texture* halves = solidTexture(40, 20, red, blue);
    Texture* plain = solidTexture(40, 40, white, white);
    Texture* bar = solidTexture(static_cast<int>(kRotatedLength), static_cast<int>(kRotatedThickness), white, white);

    scene->addChild(spriteOf(halves, kPlainAt));
    Sprite* mirrored = spriteOf(halves, kMirroredAt);
    mirrored->setScaleX(-1.f);
    scene->addChild(mirrored);
    Sprite* half = spriteOf(plain, kHalfOpaqueAt);
    half->setOpacity(128);
    scene->addChild(half);
    Sprite* rotated = spriteOf(bar, kRotatedAt);
    rotated->setRotation(kRotatedDegrees);
    rotated->setColor(kRotatedTint);
    scene->addChild(rotated);
    // A row of one texture: drawn as one batch.
    for (int i = 0; i < 8; ++i) scene->addChild(spriteOf(plain, Vec2(520.f + 50.f * static_cast<float>(i), 40.f)));

    ClipNode* clip = clipAround(kClip, false);
    clip->addChild(layerAt(kClippedLayer, kClippedColor));
    scene->addChild(clip);
    ClipNode* holed = clipAround(kHole, true);
    holed->addChild(layerAt(kHoledLayer, kHoledColor));
    scene->addChild(holed);

    TextLabel* label = TextLabel::create(kLabelText, fontPath(), kLabelSize);
    label->enableOutline(kLabelOutlineColor, kLabelOutline);
    label->setPosition(kLabelAt);
    scene->addChild(label);
    parts.label = label;

    if (log) {
        TextLabel* status = TextLabel::create("press a key or click", fontPath(), 28.f);
        status->enableOutline(Color4{0, 0, 0, 255}, 2);
        status->setPosition(Vec2(kWidth / 2, 610));
        scene->addChild(status);
        parts.status = status;
        // Parked outside the design area, so it stays out of sight until the first touch moves it.
        Sprite* marker = spriteOf(plain, Vec2(-100, -100));
        marker->setColor(Color3{255, 60, 60});
        marker->setScale(0.5f);
        scene->addChild(marker);
        parts.marker = marker;

        KeyListener* keys = KeyListener::create();
        keys->onPressed = [log, status](KeyCode code) {
            log->pressed.push_back(code);
            status->setText(std::string("key ") + keyName(code));
        };
        SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(keys, scene);
        TouchListener* touches = TouchListener::create();
        touches->onBegan = [log, status, marker](const Touch& t) {
            log->touchesBegan.push_back(t.location);
            marker->setPosition(t.location);
            // The casts drop fractions for display only; the log keeps the exact location.
            status->setText("touch " + std::to_string(static_cast<int>(t.location.x)) + ", " +
                            std::to_string(static_cast<int>(t.location.y)));
            return true;
        };
        touches->onEnded = [log](const Touch& t) { log->touchesEnded.push_back(t.location); };
        SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(touches, scene);
    }
    return parts;
}

}  // namespace engine::visual
