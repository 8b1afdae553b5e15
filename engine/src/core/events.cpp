/*
 * Registers input listeners and delivers touches, keys and named custom events to them. Listeners
 * hang either on a node, where the one drawn on top is asked first, or on a fixed priority before
 * or after all nodes. Each dispatch takes a sorted snapshot that holds references, walks it and
 * releases it, so callbacks may add or remove listeners or dispatch further events meanwhile. A
 * touch listener that claims a finger at its beginning gets the later phases of that finger.
 */
#include "engine/events.h"

#include <algorithm>
#include <cassert>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scene_director.h"

namespace engine {

namespace {

// Indexed by the numeric value of KeyCode, so the order here must follow the enum.
const char* const kKeyNames[] = {
    "None", "Escape", "Enter", "Space", "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt", "Left", "Right", "Up", "Down", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
    "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6",
    "7", "8", "9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PageUp", "PageDown", "Pause", "PadUp", "PadDown", "PadLeft", "PadRight", "PadSouth", "PadEast", "PadWest",
    "PadNorth", "PadBack", "PadStart", "PadLeftShoulder", "PadRightShoulder"};

// Numbers every node with listeners in draw order (later = drawn on top).
void numberInDrawOrder(Node* node, long& counter, std::vector<std::pair<const Node*, long>>& out) {
    // The split below relies on children sorted by z order: those under zero are drawn before the
    // node, the rest after it. With children at -1 and 0 the first gets number 0, the node 1 and
    // the other 2.
    node->sortChildren();
    const auto& children = node->children().items();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) numberInDrawOrder(children[i], counter, out);
    // Each node uses up a number, but only those with listeners are stored, which keeps the later
    // lookup short.
    const long mine = counter++;
    if (node->managedListeners() > 0) out.emplace_back(node, mine);
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], counter, out);
}

}  // namespace

const char* keyName(KeyCode code) {
    // A negative code turns into a huge index here and ends up at the question mark too.
    const auto i = static_cast<std::size_t>(code);
    return i < sizeof(kKeyNames) / sizeof(kKeyNames[0]) ? kKeyNames[i] : "?";
}

TouchListener* TouchListener::create() { return makeAutoreleased<TouchListener>(); }

bool TouchListener::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

KeyListener* KeyListener::create() { return makeAutoreleased<KeyListener>(); }

CustomEventListener* CustomEventListener::create(const std::string& eventName,
                                                 const std::function<void(const CustomEvent&)>& callback) {
    return makeAutoreleased<CustomEventListener>(eventName, callback);
}

bool CustomEventListener::init(const std::string& eventName, const std::function<void(const CustomEvent&)>& callback) {
    eventName_ = eventName;
    onEvent = callback;
    return true;
}

// ---------------------------------------------------------------- InputDispatcher

InputDispatcher::~InputDispatcher() { removeAllListeners(); }

void InputDispatcher::add(InputListener* listener, Node* node, int priority) {
    assert(listener && !listener->registered_ && "a listener is registered once");
    if (!listener || listener->registered_) return;
    // The dispatcher keeps this reference until removeListener gives it back.
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    // The rising number settles ties, so listeners of equal rank are called in the order they were
    // added.
    listener->order_ = nextOrder_++;
    if (node) ++node->managedListeners();
    listeners_.push_back(listener);
}

void InputDispatcher::addListenerWithSceneGraphPriority(InputListener* listener, Node* node) {
    assert(node);
    if (!node) return;
    add(listener, node, 0);
}

void InputDispatcher::addListenerWithFixedPriority(InputListener* listener, int priority) {
    assert(priority != 0 && "fixed priority 0 is the scene graph's");
    // Where asserts are compiled out, a priority of 0 becomes 1 and the listener comes after the
    // scene graph.
    add(listener, nullptr, priority == 0 ? 1 : priority);
}

CustomEventListener* InputDispatcher::addCustomListener(const std::string& eventName,
                                                        const std::function<void(const CustomEvent&)>& callback) {
    CustomEventListener* listener = CustomEventListener::create(eventName, callback);
    addListenerWithFixedPriority(listener, 1);
    return listener;
}

void InputDispatcher::removeListener(InputListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // Keeps the node's count in step with add; removeListenersForNode and numberInDrawOrder skip
    // nodes whose count is zero.
    if (listener->node_) --listener->node_->managedListeners();
    listener->registered_ = false;
    listener->node_ = nullptr;
    if (listener->kind() == InputListener::Kind::Touch) static_cast<TouchListener*>(listener)->claimed_.clear();
    // Comes last, as it may destroy the listener.
    listener->release();
}

void InputDispatcher::removeListenersForNode(Node* node, bool recursive) {
    if (!node) return;
    if (node->managedListeners() > 0) {
        // Collected first, because removeListener erases from listeners_ and would upset a loop
        // running over it.
        std::vector<InputListener*> doomed;
        for (InputListener* l : listeners_)
            if (l->node_ == node) doomed.push_back(l);
        for (InputListener* l : doomed) removeListener(l);
    }
    if (recursive)
        for (Node* child : node->children()) removeListenersForNode(child, true);
}

void InputDispatcher::removeCustomListeners(const std::string& eventName) {
    std::vector<InputListener*> doomed;
    for (InputListener* l : listeners_)
        if (l->kind() == InputListener::Kind::Custom && static_cast<CustomEventListener*>(l)->eventName() == eventName)
            doomed.push_back(l);
    for (InputListener* l : doomed) removeListener(l);
}

void InputDispatcher::removeAllListeners() {
    while (!listeners_.empty()) removeListener(listeners_.back());
}

bool InputDispatcher::isLive(const InputListener* l) {
    return l->registered_ && l->enabled_ && (!l->node_ || l->node_->isRunning());
}

std::vector<InputListener*>& InputDispatcher::takeSnapshot(InputListener::Kind kind, const std::string* customName) {
    // There is one list per nesting depth, so an event dispatched from a callback does not
    // overwrite the list its caller is walking. The lists are held by pointer, so references to
    // them stay valid when snapshots_ grows.
    if (snapshots_.size() <= depth_) snapshots_.push_back(std::make_unique<std::vector<InputListener*>>());
    std::vector<InputListener*>& s = *snapshots_[depth_++];
    s.clear();
    bool anyNode = false;
    for (InputListener* l : listeners_) {
        if (l->kind() != kind || !isLive(l)) continue;
        if (customName && static_cast<CustomEventListener*>(l)->eventName() != *customName) continue;
        anyNode = anyNode || l->node_;
        s.push_back(l);
    }
    // Numbering walks the whole tree, so it is done only if a node listener takes part. The
    // notification node comes after the scene, which places it on top and so first in line.
    if (anyNode) {
        drawOrder_.clear();
        long counter = 0;
        SceneDirector& d = *SceneDirector::instance();
        if (d.runningScene()) numberInDrawOrder(d.runningScene(), counter, drawOrder_);
        if (d.notificationNode()) numberInDrawOrder(d.notificationNode(), counter, drawOrder_);
    }
    auto drawIndex = [this](const Node* n) -> long {
        for (const auto& p : drawOrder_)
            if (p.first == n) return p.second;
        return -1;  // running but outside the scene (a detached running tree): last
    };
    // (group, rank, order added): fixed < 0, scene graph top first, fixed > 0.
    struct Key {
        int group;
        long rank;
        uint64_t order;
    };
    auto keyOf = [&](const InputListener* l) {
        // The draw number is negated so that the topmost node sorts first. Fixed -5, nodes
        // numbered 3 and 7, and fixed 2 are called in the order -5, node 7, node 3, 2. A node not
        // found has rank 1, behind every numbered node, whose rank is 0 or less.
        if (l->node_) return Key{1, -drawIndex(l->node_), l->order_};
        return Key{l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, l->order_};
    };
    std::sort(s.begin(), s.end(), [&](const InputListener* a, const InputListener* b) {
        const Key ka = keyOf(a), kb = keyOf(b);
        if (ka.group != kb.group) return ka.group < kb.group;
        if (ka.rank != kb.rank) return ka.rank < kb.rank;
        return ka.order < kb.order;
    });
    // Holds each listener alive until releaseSnapshot, even if a callback removes it. Every
    // takeSnapshot needs its releaseSnapshot, in reverse order of nesting.
    for (InputListener* l : s) l->retain();
    return s;
}

void InputDispatcher::releaseSnapshot() {
    std::vector<InputListener*>& s = *snapshots_[--depth_];
    for (InputListener* l : s) l->release();
    s.clear();
}

void InputDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    std::vector<InputListener*>& s = takeSnapshot(InputListener::Kind::Custom, &eventName);
    const CustomEvent event{eventName, userData};
    for (InputListener* l : s) {
        auto* custom = static_cast<CustomEventListener*>(l);
        // Checked again because an earlier callback may have removed or disabled this listener.
        // Custom events are delivered even while input is disabled.
        if (isLive(l) && custom->onEvent) custom->onEvent(event);
    }
    releaseSnapshot();
}

void InputDispatcher::dispatchTouchBegan(const Touch& touch) { dispatchTouch(TouchPhase::Began, touch); }
void InputDispatcher::dispatchTouchMoved(const Touch& touch) { dispatchTouch(TouchPhase::Moved, touch); }
void InputDispatcher::dispatchTouchEnded(const Touch& touch) { dispatchTouch(TouchPhase::Ended, touch); }
void InputDispatcher::dispatchTouchCancelled(const Touch& touch) { dispatchTouch(TouchPhase::Cancelled, touch); }

void InputDispatcher::dispatchTouch(TouchPhase phase, const Touch& touch) {
    if (!inputEnabled_) {
        // The finger is gone: forget its claims so the id is free again.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            for (InputListener* l : listeners_) {
                if (l->kind() != InputListener::Kind::Touch) continue;
                auto& claimed = static_cast<TouchListener*>(l)->claimed_;
                claimed.erase(std::remove(claimed.begin(), claimed.end(), touch.id), claimed.end());
            }
        }
        return;
    }
    std::vector<InputListener*>& s = takeSnapshot(InputListener::Kind::Touch, nullptr);
    for (InputListener* l : s) {
        auto* t = static_cast<TouchListener*>(l);
        if (phase == TouchPhase::Began) {
            // A stale claim of a finger whose end was never seen.
            t->claimed_.erase(std::remove(t->claimed_.begin(), t->claimed_.end(), touch.id), t->claimed_.end());
            if (!isLive(l) || !t->onBegan) continue;
            // Returning false declines the finger, and the next listener is asked.
            if (!t->onBegan(touch)) continue;
            // A claim stored now would outlast removeListener, which has already cleared the list.
            if (!t->registered_) continue;  // removed itself while claiming
            t->claimed_.push_back(touch.id);
            // Listeners further down never see this touch begin, so they make no claim on it and
            // get none of its later phases.
            if (t->swallow_) break;
            continue;
        }
        if (!t->hasClaimed(touch.id)) continue;
        const bool finished = phase != TouchPhase::Moved;
        // The claim goes before the callback and before the enabled test, so the id is free even
        // if the listener is no longer told. The find cannot miss, as hasClaimed has just
        // succeeded.
        if (finished) t->claimed_.erase(std::find(t->claimed_.begin(), t->claimed_.end(), touch.id));
        if (!t->registered_ || !t->enabled_) continue;
        if (phase == TouchPhase::Moved && t->onMoved) t->onMoved(touch);
        else if (phase == TouchPhase::Ended && t->onEnded) t->onEnded(touch);
        else if (phase == TouchPhase::Cancelled && t->onCancelled) t->onCancelled(touch);
    }
    releaseSnapshot();
}

// Keys cannot be claimed or swallowed: each listener still live when its turn comes gets the
// event.
void InputDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!inputEnabled_) return;
    std::vector<InputListener*>& s = takeSnapshot(InputListener::Kind::Key, nullptr);
    for (InputListener* l : s) {
        if (!isLive(l)) continue;
        auto* k = static_cast<KeyListener*>(l);
        if (pressed && k->onPressed) k->onPressed(code);
        else if (!pressed && k->onReleased) k->onReleased(code);
    }
    releaseSnapshot();
}

}  // namespace engine
