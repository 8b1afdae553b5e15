#pragma once

// Pictures of frames without a window: the director's current frame drawn
// by the desktop backend's software renderer into an RGBA picture or a PNG
// file. Screenshots, visual checks and drawing benchmarks use it. Part of the
// SDL backend (library engine_sdl); no SDL type shows here.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/draw_cost.h"
#include "engine/resources/rgba_image.h"

namespace engine {

class OffscreenCanvas {
public:
    /// Starts what drawing needs (fonts through SDL2_ttf) and installs the
    /// TrueType font metrics, so labels created afterwards lay out as they
    /// are drawn. Canvases nest: destroy them in reverse order.
    OffscreenCanvas();
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    /// Draws the director's current frame (SceneDirector::drawFrame) at the
    /// director's frame size in pixels. On failure returns false with error.
    bool capture(RgbaImage& out, std::string& error);
    /// Draws the director's current frame into the canvas's own picture
    /// without reading it back (benchmarks).
    bool draw(std::string& error);
    /// capture, then writes the picture as a PNG file.
    bool savePng(const std::string& path, std::string& error);

    /// Whether the software renderer's shortcuts are taken (on by default):
    /// pictures stretched once and kept, large translucent pictures drawn in
    /// cells by their cover. Either way the picture is the same; tests
    /// compare the two.
    void setSoftwareShortcuts(bool on);
    /// Whether a capture redraws only where the frame differs from the one
    /// before (on by default; the canvas keeps its picture between
    /// captures). Either way the picture is the same; tests compare the two.
    void setDamageTracking(bool on);

    /// SDL_RenderGeometry calls of the last capture (batching checks).
    uint64_t geometryCalls() const;
    /// What the last capture cost (draw_cost.h; damagedShare: what it redrew).
    DrawStats lastFrameStats() const;
    /// Label textures made so far (label cache checks).
    uint64_t labelRenders() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Writes an RGBA picture as a PNG file; false with error naming the file.
bool writePngFile(const std::string& path, const RgbaImage& image, std::string& error);

}  // namespace engine
