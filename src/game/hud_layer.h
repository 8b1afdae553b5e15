#pragma once

#include <map>
#include <string>

#include "engine/geometry.h"
#include "engine/layer.h"

namespace engine {
class Node;
class Sprite;
class TextLabel;
struct Touch;
enum class KeyCode : int;
}  // namespace engine

// The heads-up display of one level attempt and the player's only input: it
// shows coins, bullets, time, hearts and gems, runs the level clock, and turns
// touches on the four buttons, the pause button and the keyboard into
// DataStub's input flags. Positions are screen points (the game scene keeps
// the layer aligned with the screen). Level 0 builds nothing and listens to
// nothing.
class HudLayer : public engine::Layer {
public:
    /// The HUD of that level, autoreleased; null when the layer cannot be
    /// initialised.
    static HudLayer* create(int level);
    bool init(int level);

    /// Once per running frame: the clock (60 frames a second), counters,
    /// hearts and the held jump.
    void step();
    /// The clock pick-up: 50 more seconds.
    void addClock();
    /// "gem1", "gem2" or "gem3": shows that gem and marks it taken in this
    /// run; any other name does nothing.
    void showGem(const std::string& name);

    // ---- Touch zones (screen points) ----
    bool inLeftZone(const engine::Vec2& p) const;
    bool inRightZone(const engine::Vec2& p) const;
    bool inRightHalf(const engine::Vec2& p) const;
    bool inFireZone(const engine::Vec2& p) const;
    bool inPauseArea(const engine::Vec2& p) const;
    /// Whether the pause area may pause now (not while the hero is dying or
    /// the level is finishing).
    bool pauseAllowed() const;
    /// Whether a touch lifted at p pauses the game.
    bool pausesAt(const engine::Vec2& p) const { return inPauseArea(p) && pauseAllowed(); }
    /// Whether the hero can shoot now: the level runs and he is alive.
    bool shootingAllowed() const;
    /// Whether the four touch buttons show now (the setting, and in
    /// automatic mode whether the last input was a touch).
    static bool touchButtonsShown();
    /// The x between the two move buttons that neither of them owns.
    int splitX() const { return split_; }

    // ---- Button actions ----
    void pressLeft();
    void pressRight();
    void releaseLeft();
    void releaseRight();
    void pressJump();
    void releaseJump();
    void pressFire();
    void releaseFire();

    int levelNum = 0;
    int jumpKeepCount = 0;
    int frameCount = 0;
    engine::Node* timeTxt = nullptr;
    engine::Node* coinTxt = nullptr;
    engine::Sprite* clockBg = nullptr;
    engine::TextLabel* clockTxt = nullptr;
    engine::Node* bulletTxt = nullptr;
    engine::Node* heart1Sp = nullptr;
    engine::Node* heart2Sp = nullptr;
    engine::Node* heart3Sp = nullptr;
    int shownBloodNum = 0;
    engine::Node* gem1Sp = nullptr;
    engine::Node* gem2Sp = nullptr;
    engine::Node* gem3Sp = nullptr;

private:
    // A button is a normal and a pressed sprite at the same place.
    struct ButtonPair {
        engine::Sprite* normal = nullptr;
        engine::Sprite* pressed = nullptr;
        void show(bool down) const;
        void place(const engine::Vec2& position) const;
    };

    void buildLayout();
    void buildPanels();
    void buildWarning();
    ButtonPair addButton(const char* normalFrame, const char* pressedFrame);
    void layOut();
    void listen();
    void showTouchButtons();
    void followButtonSettings();
    // A right-handed layout's point where the current layout shows it, and
    // the other way round (the same mirror).
    engine::Vec2 toScreen(const engine::Vec2& rightHanded) const;
    engine::Vec2 toRightHanded(const engine::Vec2& onScreen) const;
    bool pressesLeft(const engine::Vec2& rightHanded) const;
    bool pressesRight(const engine::Vec2& rightHanded) const;
    void showAssistMark();

    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    void openPauseOverlay();
    static bool isPauseKey(engine::KeyCode key);
    void keyPressed(engine::KeyCode key);
    void keyReleased(engine::KeyCode key);
    // A finger lets go of one of the buttons it pressed, unless another finger
    // still holds that button.
    void letGo(int touchId, unsigned button);

    // The parts of step(), in order.
    void tickClock();
    void showWarning();
    void showCounters();
    void showHearts();
    void keepJump();

    engine::Node* topLeftPanel_ = nullptr;
    engine::Node* topRightPanel_ = nullptr;
    engine::Node* pauseSp_ = nullptr;
    engine::TextLabel* assistMark_ = nullptr;
    ButtonPair left_;
    ButtonPair right_;
    ButtonPair jump_;
    ButtonPair fire_;
    int split_ = 0;
    bool leftHanded_ = false;
    int buttonSize_ = 100;    // percent
    float mirrorSum_ = 0.f;   // the visible left and right edges' x, added
    float rightEdge_ = 0.f;
    // The buttons each finger down pressed (bits of the Button enum in the
    // source), by touch id: a finger releases only what it pressed.
    std::map<int, unsigned> fingerButtons_;
};
