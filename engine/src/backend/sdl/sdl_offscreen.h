#pragma once

// A software SDL_Renderer drawing into a surface of its own, no window
// needed. The platform's screenshots and OffscreenCanvas share it.

#include <memory>
#include <string>

#include <SDL.h>

#include "backend/sdl/sdl_renderer.h"
#include "engine/resources/rgba_image.h"

namespace engine::sdl {

class FontLibrary;

class OffscreenTarget {
public:
    explicit OffscreenTarget(FontLibrary* fonts) : fonts_(fonts) {}
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Draws the director's current frame at its frame size into out.
    bool capture(RgbaImage& out, std::string& error);
    /// The same without reading the picture back.
    bool draw(std::string& error);
    SdlRenderer* renderer() const { return renderer_.get(); }
    void setSoftwareShortcuts(bool on);
    void setDamageTracking(bool on);

private:
    bool prepare(int width, int height, std::string& error);
    void release();

    FontLibrary* fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* target_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool shortcuts_ = true;
    bool tracking_ = true;
};

}  // namespace engine::sdl
