/*
 * Affine and rectangle arithmetic on y-up coordinates, plus conversion of seconds to whole engine
 * steps. A transform maps x to a*x + c*y + tx and y to b*x + d*y + ty, and multiply, apply and
 * inverse all rely on that layout.
 */
#include "engine/geometry.h"

#include <algorithm>

#include "engine/time.h"

namespace engine {

// An empty rectangle still counts as a point: (0,0,0,0) with (10,10,5,5) gives (0,0,15,15).
Rect Rect::unionWith(const Rect& r) const {
    const float x0 = std::min(minX(), r.minX());
    const float y0 = std::min(minY(), r.minY());
    const float x1 = std::max(maxX(), r.maxX());
    const float y1 = std::max(maxY(), r.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Transform Transform::rotate(float degrees) {
    // Clockwise on screen with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
    const float radians = degrees * 3.14159265358979323846f / 180.f;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    return {c, -s, s, c, 0.f, 0.f};
}

Transform Transform::multiply(const Transform& n) const {
    // (this * n)(p) = this(n(p)).
    return {a * n.a + c * n.b,
            b * n.a + d * n.b,
            a * n.c + c * n.d,
            b * n.c + d * n.d,
            a * n.tx + c * n.ty + tx,
            b * n.tx + d * n.ty + ty};
}

// A turned rectangle is no longer upright, so all four corners are mapped and the upright box
// around them is returned.
Rect Transform::apply(const Rect& r) const {
    const Vec2 p0 = apply(Vec2(r.minX(), r.minY()));
    const Vec2 p1 = apply(Vec2(r.maxX(), r.minY()));
    const Vec2 p2 = apply(Vec2(r.minX(), r.maxY()));
    const Vec2 p3 = apply(Vec2(r.maxX(), r.maxY()));
    const float x0 = std::min(std::min(p0.x, p1.x), std::min(p2.x, p3.x));
    const float x1 = std::max(std::max(p0.x, p1.x), std::max(p2.x, p3.x));
    const float y0 = std::min(std::min(p0.y, p1.y), std::min(p2.y, p3.y));
    const float y1 = std::max(std::max(p0.y, p1.y), std::max(p2.y, p3.y));
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Transform Transform::inverse() const {
    const float det = a * d - b * c;
    // A zero scale cannot be undone; identity avoids dividing by zero.
    if (det == 0.f) return identity();
    const float k = 1.f / det;
    // Scale 2 with tx 10 gives det 4, k 0.25, hence scale 0.5 and tx -5.
    return {d * k, -b * k, -c * k, a * k, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

int secondsToSteps(double seconds) {
    // Written as a negation so that NaN also yields 0.
    if (!(seconds > 0.0)) return 0;
    // The small bias keeps values like 0.15 (14.999999... steps in binary)
    // at their intended whole step.
    return static_cast<int>(std::floor(seconds * kStepsPerSecond + 0.5 + 1e-6));
}

}  // namespace engine
