/*
 * Derives the corners, edge midpoints and centre of the on-screen area from the scene director's
 * current rectangle. Nothing is kept between calls, so a point stored by a caller goes stale once
 * the window changes shape. y grows upwards: the top edge is origin.y plus the height.
 */
#include "app/visible_rect.h"

#include "engine/scene_director.h"

namespace {

// Read afresh each time: a resized window or a new full-screen state changes
// the visible area, and screens built afterwards must follow it.
engine::Rect visibleRect() { return engine::SceneDirector::instance()->visibleRect(); }

}  // namespace

engine::Rect VisibleRect::getVisibleRect() { return visibleRect(); }

engine::Vec2 VisibleRect::left() {
    const engine::Rect r = visibleRect();
    return {r.origin.x, r.origin.y + r.size.height / 2};
}

// The origin is added because the visible area need not start at (0, 0).
engine::Vec2 VisibleRect::right() {
    const engine::Rect r = visibleRect();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::top() {
    const engine::Rect r = visibleRect();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::bottom() {
    const engine::Rect r = visibleRect();
    return {r.origin.x + r.size.width / 2, r.origin.y};
}

// With origin (0, 80) and size 960 x 480 this gives (480, 320).
engine::Vec2 VisibleRect::center() {
    const engine::Rect r = visibleRect();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::leftTop() {
    const engine::Rect r = visibleRect();
    return {r.origin.x, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::rightTop() {
    const engine::Rect r = visibleRect();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height};
}

engine::Vec2 VisibleRect::leftBottom() { return visibleRect().origin; }

engine::Vec2 VisibleRect::rightBottom() {
    const engine::Rect r = visibleRect();
    return {r.origin.x + r.size.width, r.origin.y};
}
