#pragma once

// Which SDL_Renderer draws the window. An "accelerated" renderer backed by a
// software rasteriser (Mesa's llvmpipe, softpipe, swrast) costs several
// times the CPU and memory of SDL's own software renderer for the same
// picture, so the automatic choice avoids it.

#include <functional>
#include <string>

#include <SDL.h>

#include "engine/platform.h"

namespace engine::sdl {

/// Whether an OpenGL renderer string names a software rasteriser.
bool namesSoftwareRasteriser(const std::string& glRenderer);

/// Whether this machine can only rasterise OpenGL in software, judged
/// without loading OpenGL: no GPU device, or Mesa told to use software.
/// why says what gave it away.
bool onlySoftwareOpenGl(std::string& why);

/// Makes the window's renderer as asked. The automatic choice may close the
/// window and open it again (an OpenGL window cannot go back to plain
/// drawing), so `window` can change; openWindow makes a new one. Returns
/// null with SDL's error when nothing can draw. `description` tells what
/// was chosen and why (for --verbose).
SDL_Renderer* createWindowRenderer(SDL_Window*& window, RendererKind kind, const std::function<SDL_Window*()>& openWindow,
                                   std::string& description);

}  // namespace engine::sdl
