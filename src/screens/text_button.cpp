/*
 * Creates a single outlined word, fits the widget to it and makes it touchable; the caller still
 * adds it to a parent and attaches the press handler.
 */
#include "screens/text_button.h"

#include "engine/resources/widgets.h"
#include "engine/text_label.h"

namespace {

const char* const kFont = "res/fonts/Walibi0615.ttf";
constexpr int kOutline = 2;  // points

}  // namespace

engine::TextWidget* createTextButton(const std::string& text, float fontSize) {
    engine::TextWidget* word = engine::TextWidget::create(text, kFont, fontSize);
    word->label()->enableOutline(engine::Color4{0, 0, 0, 255}, kOutline);
    word->fitToText();
    word->setTouchEnabled(true);
    word->setAnchor(engine::Vec2(0.5f, 0.5f));
    return word;
}
