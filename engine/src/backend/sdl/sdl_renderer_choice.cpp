/*
 * Chooses between SDL's accelerated and software renderers for a window and puts the reason into
 * words. The cheap evidence comes first: the requested kind and SDL's driver hint, then
 * environment variables and device files, all read before OpenGL is loaded. If none of that
 * settles on software, an accelerated renderer is created and its OpenGL renderer string examined.
 * When the string names a software rasteriser and acceleration was not demanded, the window is
 * replaced and SDL draws it in software.
 */
#include "backend/sdl/sdl_renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace engine::sdl {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, for glGetString
// Matched as substrings of lowercased text, so each entry must itself be lower case.
const char* const kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
// Where Linux shows graphics devices that could rasterise in hardware.
const char* const kGpuDeviceFolder = "/dev/dri";
const char* const kNvidiaDevice = "/dev/nvidia0";

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool hasGpuDevice() {
    std::error_code error;
    if (std::filesystem::exists(kNvidiaDevice, error)) return true;
    // With the error argument a missing folder gives an empty loop instead of an exception, which
    // then counts as no device.
    for (const auto& entry : std::filesystem::directory_iterator(kGpuDeviceFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

// The GL_RENDERER string of the renderer's current OpenGL context, or "".
std::string glRendererString(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The prefix accepts opengl, opengles and opengles2 alike; other SDL backends have no such
    // string to ask for.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return "";
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "?";
}

SDL_Renderer* createSoftware(SDL_Window* window) {
    // Otherwise SDL may put the software renderer's picture on the screen
    // through an OpenGL texture, loading the very rasteriser we avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* createAccelerated(SDL_Window* window) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

}  // namespace

bool namesSoftwareRasteriser(const std::string& glRenderer) {
    const std::string name = lowered(glRenderer);
    for (const char* rasteriser : kSoftwareRasterisers) {
        if (name.find(rasteriser) != std::string::npos) return true;
    }
    return false;
}

bool onlySoftwareOpenGl(std::string& why) {
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty and "0" all leave the question open for the checks below.
    if (always && *always && std::string(always) != "0") {
        why = "LIBGL_ALWAYS_SOFTWARE is set";
        return true;
    }
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    if (gallium && namesSoftwareRasteriser(gallium)) {
        why = std::string("GALLIUM_DRIVER is ") + gallium;
        return true;
    }
    if (!hasGpuDevice()) {
        why = "no GPU device, so OpenGL would be a software rasteriser";
        return true;
    }
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window*& window, RendererKind kind, const std::function<SDL_Window*()>& openWindow,
                                   std::string& description) {
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A software driver hint wins even over a request for Accelerated.
    if (kind == RendererKind::Software || (forced && lowered(forced) == "software")) {
        description = "software (asked for)";
        return createSoftware(window);
    }
    std::string why;
    // A forced driver skips this guess, but under Automatic the renderer it yields is still
    // checked further down.
    if (kind == RendererKind::Automatic && !forced && onlySoftwareOpenGl(why)) {
        description = "software (auto: " + why + ")";
        return createSoftware(window);
    }
    SDL_Renderer* renderer = createAccelerated(window);
    if (!renderer) {
        // The error is read before createSoftware, whose own SDL calls could overwrite the
        // message.
        description = std::string("software (no accelerated renderer: ") + SDL_GetError() + ")";
        return createSoftware(window);
    }
    const std::string gl = glRendererString(renderer);
    const std::string name = rendererName(renderer) + (gl.empty() ? "" : " on " + gl);
    // An empty string, as from a backend other than OpenGL, names no rasteriser, so that renderer
    // stays. An Accelerated request keeps even llvmpipe.
    if (kind == RendererKind::Accelerated || !namesSoftwareRasteriser(gl)) {
        description = name + (kind == RendererKind::Accelerated ? " (asked for)" : " (auto)");
        return renderer;
    }
    // A window that held an OpenGL context keeps OpenGL loaded: start afresh.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    // The parameter is a reference, so the caller's pointer follows to the new window, or becomes
    // null when opening fails.
    window = openWindow();
    description = "software (auto: the accelerated renderer was " + name + ", a software rasteriser)";
    return window ? createSoftware(window) : nullptr;
}

}  // namespace engine::sdl
