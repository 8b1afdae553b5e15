#pragma once

// Input: single-touch listeners, key listeners, custom events, and the
// dispatcher that delivers them.
//
// Order for one touch or key: fixed-priority listeners below 0 (lowest
// first), then scene-graph listeners, the node drawn on top first (reverse
// draw order of the running scene, with the notification node, drawn last,
// ahead of it), then fixed priorities above 0 (lowest first); ties in the
// order added. Disabled listeners, and scene-graph listeners whose node is not
// running, are skipped.
//
// Touches: several fingers arrive as independent single touches (by id). A
// listener whose onBegan returns true claims the touch and alone gets its
// moved / ended / cancelled; a swallowing listener that claims it hides it
// from every listener after it.
//
// A dispatch works on a snapshot of the listeners: one removed during a
// dispatch is not called after its removal, one added during a dispatch is
// first called for the next event. Dispatches may nest.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;

/// One finger. Locations in design coordinates (points, y up).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

// Saved in the settings (key bindings): new keys go at the end only.
enum class KeyCode : int {
    None = 0,
    Escape,  // the phone's back key too
    Back = Escape,
    Enter,
    Space,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Left,
    Right,
    Up,
    Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PageUp,
    PageDown,
    Pause,
    // A game controller's buttons (gamepad_keys.h), apart from the keyboard's.
    PadUp,  // d-pad or left stick
    PadDown,
    PadLeft,
    PadRight,
    PadSouth,
    PadEast,
    PadWest,
    PadNorth,
    PadBack,
    PadStart,
    PadLeftShoulder,
    PadRightShoulder,
};

/// The highest key code (for walking all of them).
constexpr KeyCode kLastKeyCode = KeyCode::PadRightShoulder;

/// Whether the key is a controller's button rather than the keyboard's.
constexpr bool isPadKey(KeyCode code) { return code >= KeyCode::PadUp && code <= KeyCode::PadRightShoulder; }

/// "Escape", "A", "F5", ... (logs, tools, key maps).
const char* keyName(KeyCode code);

struct CustomEvent {
    std::string name;
    void* userData = nullptr;
};

class InputListener : public RefCounted {
public:
    enum class Kind { Touch, Key, Custom };

    Kind kind() const { return kind_; }
    /// A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The node it is bound to (scene-graph priority), or null.
    Node* node() const { return node_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit InputListener(Kind kind) : kind_(kind) {}

private:
    friend class InputDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
};

class TouchListener : public InputListener {
public:
    TouchListener() : InputListener(Kind::Touch) {}
    static TouchListener* create();
    bool init() { return true; }

    /// Returns true to claim the touch. Without it the listener claims nothing.
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool swallowsTouches() const { return swallow_; }
    bool hasClaimed(int touchId) const;

private:
    friend class InputDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class KeyListener : public InputListener {
public:
    KeyListener() : InputListener(Kind::Key) {}
    static KeyListener* create();
    bool init() { return true; }

    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;
};

class CustomEventListener : public InputListener {
public:
    CustomEventListener() : InputListener(Kind::Custom) {}
    static CustomEventListener* create(const std::string& eventName,
                                       const std::function<void(const CustomEvent&)>& callback);
    bool init(const std::string& eventName, const std::function<void(const CustomEvent&)>& callback);

    const std::string& eventName() const { return eventName_; }
    std::function<void(const CustomEvent&)> onEvent;

private:
    std::string eventName_;
};

class InputDispatcher {
public:
    InputDispatcher() = default;
    ~InputDispatcher();
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;

    /// Bound to the node: active while it runs, removed with it (cleanup or
    /// destruction). Retains the listener.
    void addListenerWithSceneGraphPriority(InputListener* listener, Node* node);
    /// priority != 0: below 0 before all scene-graph listeners, above 0 after.
    void addListenerWithFixedPriority(InputListener* listener, int priority);
    /// A custom listener with fixed priority 1; returns it as the handle for
    /// removeListener.
    CustomEventListener* addCustomListener(const std::string& eventName,
                                           const std::function<void(const CustomEvent&)>& callback);
    void removeListener(InputListener* listener);
    /// The node's listeners (and, recursive, its descendants').
    void removeListenersForNode(Node* node, bool recursive = false);
    void removeCustomListeners(const std::string& eventName);
    void removeAllListeners();
    std::size_t listenerCount() const { return listeners_.size(); }

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    /// Immediate delivery (the director's input phase calls these for queued
    /// input). location in design coordinates.
    void dispatchTouchBegan(const Touch& touch);
    void dispatchTouchMoved(const Touch& touch);
    void dispatchTouchEnded(const Touch& touch);
    void dispatchTouchCancelled(const Touch& touch);
    void dispatchKey(KeyCode code, bool pressed);

    /// Touches and keys on/off (off while a scene fade runs); custom events
    /// always pass.
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }

private:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void dispatchTouch(TouchPhase phase, const Touch& touch);
    void add(InputListener* listener, Node* node, int priority);
    // Fills a snapshot (retained) of the live listeners of that kind, in
    // dispatch order; releaseSnapshot drops it.
    std::vector<InputListener*>& takeSnapshot(InputListener::Kind kind, const std::string* customName);
    void releaseSnapshot();
    static bool isLive(const InputListener* listener);

    std::vector<InputListener*> listeners_;  // retained, in the order added
    uint64_t nextOrder_ = 1;
    bool inputEnabled_ = true;
    // One snapshot per nesting depth, reused (no allocation once warm).
    std::vector<std::unique_ptr<std::vector<InputListener*>>> snapshots_;
    // Draw-order index of nodes with listeners, rebuilt per touch/key dispatch.
    std::vector<std::pair<const Node*, long>> drawOrder_;
    std::size_t depth_ = 0;
};

}  // namespace engine
