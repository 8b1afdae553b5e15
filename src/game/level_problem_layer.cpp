/*
 * Shows one centred, wrapped message on an otherwise empty layer, with a general sentence standing
 * in for an empty message.
 */
#include "game/level_problem_layer.h"

#include "app/visible_rect.h"
#include "engine/text_label.h"

namespace {

const char* const kFont = "res/fonts/Walibi0615.ttf";
constexpr float kFontSize = 32.f;       // points
constexpr float kMarginPoints = 80.f;   // kept free on each side
const char* const kFallbackMessage = "This level cannot be played.";

}  // namespace

LevelProblemLayer* LevelProblemLayer::create(const std::string& message) {
    return engine::makeAutoreleased<LevelProblemLayer>(message);
}

bool LevelProblemLayer::init(const std::string& message) {
    if (!Layer::init()) return false;
    message_ = message.empty() ? kFallbackMessage : message;
    // Without a label the layer still initialises, and message() still returns the text.
    if (engine::TextLabel* label = engine::TextLabel::create(message_, kFont, kFontSize)) {
        label->setAlignment(engine::HAlign::Center);
        // A visible width of 1136 points leaves 1136 - 2 * 80 = 976 for each line.
        label->setWidthLimit(VisibleRect::getVisibleRect().size.width - 2.f * kMarginPoints);
        label->setPosition(VisibleRect::center());
        addChild(label);
    }
    return true;
}
