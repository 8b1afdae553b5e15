#pragma once

#include "screens/menu_keys.h"
#include "screens/trans_layer.h"

namespace engine {
class TextWidget;
}
class MenuFocus;

// The title's question before the game ends: "Quit Quarn?" with Yes and No.
// Return or Space presses the focused word (Yes at first), Y answers yes,
// Escape or N no (as do the two words by
// touch). The title hands it the keys while it is up, so that the key that
// closes it does not open it again.
class QuitConfirmLayer : public TransLayer {
public:
    static QuitConfirmLayer* create();
    bool init() override;

    /// The name it is added under, for the title to find it.
    static constexpr const char* kName = "quitConfirm";

    /// A key's action while the question is up.
    void answer(MenuAction action);

    engine::TextWidget* yesButton() const { return yes_; }
    engine::TextWidget* noButton() const { return no_; }

private:
    engine::TextWidget* answer(const char* text, float x);

    engine::TextWidget* yes_ = nullptr;
    engine::TextWidget* no_ = nullptr;
    MenuFocus* focus_ = nullptr;
};
