#pragma once

#include <string>

namespace engine {
class TextWidget;
}

/// A word that works as a button on the menus: the game's font with a black
/// outline, touchable, anchored at its middle. fontSize in points. Autoreleased.
engine::TextWidget* createTextButton(const std::string& text, float fontSize);
