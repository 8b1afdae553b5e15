/*
 * Lets keys or a pad work a menu made for touch, by keeping one focused button and drawing a ring
 * around it. Screens register their buttons, then pass menu actions to handle(), which moves the
 * focus or activates the button and reports whether it used the action. Whether keys are in use is
 * shared by all instances, so the ring carries over from screen to screen: a key turns it on and a
 * touch turns it off. The ring is redrawn on each update to follow buttons that move.
 */
#include "screens/menu_focus.h"

#include <cmath>
#include <limits>

#include "engine/events.h"
#include "engine/resources/widgets.h"
#include "engine/scene_director.h"
#include "engine/shape_node.h"

namespace {

const engine::Color4f kRingColor{1.f, 0.83f, 0.27f, 1.f};
constexpr float kRingWidth = 5.f;    // points
constexpr float kRingMargin = 6.f;   // points between the button and the ring
// A button off to the side counts as farther than one straight ahead.
constexpr float kAcrossWeight = 2.f;
// Before every screen's own listeners, claiming nothing.
constexpr int kTouchWatchPriority = -1;

// Actions that are not directions give the zero vector, which handle() uses to tell them apart.
engine::Vec2 unitOf(MenuAction direction) {
    switch (direction) {
        case MenuAction::Left: return engine::Vec2(-1.f, 0.f);
        case MenuAction::Right: return engine::Vec2(1.f, 0.f);
        case MenuAction::Up: return engine::Vec2(0.f, 1.f);
        case MenuAction::Down: return engine::Vec2(0.f, -1.f);
        default: return engine::Vec2();
    }
}

}  // namespace

bool MenuFocus::keysInUse_ = false;
bool MenuFocus::padInUse_ = false;

// Remembers only the latest key, so switching between pad and keyboard takes effect at once.
void MenuFocus::noteKeySource(engine::KeyCode key) { padInUse_ = engine::isPadKey(key); }

MenuFocus* MenuFocus::create() { return engine::makeAutoreleased<MenuFocus>(); }

bool MenuFocus::init() {
    if (!engine::Node::init()) return false;
    ring_ = engine::ShapeNode::create();
    addChild(ring_);
    return true;
}

// Null and nodes that are not widgets are skipped, so callers need not check their lookups. The
// order of adding decides which button first() finds.
void MenuFocus::add(engine::Node* button) {
    if (auto* widget = dynamic_cast<engine::Widget*>(button)) buttons_.push_back(widget);
}

void MenuFocus::addNamed(engine::Node* root, std::initializer_list<const char*> names) {
    if (root == nullptr) return;
    for (const char* name : names) add(root->childByName(name));
}

// Moves the focus without showing the ring; a null or non-widget argument leaves the focus where
// it was.
void MenuFocus::focusOn(engine::Node* button) {
    if (auto* widget = dynamic_cast<engine::Widget*>(button)) focused_ = widget;
}

bool MenuFocus::pressable(const engine::Widget* button) const {
    return button != nullptr && button->isRunning() && button->canBeActivated();
}

// Returns null when no button can be pressed at the moment.
engine::Widget* MenuFocus::first() const {
    for (engine::Widget* button : buttons_) {
        if (pressable(button)) return button;
    }
    return nullptr;
}

// Scores each button by its distance along the direction plus twice its distance to the side, and
// takes the lowest. Going right, a button 100 ahead scores 100, while one 60 ahead and 30 up
// scores 60 + 2 * 30 = 120 and loses, though it is nearer. On a tie the button added first wins.
engine::Widget* MenuFocus::neighbour(const engine::Widget* origin, MenuAction direction) const {
    if (origin == nullptr) return nullptr;
    const engine::Vec2 unit = unitOf(direction);
    const engine::Vec2 from = origin->worldMiddle();
    engine::Widget* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Widget* button : buttons_) {
        if (button == origin || !pressable(button)) continue;
        const engine::Vec2 delta = button->worldMiddle() - from;
        const float along = delta.x * unit.x + delta.y * unit.y;
        // Drops buttons behind the origin or level with it, which are less than one point ahead.
        if (along < 1.f) continue;
        const float across = std::fabs(delta.x * unit.y - delta.y * unit.x);
        const float score = along + kAcrossWeight * across;
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    return best;
}

// Returns false for actions other than directions and Activate, and also when no button is
// pressable, so the caller may use them. A direction with no neighbour still counts as handled and
// keeps the focus in place.
bool MenuFocus::handle(MenuAction action) {
    const bool direction = unitOf(action).x != 0.f || unitOf(action).y != 0.f;
    if (!direction && action != MenuAction::Activate) return false;
    if (!pressable(focused_)) focused_ = first();
    // Read before the flag is set, or the first press would look like a later one and move the
    // focus.
    const bool wasShown = keysInUse_;
    keysInUse_ = true;
    if (focused_ == nullptr) return false;
    if (action == MenuAction::Activate) {
        // Works even while the ring is hidden. The callback may change the screen, so nothing here
        // is touched afterwards.
        focused_->activate();
        return true;
    }
    // The first press shows where the focus is; the next ones move it.
    if (wasShown) {
        if (engine::Widget* next = neighbour(focused_, action)) focused_ = next;
    }
    drawRing();
    return true;
}

void MenuFocus::onEnter() {
    engine::Node::onEnter();
    touchWatch_ = engine::TouchListener::create();
    touchWatch_->onBegan = [](const engine::Touch&) {
        keysInUse_ = false;
        // Returning false leaves the touch to the buttons; this listener only notes that a finger
        // is in use.
        return false;
    };
    engine::SceneDirector::instance()->inputDispatcher().addListenerWithFixedPriority(touchWatch_, kTouchWatchPriority);
    scheduleUpdate();
}

void MenuFocus::onExit() {
    // A fixed-priority listener is not tied to this node, so it has to be removed by hand. onEnter
    // makes a new one if the node comes back.
    if (touchWatch_ != nullptr) engine::SceneDirector::instance()->inputDispatcher().removeListener(touchWatch_);
    touchWatch_ = nullptr;
    unscheduleUpdate();
    engine::Node::onExit();
}

void MenuFocus::update(float) {
    // A focused button may be disabled or leave the scene between key presses; the ring then jumps
    // to the first usable one.
    if (keysInUse_ && !pressable(focused_)) focused_ = first();
    drawRing();
}

void MenuFocus::drawRing() {
    ring_->clear();
    if (!keysInUse_ || focused_ == nullptr) return;
    const engine::Size size = focused_->contentSize();
    // Goes from the button's space to the world and back into this node's, so the ring fits
    // whatever parent, scale or position the button has.
    const engine::Transform toHere = worldToNodeTransform() * focused_->nodeToWorldTransform();
    const engine::Rect box = toHere.apply(engine::Rect(0.f, 0.f, size.width, size.height));
    const float x0 = box.minX() - kRingMargin, y0 = box.minY() - kRingMargin;
    const float x1 = box.maxX() + kRingMargin, y1 = box.maxY() + kRingMargin;
    const float w = kRingWidth;
    // Four bars form the frame. For a box of 100 by 40 at the origin, the inner edge runs from -6
    // to 106 across and -6 to 46 up, and the bars add 5 outside it. The two horizontal bars
    // include the corners, so the vertical ones stop at y0 and y1 and nothing overlaps.
    ring_->drawFilledRect(engine::Vec2(x0 - w, y0 - w), engine::Vec2(x1 + w, y0), kRingColor);
    ring_->drawFilledRect(engine::Vec2(x0 - w, y1), engine::Vec2(x1 + w, y1 + w), kRingColor);
    ring_->drawFilledRect(engine::Vec2(x0 - w, y0), engine::Vec2(x0, y1), kRingColor);
    ring_->drawFilledRect(engine::Vec2(x1, y0), engine::Vec2(x1 + w, y1), kRingColor);
}

// The screen owns the returned node as its child; the caller still has to add buttons to it. An
// empty others is allowed, and unhandled actions are then dropped.
MenuFocus* MenuFocus::addTo(engine::Node* screen, std::function<void(MenuAction)> others) {
    MenuFocus* focus = create();
    screen->addChild(focus, kZOrder);
    listenToMenuKeys(screen, [focus, others = std::move(others)](MenuAction action) {
        if (!focus->handle(action) && others) others(action);
    });
    return focus;
}
