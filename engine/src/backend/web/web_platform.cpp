// runPlatform in the browser: the page's canvas, a frame loop driven by the
// browser's animation frames, and page visibility as background and
// foreground. Drawing, input, fonts and audio are the SDL backend's.
//
// The canvas is sized by the page's style sheet; its pixels follow that size
// and the device's pixel ratio (within a budget, canvas_size.h) on every
// resize and orientation change, and each new size in pixels goes through
// the game's design-resolution rule. Only the
// page being hidden sends the game to the background: a page without the
// keyboard focus is still being watched.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "backend/sdl/sdl_fonts.h"
#include "backend/sdl/sdl_input.h"
#include "backend/sdl/sdl_renderer.h"
#include "backend/web/web_audio.h"
#include "backend/web/web_page.h"
#include "engine/application.h"
#include "engine/canvas_size.h"
#include "engine/desktop_audio.h"
#include "engine/frame_clock.h"
#include "engine/occluding_renderer.h"
#include "engine/platform.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/web_address.h"
#include "engine/scene_director.h"
#include "engine/time.h"
#include "engine/verbose.h"

namespace engine {

namespace {

constexpr const char* kWindowTitle = "Quarn";
constexpr uint64_t kTicksPerSecond = 1000000;  // the clock counts microseconds
constexpr int kMaxCatchUpSteps = 4;            // logic steps one animation frame may run after a stall
constexpr uint64_t kJitterPerSecond = 2000;    // animation-frame jitter tolerance: 1/2000 s

constexpr int kExitLaunchFailed = 1;
constexpr const char* kCanvas = "#canvas";
// Pixels the canvas may have: a 720p picture, a little more than the
// game's 1136x640 design points need.
constexpr double kCanvasPixelBudget = 1280.0 * 720.0;

uint64_t nowTicks() { return static_cast<uint64_t>(emscripten_get_now() * (kTicksPerSecond / 1000.0)); }

class WebPlatform {
public:
    WebPlatform(Application& app, const PlatformOptions& options)
        : app_(app), options_(options), clock_(kTicksPerSecond, kStepsPerSecond, kMaxCatchUpSteps,
                                               kTicksPerSecond / kJitterPerSecond) {}
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    /// Opens the canvas and launches the application; false on failure.
    bool start();
    /// One animation frame: events, the logic steps due, one drawing.
    void frame();
    /// The page calls this itself: while hidden it gets no animation frames
    /// in which an SDL event could be read.
    void setPageHidden(bool hidden) { hidden ? enterBackground() : enterForeground(); }
    /// The content that follows the page in the background has arrived.
    void contentArrived() {
        if (audio_) audio_->contentArrived();
    }
    /// Draw statistics summed over the frames drawn so far, as JSON.
    const char* drawTotalsJson();

private:
    bool openWindow();
    void installHooks();
    void installAudio();
    void fitCanvas();
    void updateFrameSize();
    void pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void enterBackground();
    void enterForeground();
    void draw();
    void addDrawTotals(const DrawStats& frame);
    bool step();
    void finish();

    Application& app_;
    PlatformOptions options_;
    SceneDirector& director_ = *SceneDirector::instance();
    FrameClock clock_;
    uint64_t lastTicks_ = 0;

    std::unique_ptr<sdl::FontLibrary> fonts_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<sdl::SdlRenderer> renderer_;
    // In front of renderer_ when the browser's WebGL draws (null otherwise).
    std::unique_ptr<OccludingRenderer> occluding_;
    std::unique_ptr<sdl::InputRouter> input_;
    web::WebAudioEngine* audio_ = nullptr;  // owned by AudioEngine once installed
    bool launched_ = false;
    bool drawn_ = false;
    bool background_ = false;
    bool clockReset_ = true;
    long stepsRun_ = 0;
    // Sums of every drawn frame's statistics, for the page's benchmark hook.
    struct DrawTotals {
        uint64_t frames = 0, drawCalls = 0, vertices = 0, clearsSkipped = 0;
        double blendedScreens = 0.0;
        double sparedScreens = 0.0;  // hidden rows the occluding renderer clipped away
    } drawTotals_;
    std::string drawTotalsText_;
};

bool WebPlatform::start() {
    fonts_ = std::make_unique<sdl::FontLibrary>();
    if (!openWindow()) return false;
    installHooks();
    installAudio();
    director_.setRenderer(nullptr);  // drawing happens once per animation frame, not per step
    if (!app_.onLaunched()) {
        std::fprintf(stderr, "quarn: the application did not launch\n");
        return false;
    }
    launched_ = true;
    traceStartUp("application launched");
    return true;
}

bool WebPlatform::openWindow() {
    // A touch is a touch: the page never sees a mouse made up from it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "quarn: cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    traceStartUp("video system");
    IMG_Init(IMG_INIT_PNG);
    // No depth or stencil buffer: SDL's renderer uses neither, and the browser
    // clears each after every picture. The alpha channel stays: an opaque
    // canvas costs the browser's software compositor more.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, app_.contextAttributes().alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Neither resizable nor high-DPI to SDL: fitCanvas sizes the canvas itself.
    window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options_.windowWidth,
                               options_.windowHeight, 0);
    if (!window_) {
        std::fprintf(stderr, "quarn: cannot use the page's canvas: %s\n", SDL_GetError());
        return false;
    }
    // The browser paces the frames: no swap interval to wait for.
    if (options_.renderer != RendererKind::Software) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdlRenderer_) std::fprintf(stderr, "quarn: no WebGL (%s); drawing without it\n", SDL_GetError());
    }
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        std::fprintf(stderr, "quarn: cannot draw in the canvas: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(sdlRenderer_, &info) == 0;
    if (known) verboseLog("renderer: %s", info.name);
    traceStartUp("canvas and renderer");
    renderer_ = std::make_unique<sdl::SdlRenderer>(sdlRenderer_, fonts_.get());
    // WebGL may well rasterise in software (no GPU): it shades every pixel
    // of a draw, hidden or not. SDL's own software renderer has its shortcuts.
    if (known && (info.flags & SDL_RENDERER_SOFTWARE) == 0) occluding_ = std::make_unique<OccludingRenderer>(*renderer_);
    input_ = std::make_unique<sdl::InputRouter>(window_);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false,
                                   [](int, const EmscriptenUiEvent*, void* self) -> EM_BOOL {
                                       static_cast<WebPlatform*>(self)->fitCanvas();
                                       return false;
                                   });
    fitCanvas();
    return true;
}

void WebPlatform::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const CanvasSize size = canvasSizeFor(cssWidth, cssHeight, emscripten_get_device_pixel_ratio(), kCanvasPixelBudget);
    if (size.width <= 0 || size.height <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != size.width || h != size.height) SDL_SetWindowSize(window_, size.width, size.height);
    updateFrameSize();
}

void WebPlatform::installHooks() {
    fonts_->install();
    PictureCache::install();
    SpriteSheetCache::install();
    setDefaultSaveFolderProvider([] { return std::string(web::kSaveFolder); });
    setWebAddressLauncher(&web::openInNewTab);
}

void WebPlatform::installAudio() {
    if (options_.mute) {
        AudioEngine::install(nullptr);
        return;
    }
    std::string error;
    std::unique_ptr<AudioEngine> desktop = createDesktopAudioEngine(error);
    if (!desktop) {
        std::fprintf(stderr, "quarn: no Web Audio (%s); playing without sound\n", error.c_str());
        AudioEngine::install(nullptr);
        return;
    }
    auto audio = std::make_unique<web::WebAudioEngine>(std::move(desktop), &web::contentPending);
    audio_ = audio.get();
    AudioEngine::install(std::move(audio));
}

void WebPlatform::updateFrameSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const Size pixels(static_cast<float>(w), static_cast<float>(h));
    if (pixels == director_.frameSize()) return;
    director_.setFrameSize(pixels);
    if (launched_ && options_.onFrameResized) options_.onFrameResized(pixels);
}

void WebPlatform::frame() {
    pumpEvents();
    const uint64_t now = nowTicks();
    const uint64_t elapsed = lastTicks_ == 0 ? 0 : now - lastTicks_;
    lastTicks_ = now;
    int steps = 0;
    bool running = true;
    if (clockReset_ || !director_.isAnimating()) {
        clock_.reset();
        clockReset_ = false;
    } else {
        const int due = clock_.advance(elapsed);
        for (; steps < due && running; ++steps) running = step();
    }
    if (!running || director_.isEnded()) {
        // A run cut short by its frame count shows the frame it stopped at.
        if (!director_.isEnded()) draw();
        finish();
        return;
    }
    draw();
    web::frameDone(steps);
}

void WebPlatform::draw() {
    if (background_) return;
    if (occluding_) {
        director_.drawFrame(*occluding_);
    } else {
        director_.drawFrame(*renderer_);
    }
    SDL_RenderPresent(sdlRenderer_);
    addDrawTotals(renderer_->lastFrameStats());
    if (!drawn_) traceStartUp("first frame drawn");
    drawn_ = true;
}

void WebPlatform::addDrawTotals(const DrawStats& frame) {
    ++drawTotals_.frames;
    drawTotals_.drawCalls += frame.drawCalls;
    drawTotals_.vertices += frame.vertices;
    drawTotals_.clearsSkipped += frame.clearSkipped ? 1 : 0;
    drawTotals_.blendedScreens += frame.blendedScreens();
    if (occluding_ && frame.outputPixels > 0.0) drawTotals_.sparedScreens += occluding_->sparedPixels() / frame.outputPixels;
}

const char* WebPlatform::drawTotalsJson() {
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%llu,\"drawCalls\":%llu,\"vertices\":%llu,\"clearsSkipped\":%llu,"
                  "\"blendedScreens\":%.3f,\"sparedScreens\":%.3f}",
                  static_cast<unsigned long long>(drawTotals_.frames),
                  static_cast<unsigned long long>(drawTotals_.drawCalls),
                  static_cast<unsigned long long>(drawTotals_.vertices),
                  static_cast<unsigned long long>(drawTotals_.clearsSkipped), drawTotals_.blendedScreens,
                  drawTotals_.sparedScreens);
    drawTotalsText_ = text;
    return drawTotalsText_.c_str();
}

bool WebPlatform::step() {
    if (director_.isEnded()) return false;
    if (director_.isAnimating()) {
        if (options_.beforeFrame) options_.beforeFrame(static_cast<long>(director_.frameNumber()) + 1);
        director_.mainLoop();
        ++stepsRun_;
    }
    if (director_.isEnded()) return false;
    return options_.maxFrames < 0 || stepsRun_ < options_.maxFrames;
}

void WebPlatform::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            handleWindowEvent(event.window);
        } else {
            input_->handle(event);
        }
    }
}

void WebPlatform::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: updateFrameSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input_->releaseAll(); break;
        default: break;
    }
}

void WebPlatform::enterBackground() {
    if (background_) return;
    background_ = true;
    input_->releaseAll();
    app_.onEnterBackground();
    web::pageHidden();
}

void WebPlatform::enterForeground() {
    if (!background_) return;
    background_ = false;
    clockReset_ = true;  // the time away is not caught up
    app_.onEnterForeground();
}

void WebPlatform::finish() {
    emscripten_cancel_main_loop();
    SettingsStore::closeShared();
    AudioEngine::instance().end();
    AudioEngine::install(nullptr);
    audio_ = nullptr;
    web::gameEnded();
}

void runFrame(void* platform) { static_cast<WebPlatform*>(platform)->frame(); }

// Lives as long as the page: the browser calls the loop after runPlatform.
WebPlatform* thePlatform = nullptr;

}  // namespace

int runPlatform(Application& app, const PlatformOptions& options) {
    WebPlatform* platform = thePlatform = new WebPlatform(app, options);
    if (!platform->start()) {
        web::launchFailed();
        return kExitLaunchFailed;
    }
    // Never returns: the browser runs the loop from here on, and the caller's
    // locals stay in place for it.
    emscripten_set_main_loop_arg(&runFrame, platform, 0, 1);
    return 0;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void quarn_web_visibility(int hidden) {
    if (engine::thePlatform != nullptr) engine::thePlatform->setPageHidden(hidden != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void quarn_web_content_arrived() {
    if (engine::thePlatform != nullptr) engine::thePlatform->contentArrived();
}

// The draw statistics summed over every drawn frame (the page's
// quarnDrawTotals, read by the frame-rate benchmark before and after its window).
extern "C" EMSCRIPTEN_KEEPALIVE const char* quarn_web_draw_totals_json() {
    return engine::thePlatform != nullptr ? engine::thePlatform->drawTotalsJson() : "{}";
}
