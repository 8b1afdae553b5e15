/*
 * Converts window positions, given in the window's own units or as a fraction of it, to design
 * coordinates by way of frame pixels.
 */
#include "engine/window_mapping.h"

#include "engine/scene_director.h"

namespace engine {

Vec2 windowPointToDesign(const SceneDirector& director, const Vec2& windowPoint, const Size& windowUnits) {
    const Size& pixels = director.frameSize();
    // A 400 unit wide window over 800 pixels gives 2; a size of zero gives 1.
    const float sx = windowUnits.width > 0.f ? pixels.width / windowUnits.width : 1.f;
    const float sy = windowUnits.height > 0.f ? pixels.height / windowUnits.height : 1.f;
    return director.windowToDesign(Vec2(windowPoint.x * sx, windowPoint.y * sy));
}

Vec2 windowFractionToDesign(const SceneDirector& director, const Vec2& fraction) {
    const Size& pixels = director.frameSize();
    return director.windowToDesign(Vec2(fraction.x * pixels.width, fraction.y * pixels.height));
}

}  // namespace engine
