#pragma once

#include <functional>
#include <string>

#include "app/player_settings.h"
#include "screens/menu_keys.h"
#include "screens/trans_layer.h"

namespace engine {
class Node;
class TextLabel;
class TextWidget;
}  // namespace engine
class MenuFocus;

// The settings, over the title or the pause overlay: music and effects
// volumes, the touch buttons, full screen, the assist options, and two keys
// and a pad button for each of left, right, jump, fire and pause. Everything
// answers to the focus ring (keys, pad) as well as to touches; each change is
// saved and applied at once. A binding's button waits for the next key (or
// pad button, in the pad's column); Escape gives up waiting; a key that is
// taken is refused and the line at the bottom says why. Escape, the pad's
// Back or "Back" close it.
class SettingsLayer : public TransLayer {
public:
    static SettingsLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    /// The name it is added under, for the screens to find it.
    static constexpr const char* kName = "settings";

    /// The widget of that name ("musicUp", "touchButtons", "bind_jump_1",
    /// "bind_fire_pad", "resetKeys", "back", ...), or null.
    engine::TextWidget* control(const std::string& name) const;
    /// What the line at the bottom says.
    const std::string& message() const { return message_; }
    /// Whether a binding's button waits for a key.
    bool waitingForKey() const { return waitingSlot_ >= 0; }

private:
    void buildGeneral(engine::Node* root);
    void buildTouchButtons(engine::Node* root, int row);
    void buildAssist(engine::Node* root);
    void buildBindings(engine::Node* root);
    engine::TextWidget* addControl(engine::Node* root, const std::string& name, float x, float y,
                                   std::function<void()> pressed);
    engine::TextLabel* addLabel(engine::Node* root, const std::string& text, float x, float y, float size);
    void refresh();
    void say(const std::string& text);
    void keyAction(MenuAction action);
    bool takePress(engine::KeyCode key);
    void waitForKey(PlayAction action, int slot);
    void close();

    engine::Node* root_ = nullptr;
    MenuFocus* focus_ = nullptr;
    engine::TextLabel* messageLabel_ = nullptr;
    std::string message_;
    PlayAction waitingAction_ = PlayAction::Left;
    int waitingSlot_ = -1;
};
