#include "app/visible_rect.h"

#include "engine/scene_director.h"

namespace {

engine::Rect& cachedRect() {
    static engine::Rect rect;
    return rect;
}

const engine::Rect& visibleRect() {
    engine::Rect& rect = cachedRect();
    if (rect.size.width == 0.f || rect.size.height == 0.f) {
        const engine::SceneDirector* director = engine::SceneDirector::instance();
        rect = engine::Rect(director->visibleOrigin(), director->visibleSize());
    }
    return rect;
}

}  // namespace

engine::Rect VisibleRect::getVisibleRect() { return visibleRect(); }

engine::Vec2 VisibleRect::left() {
    const engine::Rect& r = visibleRect();
    return {r.origin.x, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::right() {
    const engine::Rect& r = visibleRect();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::top() {
    const engine::Rect& r = visibleRect();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::bottom() {
    const engine::Rect& r = visibleRect();
    return {r.origin.x + r.size.width / 2, r.origin.y};
}

engine::Vec2 VisibleRect::center() {
    const engine::Rect& r = visibleRect();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::leftTop() {
    const engine::Rect& r = visibleRect();
    return {r.origin.x, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::rightTop() {
    const engine::Rect& r = visibleRect();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::leftBottom() { return visibleRect().origin; }

engine::Vec2 VisibleRect::rightBottom() {
    const engine::Rect& r = visibleRect();
    return {r.origin.x + r.size.width, r.origin.y};
}
