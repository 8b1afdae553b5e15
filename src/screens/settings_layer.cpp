/*
 * Builds a panel of named text controls whose handlers write to PlayerSettings and then call
 * refresh(), which reads the stored values back into the captions, so no setting is copied into
 * this class. init() creates the root and the focus ring first, because the build methods add to
 * both, and calls refresh() once the controls exist. A pressed binding button, the next key and
 * the highlighted caption are linked by waitingAction_ and waitingSlot_: waitForKey() sets them,
 * takePress() ends the wait and refresh() draws it.
 */
#include "screens/settings_layer.h"

#include <cctype>
#include <cstdint>
#include <utility>

#include "app/data_stub.h"
#include "engine/color_layer.h"
#include "engine/resources/widgets.h"
#include "engine/text_label.h"
#include "engine/window_mode.h"
#include "screens/menu_focus.h"

using engine::KeyCode;

namespace {

const char* const kFont = "res/fonts/Walibi0615.ttf";
constexpr float kTitleSize = 36.f;  // points
constexpr float kTextSize = 24.f;
constexpr float kMessageSize = 22.f;
constexpr int kOutline = 2;
const engine::Color4 kOutlineColor{0, 0, 0, 255};
// Controls stand out from the labels beside them.
const engine::Color4 kControlColor{255, 214, 80, 255};
const engine::Color4 kWaitingColor{120, 230, 255, 255};

// The panel behind it all, points, centred; inside TransLayer's panel height.
constexpr float kBackingWidth = 980.f;
constexpr float kBackingHeight = 510.f;
const engine::Color4 kBackingColor{24, 30, 54, 230};

// Rows and columns, points from the middle.
constexpr float kTitleY = 220.f;
// Row 10, the last of the left column, lies at 165 - 34 * 10 = -175, above the Back button at
// -228.
constexpr float kRowGap = 34.f;
constexpr float kFirstRowY = 165.f;
constexpr float kLabelX = -460.f;        // left column: labels (left-aligned)
constexpr float kValueX = -150.f;        // left column: the value or control
constexpr float kStepX = 80.f;           // the - and + beside a volume
constexpr float kActionX = 20.f;         // right column: action names
constexpr float kSlotX[PlayerSettings::kSlots] = {150.f, 275.f, 405.f};
constexpr float kMessageX = 250.f;        // under the bindings
constexpr float kMessageY = -112.f;
constexpr float kMessageWidth = 440.f;
constexpr float kBackY = -228.f;

// refresh() indexes this with the integer value of TouchButtons, so the order here must follow
// that enum.
const char* const kTouchModeNames[kTouchButtonsModes] = {"automatic", "always", "never"};

std::string percent(int value) { return std::to_string(value) + " %"; }

// Slot 0 gives "1" and slot 1 gives "2"; the pad's slot has a word instead of a number.
std::string slotName(int slot) {
    return slot == PlayerSettings::kPadSlot ? std::string("pad") : std::to_string(slot + 1);
}

// buildBindings() names the controls with this and refresh() finds them again with it, so both
// must keep using it. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF.
std::string bindingName(PlayAction action, int slot) {
    std::string name = std::string("bind_") + PlayerSettings::actionName(action) + "_" + slotName(slot);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

float rowY(int row) { return kFirstRowY - kRowGap * static_cast<float>(row); }

}  // namespace

SettingsLayer* SettingsLayer::create() { return engine::makeAutoreleased<SettingsLayer>(); }

bool SettingsLayer::init() {
    if (!TransLayer::init()) return false;
    setName(kName);
    // This member is separate from TransLayer's private root_, which stays null until
    // placeInMiddle() hands this node over.
    root_ = engine::Node::create();
    engine::ColorLayer* panel = engine::ColorLayer::create(kBackingColor, kBackingWidth, kBackingHeight);
    // Shifts the panel's corner to (-490, -255), so that its middle falls on the root's origin,
    // from which rows and columns are measured.
    panel->setPosition(engine::Vec2(-kBackingWidth / 2.f, -kBackingHeight / 2.f));
    root_->addChild(panel);
    addLabel(root_, "Settings", 0.f, kTitleY, kTitleSize)->setAnchor(engine::Vec2(0.5f, 0.5f));
    // Must exist before the build methods run: addControl() adds each control to it.
    focus_ = MenuFocus::create();
    addChild(focus_, MenuFocus::kZOrder);
    buildGeneral(root_);
    buildAssist(root_);
    buildBindings(root_);
    messageLabel_ = addLabel(root_, "", kMessageX, kMessageY, kMessageSize);
    // Anchored at its top edge, so a message that wraps grows downwards, away from the bindings.
    messageLabel_->setAnchor(engine::Vec2(0.5f, 1.f));
    messageLabel_->setWidthLimit(kMessageWidth);
    messageLabel_->setAlignment(engine::HAlign::Center);
    addControl(root_, "back", 0.f, kBackY, [this] { close(); })->setText("Back");
    placeInMiddle(root_);
    addChild(root_);
    // The controls are created with empty captions; this fills them, and can find them only now
    // that they are under root_.
    refresh();
    listenToMenuKeys(
        this, [this](MenuAction action) { keyAction(action); }, [this](KeyCode key) { return takePress(key); });
    return true;
}

void SettingsLayer::onEnter() {
    TransLayer::onEnter();
    holdMenuKeys(this, true);
}

void SettingsLayer::onExit() {
    // Ends the hold taken in onEnter(), in the reverse order of the base calls, however the layer
    // comes to leave the scene.
    holdMenuKeys(this, false);
    TransLayer::onExit();
}

void SettingsLayer::buildGeneral(engine::Node* root) {
    // Pairs a volume's texts with its getter and setter, so one loop builds both rows.
    struct Volume {
        const char* label;
        const char* name;
        int (*get)();
        void (*set)(int);
    };
    const Volume volumes[] = {{"Music", "music", &PlayerSettings::musicVolume, &PlayerSettings::setMusicVolume},
                              {"Effects", "effects", &PlayerSettings::effectsVolume, &PlayerSettings::setEffectsVolume}};
    int row = 0;
    for (const Volume& v : volumes) {
        const float y = rowY(row++);
        addLabel(root, v.label, kLabelX, y, kTextSize);
        // Captures v by value because the handlers outlive this function's local table. The label
        // is refreshed from the getter, so it shows the stored value and not the sum worked out
        // here.
        const auto step = [this, v](int by) {
            v.set(v.get() + by);
            refresh();
        };
        addControl(root, std::string(v.name) + "Down", kValueX - kStepX, y, [step] { step(-PlayerSettings::kVolumeStep); });
        engine::TextLabel* value = addLabel(root, "", kValueX, y, kTextSize);
        value->setName(std::string(v.name) + "Value");
        value->setAnchor(engine::Vec2(0.5f, 0.5f));
        addControl(root, std::string(v.name) + "Up", kValueX + kStepX, y, [step] { step(PlayerSettings::kVolumeStep); });
    }
    addLabel(root, "Full screen", kLabelX, rowY(row), kTextSize);
    addControl(root, "fullScreen", kValueX, rowY(row++), [this] {
        // Toggles the stored setting, not the window's own state, then applies the same value to
        // the window.
        const bool on = !PlayerSettings::fullScreen();
        PlayerSettings::setFullScreen(on);
        engine::setFullscreen(on);
        refresh();
    });
    // Row 3 by now: music, effects and full screen have taken 0 to 2.
    buildTouchButtons(root, row);
}

void SettingsLayer::buildTouchButtons(engine::Node* root, int row) {
    addLabel(root, "Touch buttons", kLabelX, rowY(row), kTextSize);
    addControl(root, "touchButtons", kValueX, rowY(row++), [this] {
        // Each press moves to the next mode and wraps after the last; with three modes, 2 becomes
        // 3 % 3 = 0.
        const int next = (static_cast<int>(PlayerSettings::touchButtons()) + 1) % kTouchButtonsModes;
        PlayerSettings::setTouchButtons(static_cast<TouchButtons>(next));
        refresh();
    });
    addLabel(root, "Button size", kLabelX, rowY(row), kTextSize);
    addControl(root, "buttonSize", kValueX, rowY(row++), [this] {
        const int next = PlayerSettings::touchButtonSize() + PlayerSettings::kButtonSizeStep;
        // One button covers the whole range by growing and then wrapping to the smallest size. The
        // maximum itself can be reached, since only a larger value wraps.
        PlayerSettings::setTouchButtonSize(next > PlayerSettings::kMaxButtonSize ? PlayerSettings::kMinButtonSize : next);
        refresh();
    });
    addLabel(root, "Button opacity", kLabelX, rowY(row), kTextSize);
    addControl(root, "buttonOpacity", kValueX, rowY(row++), [this] {
        const int next = PlayerSettings::touchButtonOpacity() - PlayerSettings::kButtonOpacityStep;
        // Goes the other way from the size: each press fades the buttons one step, and passing the
        // minimum returns to the top. That top is kMaxVolume, shared with the volumes, so changing
        // it moves this limit too.
        PlayerSettings::setTouchButtonOpacity(next < PlayerSettings::kMinButtonOpacity ? PlayerSettings::kMaxVolume : next);
        refresh();
    });
    addLabel(root, "Left-handed", kLabelX, rowY(row), kTextSize);
    addControl(root, "leftHanded", kValueX, rowY(row), [this] {
        PlayerSettings::setLeftHanded(!PlayerSettings::leftHanded());
        refresh();
    });
}

void SettingsLayer::buildAssist(engine::Node* root) {
    // Fixed to follow the general rows: those fill 0 to 6 and the heading takes first - 1 = 7.
    // Another row above needs a larger number here.
    const int first = 8;
    addLabel(root, "Assist", kLabelX, rowY(first - 1), kTextSize)->setTextColor(kWaitingColor);
    addLabel(root, "Game speed", kLabelX, rowY(first), kTextSize);
    addControl(root, "gameSpeed", kValueX, rowY(first), [this] {
        const int speed = PlayerSettings::gameSpeed() - PlayerSettings::kGameSpeedStep;
        // Presses slow the game step by step; a step below the minimum returns to full speed.
        PlayerSettings::setGameSpeed(speed < PlayerSettings::kMinGameSpeed ? PlayerSettings::kFullGameSpeed : speed);
        refresh();
    });
    addLabel(root, "Level clock", kLabelX, rowY(first + 1), kTextSize);
    addControl(root, "clock", kValueX, rowY(first + 1), [this] {
        PlayerSettings::setClockStopped(!PlayerSettings::clockStopped());
        refresh();
    });
    addLabel(root, "Invincible", kLabelX, rowY(first + 2), kTextSize);
    addControl(root, "invincible", kValueX, rowY(first + 2), [this] {
        PlayerSettings::setInvincible(!PlayerSettings::invincible());
        refresh();
    });
}

void SettingsLayer::buildBindings(engine::Node* root) {
    const char* const headings[PlayerSettings::kSlots] = {"key", "key", "pad"};
    for (int slot = 0; slot < PlayerSettings::kSlots; ++slot) {
        addLabel(root, headings[slot], kSlotX[slot], rowY(0), kTextSize)->setAnchor(engine::Vec2(0.5f, 0.5f));
    }
    for (int a = 0; a < kPlayActionCount; ++a) {
        const auto action = static_cast<PlayAction>(a);
        // Row 0 holds the column headings, so action 0 starts at row 1.
        const float y = rowY(a + 1);
        addLabel(root, PlayerSettings::actionName(action), kActionX, y, kTextSize);
        for (int slot = 0; slot < PlayerSettings::kSlots; ++slot) {
            // The action and slot are captured by value, as the loop variables are gone when the
            // handler runs.
            addControl(root, bindingName(action, slot), kSlotX[slot], y, [this, action, slot] { waitForKey(action, slot); });
        }
    }
    addControl(root, "resetKeys", kSlotX[1], rowY(kPlayActionCount + 1), [this] {
        PlayerSettings::resetBindings();
        say("keys and pad buttons as they were at first");
        refresh();
    })->setText("Reset keys");
}

// Makes a control that answers to touch through DataStub and to keys and pad through the focus
// ring, both leading to the same press. The name must be unique under root, because control() and
// refresh() look it up there. The caption stays empty until refresh() sets it and fits the widget
// to it.
engine::TextWidget* SettingsLayer::addControl(engine::Node* root, const std::string& name, float x, float y,
                                              std::function<void()> pressed) {
    engine::TextWidget* control = engine::TextWidget::create("", kFont, kTextSize);
    control->setName(name);
    control->label()->setTextColor(kControlColor);
    control->label()->enableOutline(kOutlineColor, kOutline);
    control->setTouchEnabled(true);
    control->setAnchor(engine::Vec2(0.5f, 0.5f));
    control->setPosition(engine::Vec2(x, y));
    root->addChild(control);
    DataStub::getInstance()->addBtnEvent(control, std::move(pressed));
    focus_->add(control);
    return control;
}

engine::TextLabel* SettingsLayer::addLabel(engine::Node* root, const std::string& text, float x, float y, float size) {
    engine::TextLabel* label = engine::TextLabel::create(text, kFont, size);
    label->enableOutline(kOutlineColor, kOutline);
    // Left-aligned by default, at mid-height; callers that want a centred text change the anchor
    // on the returned label.
    label->setAnchor(engine::Vec2(0.f, 0.5f));
    label->setPosition(engine::Vec2(x, y));
    root->addChild(label);
    return label;
}

engine::TextWidget* SettingsLayer::control(const std::string& name) const {
    // Null before init() has made the root, for an unknown name, and for a child that is a plain
    // label, such as "musicValue".
    return root_ == nullptr ? nullptr : dynamic_cast<engine::TextWidget*>(root_->childByName(name));
}

// Redraws every caption from the stored settings and the waiting state. It is cheap to reason
// about because handlers need not know which captions their change affects; names that are not
// found are skipped.
void SettingsLayer::refresh() {
    const auto setText = [this](const std::string& name, const std::string& text) {
        if (engine::TextWidget* c = control(name)) {
            c->setText(text);
            // Captions change length, "on" to "off" for example, so the widget is fitted again
            // after each change.
            c->fitToText();
        }
    };
    // The volume figures are plain labels, which control() would not return, so they need their
    // own lookup.
    const auto setValue = [this](const std::string& name, const std::string& text) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(root_->childByName(name))) label->setText(text);
    };
    for (const char* name : {"musicDown", "effectsDown"}) setText(name, " - ");
    for (const char* name : {"musicUp", "effectsUp"}) setText(name, " + ");
    setValue("musicValue", percent(PlayerSettings::musicVolume()));
    setValue("effectsValue", percent(PlayerSettings::effectsVolume()));
    setText("touchButtons", kTouchModeNames[static_cast<int>(PlayerSettings::touchButtons())]);
    setText("buttonSize", percent(PlayerSettings::touchButtonSize()));
    setText("buttonOpacity", percent(PlayerSettings::touchButtonOpacity()));
    setText("leftHanded", PlayerSettings::leftHanded() ? "on" : "off");
    setText("fullScreen", PlayerSettings::fullScreen() ? "on" : "off");
    setText("gameSpeed", percent(PlayerSettings::gameSpeed()));
    setText("clock", PlayerSettings::clockStopped() ? "stopped" : "runs");
    setText("invincible", PlayerSettings::invincible() ? "on" : "off");
    for (int a = 0; a < kPlayActionCount; ++a) {
        const auto action = static_cast<PlayAction>(a);
        for (int slot = 0; slot < PlayerSettings::kSlots; ++slot) {
            // With nothing waiting the slot is -1 and matches no column, so the action left over
            // from an earlier wait has no effect.
            const bool waiting = waitingSlot_ == slot && waitingAction_ == action;
            setText(bindingName(action, slot), waiting ? "..." : PlayerSettings::keyLabel(PlayerSettings::binding(action, slot)));
            if (engine::TextWidget* c = control(bindingName(action, slot))) {
                // Set for both cases, so a button gets its normal colour back once its wait is
                // over.
                c->label()->setTextColor(waiting ? kWaitingColor : kControlColor);
            }
        }
    }
    setText("back", "Back");
    setText("resetKeys", "Reset keys");
}

void SettingsLayer::say(const std::string& text) {
    // Kept apart from the label, so message() can return the text without asking the widget.
    message_ = text;
    if (messageLabel_ != nullptr) messageLabel_->setText(text);
}

// Pressing another binding's button during a wait simply moves the wait there; the first binding
// keeps its key.
void SettingsLayer::waitForKey(PlayAction action, int slot) {
    waitingAction_ = action;
    waitingSlot_ = slot;
    const char* device = slot == PlayerSettings::kPadSlot ? "a button of the pad" : "a key";
    say(std::string("press ") + device + " for " + PlayerSettings::actionName(action) + " (Escape: keep it)");
    refresh();
}

// While a binding waits, the next press is the new key, whatever it would
// mean on a menu; Escape (or the pad's Back) keeps the old one.
bool SettingsLayer::takePress(KeyCode key) {
    if (waitingSlot_ < 0) return false;
    const PlayAction action = waitingAction_;
    const int slot = waitingSlot_;
    // Cleared before the outcome is known, so a refused key ends the wait too and the player must
    // press the button again. The copies above keep the target for bind().
    waitingSlot_ = -1;
    if (key == KeyCode::Escape || key == KeyCode::PadBack) {
        say("");
    } else {
        const std::string refused = PlayerSettings::bind(action, slot, key);
        // bind() returns the reason for a refusal; an empty string is taken as success.
        say(refused.empty() ? std::string(PlayerSettings::actionName(action)) + ": " + PlayerSettings::keyLabel(key)
                            : refused + "; nothing changed");
    }
    refresh();
    // Claims the press in both branches, so the Escape that gives up a wait does not also close
    // the settings.
    return true;
}

void SettingsLayer::keyAction(MenuAction action) {
    // The focus ring is asked first; Back closes the layer only when the ring leaves it unhandled.
    if (focus_->handle(action)) return;
    if (action == MenuAction::Back) close();
}

// Removal may release the layer, so callers should do nothing with it afterwards.
void SettingsLayer::close() { removeFromParent(); }
