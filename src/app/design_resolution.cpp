/*
 * Picks the design size for a screen's shape and lets nodes react to view changes.
 */
#include "app/design_resolution.h"

#include <cmath>

#include "app/game_constants.h"
#include "engine/events.h"
#include "engine/scene_director.h"

const char* const kViewChangedEvent = "MSG_VIEW_CHANGED";

namespace {
// Width in design points that every screen shows in full.
constexpr float kAlwaysVisibleWidth = 960.f;
}  // namespace

engine::Size designResolutionFor(const engine::Size& screen) {
    const float w = screen.width;
    const float h = screen.height;
    float extra = 0.f;
    // Multiplied out, this asks whether 960 points would need more height than the design has. For
    // 1024x768, 737280 > 655360, so extra = 720 - 640 = 80 and the height becomes 720.
    if (w > 0.f && h * kAlwaysVisibleWidth > w * designSize.height) {
        extra = std::trunc(h * kAlwaysVisibleWidth / w - designSize.height);
    }
    return engine::Size(designSize.width, designSize.height + extra);
}

void onViewChanged(engine::Node* owner, std::function<void()> action) {
    auto* listener = engine::CustomEventListener::create(
        kViewChangedEvent, [action = std::move(action)](const engine::CustomEvent&) { action(); });
    engine::SceneDirector::instance()->inputDispatcher().addListenerWithSceneGraphPriority(listener, owner);
}
