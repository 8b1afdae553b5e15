#pragma once

// Pixel rectangles as the SDL backend's helpers use them: by value, an empty
// intersection keeping its place with a zero size.

#include <algorithm>
#include <cstdint>

#include <SDL.h>

namespace engine::sdl {

inline bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

inline int64_t area(const SDL_Rect& r) { return isEmpty(r) ? 0 : static_cast<int64_t>(r.w) * r.h; }

inline SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline bool overlaps(const SDL_Rect& a, const SDL_Rect& b) { return !isEmpty(intersect(a, b)); }

inline bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The box around both; an empty one adds nothing.
inline SDL_Rect box(const SDL_Rect& a, const SDL_Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

inline bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace engine::sdl
