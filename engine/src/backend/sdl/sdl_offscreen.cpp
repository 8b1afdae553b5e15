/*
 * Draws the director's current frame into memory and can copy it out or save it as a PNG.
 * OffscreenTarget owns a surface, a software SDL renderer that draws into it and an SdlRenderer on
 * top; draw() has prepare() build or reuse all three, and capture() draws before it copies the
 * pixels. OffscreenCanvas wraps such a target together with a font library of its own, which it
 * installs as the core's metrics.
 */
#include "backend/sdl/sdl_offscreen.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "backend/sdl/sdl_fonts.h"
#include "engine/offscreen.h"
#include "engine/scene_director.h"

namespace engine {

namespace sdl {

OffscreenTarget::~OffscreenTarget() { release(); }

// Tears down from the top: the SDL renderer draws into the surface, so the surface goes last. The
// pointers are cleared because prepare() calls this and then builds anew.
void OffscreenTarget::release() {
    renderer_.reset();  // its textures go before the SDL renderer
    if (target_) SDL_DestroyRenderer(target_);
    if (surface_) SDL_FreeSurface(surface_);
    target_ = nullptr;
    surface_ = nullptr;
}

bool OffscreenTarget::prepare(int width, int height, std::string& error) {
    if (surface_ && surface_->w == width && surface_->h == height) return true;
    release();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) target_ = SDL_CreateSoftwareRenderer(surface_);
    // Catches a failed surface too, as target_ is still null from release(). The message is built
    // before the cleanup, whose SDL calls could replace the error text.
    if (!target_) {
        error = std::string("cannot make an offscreen picture of ") + std::to_string(width) + "x" +
                std::to_string(height) + " pixels: " + SDL_GetError();
        release();
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(target_, fonts_);
    renderer_->setOutputFormat(surface_->format->format);
    // The switches are kept in this object because a change of size makes a new renderer, which
    // has to be given them again.
    renderer_->setSoftwareShortcuts(shortcuts_);
    renderer_->setDamageTracking(tracking_);
    return true;
}

void OffscreenTarget::setDamageTracking(bool on) {
    tracking_ = on;
    if (renderer_) renderer_->setDamageTracking(on);
}

void OffscreenTarget::setSoftwareShortcuts(bool on) {
    shortcuts_ = on;
    if (renderer_) renderer_->setSoftwareShortcuts(on);
}

bool OffscreenTarget::draw(std::string& error) {
    SceneDirector& director = *SceneDirector::instance();
    const int width = static_cast<int>(std::lround(director.frameSize().width));
    const int height = static_cast<int>(std::lround(director.frameSize().height));
    if (width <= 0 || height <= 0) {
        error = "the frame size is empty";
        return false;
    }
    if (!prepare(width, height, error)) return false;
    director.drawFrame(*renderer_);
    // SDL may hold drawing commands back in a batch; without the flush capture() could copy a
    // surface that is not finished.
    SDL_RenderFlush(target_);
    return true;
}

bool OffscreenTarget::capture(RgbaImage& out, std::string& error) {
    if (!draw(error)) return false;
    const int width = surface_->w, height = surface_->h;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const auto* src = static_cast<const uint8_t*>(surface_->pixels);
    // Copied row by row because the surface's rows lie pitch bytes apart, which may be more than
    // the width * 4 bytes of pixels, while the output is tightly packed.
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4,
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface_->pitch),
                    static_cast<std::size_t>(width) * 4);
    }
    return true;
}

}  // namespace sdl

bool writePngFile(const std::string& path, const RgbaImage& image, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string problem;
    // Encoding comes before opening, so a picture that cannot be encoded leaves an existing file
    // untouched.
    if (!encodePng(image, bytes, problem)) {
        error = path + ": " + problem;
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closes the file even after a short write, and its result counts because buffered bytes may
    // reach the disk only now.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = path + ": writing failed";
        return false;
    }
    return true;
}

// The target holds a pointer to the fonts, so they are declared first and destroyed last.
struct OffscreenCanvas::State {
    sdl::FontLibrary fonts;
    sdl::OffscreenTarget target{&fonts};
};

OffscreenCanvas::OffscreenCanvas() : state_(std::make_unique<State>()) { state_->fonts.install(); }

// Defaulted here, where State is complete, as its unique_ptr needs in order to delete it.
OffscreenCanvas::~OffscreenCanvas() = default;

bool OffscreenCanvas::capture(RgbaImage& out, std::string& error) { return state_->target.capture(out, error); }

bool OffscreenCanvas::draw(std::string& error) { return state_->target.draw(error); }

bool OffscreenCanvas::savePng(const std::string& path, std::string& error) {
    RgbaImage image;
    // Nothing is written to path when the capture fails.
    return capture(image, error) && writePngFile(path, image, error);
}

void OffscreenCanvas::setSoftwareShortcuts(bool on) { state_->target.setSoftwareShortcuts(on); }

void OffscreenCanvas::setDamageTracking(bool on) { state_->target.setDamageTracking(on); }

// Like the two getters below, this asks the current renderer: there is none before the first
// successful draw, and a new frame size replaces it.
uint64_t OffscreenCanvas::geometryCalls() const {
    return state_->target.renderer() ? state_->target.renderer()->geometryCalls() : 0;
}

DrawStats OffscreenCanvas::lastFrameStats() const {
    return state_->target.renderer() ? state_->target.renderer()->lastFrameStats() : DrawStats();
}

uint64_t OffscreenCanvas::labelRenders() const {
    return state_->target.renderer() ? state_->target.renderer()->labelRenders() : 0;
}

}  // namespace engine
