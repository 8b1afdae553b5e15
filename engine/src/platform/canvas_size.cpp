/*
 * Computes a canvas size in device pixels from its CSS size, lowering the pixel ratio when the
 * area would exceed a limit.
 */
#include "engine/canvas_size.h"

#include <algorithm>
#include <cmath>

namespace engine {

CanvasSize canvasSizeFor(double cssWidth, double cssHeight, double devicePixelRatio, double maxPixels) {
    // Written as negations so that NaN is rejected too.
    if (!(cssWidth > 0.0) || !(cssHeight > 0.0)) return {};
    double ratio = devicePixelRatio > 1.0 ? devicePixelRatio : 1.0;
    const double pixels = cssWidth * cssHeight * ratio * ratio;
    // The area grows with the square of the ratio, hence the root: 2000x1000 at ratio 2 is 8
    // million pixels, and a limit of 4.5 million gives 2 * 0.75 = 1.5, or 3000x1500. The ratio
    // stays at least 1, even if the limit is then exceeded.
    if (pixels > maxPixels) ratio = std::max(1.0, ratio * std::sqrt(maxPixels / pixels));
    return {static_cast<int>(std::lround(cssWidth * ratio)), static_cast<int>(std::lround(cssHeight * ratio))};
}

}  // namespace engine
