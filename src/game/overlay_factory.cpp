#include "game/overlay_factory.h"

#include <cstdint>

#include "app/data_stub.h"
#include "app/visible_rect.h"
#include "engine/color_layer.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/text_label.h"

namespace {

// The stand-in pause overlay: dims the game, says so, and resumes on the next
// tap or key.
constexpr uint8_t kDimOpacity = 200;
const char* const kFont = "res/fonts/Walibi0615.ttf";
constexpr float kFontSize = 48.f;  // points
const char* const kPausedText = "Paused";

class InterimPauseLayer : public engine::Layer {
public:
    static InterimPauseLayer* create() { return engine::makeAutoreleased<InterimPauseLayer>(); }

    bool init() override {
        if (!Layer::init()) return false;
        if (engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color4{0, 0, 0, kDimOpacity})) addChild(dim);
        if (engine::TextLabel* label = engine::TextLabel::create(kPausedText, kFont, kFontSize)) {
            label->setPosition(VisibleRect::center());
            addChild(label);
        }
        engine::InputDispatcher& input = engine::SceneDirector::instance()->inputDispatcher();
        engine::TouchListener* touches = engine::TouchListener::create();
        touches->setSwallowTouches(true);
        touches->onBegan = [](const engine::Touch&) { return true; };
        touches->onEnded = [this](const engine::Touch&) { resume(); };
        input.addListenerWithSceneGraphPriority(touches, this);
        engine::KeyListener* keys = engine::KeyListener::create();
        keys->onReleased = [this](engine::KeyCode) { resume(); };
        input.addListenerWithSceneGraphPriority(keys, this);
        return true;
    }

private:
    void resume() {
        if (resumed_) return;
        resumed_ = true;
        DataStub::getInstance()->gameResume();
        removeFromParent();
    }

    bool resumed_ = false;
};

}  // namespace

engine::Node* createPauseOverlay() { return InterimPauseLayer::create(); }

engine::Node* createTutorialOverlay() { return nullptr; }

engine::Scene* createFinalScene() { return engine::Scene::create(); }
