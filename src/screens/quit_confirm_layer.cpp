/*
 * Builds the quit question around the middle of the screen and routes its answers. Keys arrive
 * through the public answer method: the focus gets each action first, and what it does not use is
 * matched to Yes or No. Both ways end in the two words' own handlers, so a key and a touch have
 * the same effect.
 */
#include "screens/quit_confirm_layer.h"

#include "app/data_stub.h"
#include "engine/resources/widgets.h"
#include "engine/scene_director.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "screens/menu_focus.h"
#include "screens/text_button.h"

namespace {

const char* const kFont = "res/fonts/Walibi0615.ttf";
const char* const kPanelPicture = "css_pics/panel_small.png";
constexpr float kQuestionFontSize = 40.f;
constexpr float kAnswerFontSize = 36.f;
constexpr int kOutline = 2;
constexpr float kQuestionY = 40.f;   // above the panel's middle, points
constexpr float kAnswerY = -50.f;
constexpr float kAnswerX = 90.f;     // either side of the middle

void endGame() { engine::SceneDirector::instance()->end(); }

}  // namespace

QuitConfirmLayer* QuitConfirmLayer::create() { return engine::makeAutoreleased<QuitConfirmLayer>(); }

bool QuitConfirmLayer::init() {
    if (!TransLayer::init()) return false;
    setName(kName);
    engine::Node* root = engine::Node::create();
    if (engine::Sprite* panel = engine::Sprite::createWithFile(kPanelPicture)) root->addChild(panel);
    engine::TextLabel* question = engine::TextLabel::create("Quit Quarn?", kFont, kQuestionFontSize);
    question->enableOutline(engine::Color4{0, 0, 0, 255}, kOutline);
    question->setPosition(engine::Vec2(0.f, kQuestionY));
    root->addChild(question);
    placeInMiddle(root);
    addChild(root);

    // Positions count from the root, which stands in the middle: Yes lands at (-90, -50) and No at
    // (90, -50).
    yes_ = answer("Yes", -kAnswerX);
    no_ = answer("No", kAnswerX);
    root->addChild(yes_);
    root->addChild(no_);
    DataStub& data = *DataStub::getInstance();
    data.addBtnEvent(yes_, endGame);
    data.addBtnEvent(no_, [this] { removeFromParent(); });
    // Created directly rather than with addTo, as this layer's actions are handed to it through
    // answer.
    focus_ = MenuFocus::create();
    addChild(focus_, MenuFocus::kZOrder);
    focus_->add(yes_);
    focus_->add(no_);
    return true;
}

void QuitConfirmLayer::answer(MenuAction action) {
    if (focus_->handle(action)) return;
    if (action == MenuAction::Yes) yes_->activate();
    // Pressing No removes this layer, so it comes last and no member is read after it.
    if (action == MenuAction::Back || action == MenuAction::No) no_->activate();
}

engine::TextWidget* QuitConfirmLayer::answer(const char* text, float x) {
    engine::TextWidget* word = createTextButton(text, kAnswerFontSize);
    word->setPosition(engine::Vec2(x, kAnswerY));
    return word;
}
