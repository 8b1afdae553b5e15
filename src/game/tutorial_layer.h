#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/layer.h"

namespace engine {
class ClipNode;
class CustomEventListener;
class ShapeNode;
class TextLabel;
}  // namespace engine

// The first-level tutorial: three steps (moving, jumping, shooting), each
// darkening the screen except for a hole around the controls it teaches and
// showing one instruction in the middle. It waits for "MSG_SHOW_TUTORIAL",
// pauses the game, advances on every lifted finger and on "MSG_NEXT_TUTORIAL"
// (the HUD's key presses), and after the third step records itself as seen,
// removes itself and resumes the game. It never swallows a touch, so the HUD
// below keeps working. Positions are screen points (the game scene places the
// layer like the HUD). Started while keys or a pad are in use, its steps
// name the keys (or buttons) to press and cut no hole where the touch
// buttons are hidden.
class TutorialLayer : public engine::Layer {
public:
    /// A waiting tutorial (autoreleased); null when the layer cannot be
    /// initialised.
    static TutorialLayer* create();
    bool init() override;

    /// What a tap or a key press does: the next step once the current one's
    /// label has settled, the end after the third; nothing otherwise.
    void showNextTutorial();
    void showTutorial1();
    void showTutorial2();
    void showTutorial3();
    /// Records "tutorial_showed", removes the layer and resumes the game.
    void showTutorialOver();
    /// Redraws the hole as a w x h rectangle (points) at `start`, then slides
    /// it by `move` over 0.3 s.
    void drawStencil(int w, int h, const engine::Vec2& start, const engine::Vec2& move);

    engine::CustomEventListener* showListener = nullptr;
    engine::CustomEventListener* nextListener = nullptr;
    engine::TextLabel* label = nullptr;
    bool step1Started = false;
    bool step1Ready = false;
    int highlightMargin = 80;
    engine::ShapeNode* stencil = nullptr;
    engine::ClipNode* clipper = nullptr;
    bool step2Started = false;
    bool step2Ready = false;
    bool step3Started = false;
    bool step3Ready = false;

private:
    void listen();
    bool pauseTapped(const engine::Vec2& p) const;
    // Steps 2 and 3: the label shrinks and fades out, takes the new text,
    // comes back and pops, then the step is ready.
    void swapLabelText(const std::string& text, bool& ready);
    /// Step 1 to 3's instruction: about the touch buttons, or naming the
    /// keys (or the pad's buttons) bound to the step's actions.
    std::string stepText(int step) const;
    int holeWidth(int width) const;

    bool byKeys_ = false;
    bool byPad_ = false;
};
