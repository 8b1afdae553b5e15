#pragma once

#include "engine/geometry.h"

// The part of the design area that is on screen, in design points, as the
// scene director has it now (it follows the window's shape).
class VisibleRect {
public:
    /// (x, y, w, h): the visible origin and size.
    static engine::Rect getVisibleRect();

    static engine::Vec2 left();         // (x, y + h/2)
    static engine::Vec2 right();        // (x + w, y + h/2)
    static engine::Vec2 top();          // (x + w/2, y + h)
    static engine::Vec2 bottom();       // (x + w/2, y)
    static engine::Vec2 center();       // (x + w/2, y + h/2)
    static engine::Vec2 leftTop();      // (x, y + h)
    static engine::Vec2 rightTop();     // (x + w, y + h)
    static engine::Vec2 leftBottom();   // (x, y)
    static engine::Vec2 rightBottom();  // (x + w, y)
};
