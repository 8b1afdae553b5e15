#pragma once

// How many pixels a browser canvas gets. The page sizes the canvas in CSS
// pixels; a phone has two or three device pixels to each. The game's
// pictures are drawn for its design resolution, so device pixels beyond a
// budget add no detail, only the cost of filling them every frame: the
// canvas gets the device's pixel ratio, lowered (never below 1) until the
// picture fits maxPixels.

namespace engine {

struct CanvasSize {
    int width = 0;   // pixels
    int height = 0;
};

CanvasSize canvasSizeFor(double cssWidth, double cssHeight, double devicePixelRatio, double maxPixels);

}  // namespace engine
