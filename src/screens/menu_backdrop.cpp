/*
 * Provides the shared background of the menu screens and a short message that removes itself. The
 * order of adding gives the layers: demo level, veil, then whatever the caller adds.
 */
#include "screens/menu_backdrop.h"

#include "app/visible_rect.h"
#include "engine/actions.h"
#include "engine/color_layer.h"
#include "engine/scene.h"
#include "engine/text_label.h"
#include "game/game_scene.h"

namespace {

// An alpha of 100 out of 255 covers about 39 percent, so the demo level stays visible.
const engine::Color4 kVeil{25, 25, 25, 100};
// Lies below the selectable levels, which start at 1.
constexpr int kDemoLevel = 0;

const char* const kFont = "res/fonts/Walibi0615.ttf";
constexpr float kNoticeFontSize = 28.f;
constexpr int kNoticeOutline = 2;
constexpr float kNoticeDropFromTop = 60.f;
constexpr float kNoticeSeconds = 4.0f;
constexpr float kNoticeFadeSeconds = 0.5f;
// Above the screen's own layer and its buttons.
constexpr int kNoticeZOrder = 10;

}  // namespace

engine::Scene* createMenuBackdrop() {
    engine::Scene* scene = engine::Scene::create();
    // Without a demo level the menu still works, on the plain veil.
    if (GameScene* demo = GameScene::create(kDemoLevel)) scene->addChild(demo);
    scene->addChild(engine::ColorLayer::create(kVeil));
    return scene;
}

// A null scene is ignored. A second call does not replace the first message; both stand in the
// same place until their time is up.
void showMenuNotice(engine::Scene* scene, const std::string& text) {
    if (scene == nullptr) return;
    engine::TextLabel* notice = engine::TextLabel::create(text, kFont, kNoticeFontSize);
    notice->enableOutline(engine::Color4{0, 0, 0, 255}, kNoticeOutline);
    notice->setPosition(VisibleRect::top() - engine::Vec2(0.f, kNoticeDropFromTop));
    notice->setName("noticeTxt");
    scene->addChild(notice, kNoticeZOrder);
    // The message stands for 4 seconds, fades for 0.5 and is removed after 4.5 in all. The action
    // runs on the message itself, which is why the callback can hold a plain pointer to it.
    notice->runAction(engine::ActionSequence::create({
        engine::DelayAction::create(kNoticeSeconds),
        engine::FadeAction::out(kNoticeFadeSeconds),
        engine::CallbackAction::create([notice] { notice->removeFromParent(); }),
    }));
}
