// runPlatform: the desktop window, its frame loop and the platform hooks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

#include "backend/sdl/sdl_fonts.h"
#include "backend/sdl/sdl_input.h"
#include "backend/sdl/sdl_offscreen.h"
#include "backend/sdl/sdl_renderer.h"
#include "backend/sdl/sdl_renderer_choice.h"
#include "engine/application.h"
#include "engine/desktop_audio.h"
#include "engine/frame_pacer.h"
#include "engine/offscreen.h"
#include "engine/platform.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/file_access.h"
#include "engine/resources/late_audio_engine.h"
#include "engine/resources/rgba_image.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/web_address.h"
#include "engine/scene_director.h"
#include "engine/time.h"
#include "engine/verbose.h"
#include "engine/window_mode.h"

namespace engine {

namespace {

constexpr const char* kWindowTitle = "Quarn";
// The view's name: the window class / application id the desktop sees, and
// the folder of the user's data.
constexpr const char* kViewName = "quarn";
constexpr const char* kWindowIcon = "icons/quarn_64.png";
constexpr int kMinimumWindowWidth = 320;   // pixels
constexpr int kMinimumWindowHeight = 180;
constexpr int kMaxCatchUpSteps = 4;        // logic steps one displayed frame may run after a stall
constexpr int kIdleWaitMs = 100;           // event wait while in the background
constexpr uint64_t kNanosPerSecond = 1000000000ull;

constexpr int kExitLaunchFailed = 1;
constexpr int kExitScreenshotFailed = 2;

std::string preferencePath() {
    // SDL takes an empty XDG_DATA_HOME as set and would save below "/"; the
    // XDG rules say empty means unset, which the store's own default obeys.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '\0') return std::string();
    char* path = SDL_GetPrefPath("", kViewName);
    if (!path) return std::string();
    std::string folder(path);
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Without a display SDL falls back to drawing into memory: a window nobody can
// see would leave the player waiting for nothing. Asking for a driver by
// SDL_VIDEODRIVER (a console's kmsdrm, a test's dummy) is deliberate and allowed.
bool variableSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

bool invisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void reportNoDisplay() {
    std::fprintf(stderr, "quarn: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                         "to play without a window, run with --headless\n");
}

class Platform {
public:
    Platform(Application& app, const PlatformOptions& options) : app_(app), options_(options) {}
    ~Platform() { shutDown(); }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    int run();

private:
    bool startWindow();
    SDL_Window* openWindow();
    void installHooks();
    void installAudio();
    void openAudio();
    void setWindowIcon();
    void updateFrameSize();
    void shutDown();

    int runHeadless();
    int runWindowed();
    bool pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    bool handleShortcut(const SDL_KeyboardEvent& key);
    void enterBackground();
    void enterForeground();
    void toggleFullscreen();
    void saveUserScreenshot();
    int displayRefreshRate() const;
    void reportEverySecond(uint64_t now);
    void sleepUntil(uint64_t tick);
    void checkWindowSurface();
    void present();

    /// One logic step; false when the run is over.
    bool step();
    bool writeScreenshot(const std::string& path);
    bool captureWindow(RgbaImage& image, std::string& error);

    Application& app_;
    PlatformOptions options_;
    SceneDirector& director_ = *SceneDirector::instance();

    bool sdlStarted_ = false;
    std::unique_ptr<sdl::FontLibrary> fonts_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<sdl::SdlRenderer> renderer_;
    std::unique_ptr<sdl::InputRouter> input_;
    std::unique_ptr<sdl::OffscreenTarget> shots_;
    bool launched_ = false;
    bool dropsPixels_ = false;
    bool background_ = false;
    bool redraw_ = false;

    long stepsRun_ = 0;
    long presents_ = 0;
    // --verbose: counts at the last report.
    uint64_t reportedAt_ = 0;
    long presentsReported_ = 0;
    long stepsReported_ = 0;
    double damagedShares_ = 0.0;  // summed over the presents since the last report
    // The window surface the software renderer drew the last frame into.
    const SDL_Surface* surface_ = nullptr;
    const void* surfacePixels_ = nullptr;
    bool screenshotDue_ = false;
    int exitCode_ = 0;
    bool clockReset_ = false;
};

int Platform::run() {
    screenshotDue_ = !options_.screenshotPath.empty();
    if (options_.screenshotFrame < 1) options_.screenshotFrame = 1;

    SDL_SetHint(SDL_HINT_APP_NAME, kViewName);
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", kViewName);
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", kViewName);

    fonts_ = std::make_unique<sdl::FontLibrary>();
    if (!options_.headless && !startWindow()) return kExitLaunchFailed;
    installHooks();
    installAudio();

    director_.setRenderer(nullptr);  // drawing happens once per displayed frame, not per step
    if (options_.headless) {
        director_.setFrameSize(Size(static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)));
    } else {
        updateFrameSize();
    }
    if (!app_.onLaunched()) {
        std::fprintf(stderr, "quarn: the application did not launch\n");
        return kExitLaunchFailed;
    }
    launched_ = true;
    if (window_) setWindowIcon();
    return options_.headless ? runHeadless() : runWindowed();
}

SDL_Window* Platform::openWindow() {
    const PlatformOptions& o = options_;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          o.windowWidth, o.windowHeight, flags);
    if (!window) {
        std::fprintf(stderr, "quarn: cannot open a %dx%d window: %s\n", o.windowWidth,
                     o.windowHeight, SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    return window;
}

bool Platform::startWindow() {
    // Touches are touches and clicks are clicks: no synthetic copies either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const bool driverAsked = variableSet("SDL_VIDEODRIVER");
    if (!driverAsked && !variableSet("DISPLAY") && !variableSet("WAYLAND_DISPLAY")) {
        reportNoDisplay();
        return false;
    }
    // Game controllers start after the first frame is shown (they take a
    // few milliseconds); SDL then reports the pads already plugged in.
    // The game takes no typed text, so X's input method need not read the
    // locale's compose table (a third of the video start). Unset again once
    // SDL has opened it: programs started from the game keep their compose keys.
    const bool composeSkipped = std::getenv("XCOMPOSEFILE") == nullptr && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (composeSkipped) unsetenv("XCOMPOSEFILE");
    if (started != 0) {
        std::fprintf(stderr, "quarn: cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    if (!driverAsked && invisibleDriver(SDL_GetCurrentVideoDriver())) {
        reportNoDisplay();
        return false;
    }
    traceStartUp("video system");

    const ContextAttributes attributes = app_.contextAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attributes.multisampling ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attributes.multisampling ? 4 : 0);

    window_ = openWindow();
    if (!window_) return false;
    std::string choice;
    sdlRenderer_ = sdl::createWindowRenderer(window_, options_.renderer, [this] { return openWindow(); }, choice);
    if (!sdlRenderer_) {
        std::fprintf(stderr, "quarn: cannot draw in the window: %s\n", SDL_GetError());
        return false;
    }
    verboseLog("renderer: %s", choice.c_str());
    traceStartUp("window and renderer");
    renderer_ = std::make_unique<sdl::SdlRenderer>(sdlRenderer_, fonts_.get());
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_);
    if (SDL_BYTESPERPIXEL(windowFormat) == 4 && windowFormat != SDL_PIXELFORMAT_ARGB2101010) {
        renderer_->setOutputFormat(windowFormat);
    }
    // A screenshot asked for on the command line is drawn offscreen, like a
    // headless one, from the pictures' own pixels: keep them then.
    dropsPixels_ = options_.screenshotPath.empty();
    renderer_->setDropsPixelsAfterUpload(dropsPixels_);
    input_ = std::make_unique<sdl::InputRouter>(window_);
    return true;
}

void Platform::installHooks() {
    fonts_->install();
    PictureCache::install();
    SpriteSheetCache::install();
    setDefaultSaveFolderProvider(&preferencePath);
    setWebAddressLauncher([](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
    if (window_ != nullptr) {
        installFullscreenSwitch({[this] { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; },
                                 [this](bool on) {
                                     if (isFullscreen() != on) toggleFullscreen();
                                 }});
    }
}

namespace {

// The sound library below SDL prints its own lines about a missing device
// (several per attempt) straight to stderr; the game's one line says enough.
class QuietStandardError {
public:
    QuietStandardError() {
        if (isVerbose()) return;
        std::fflush(stderr);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (sink < 0) return;
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0) ::dup2(sink, STDERR_FILENO);
        ::close(sink);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

std::unique_ptr<AudioEngine> openAudioQuietly(std::string& error) {
    QuietStandardError quiet;
    return createDesktopAudioEngine(error);
}

}  // namespace

// In a window the sound opens once the first frame is shown (openAudio);
// a stand-in keeps what the game asks for until then.
void Platform::installAudio() {
    if (options_.headless || options_.mute) {
        AudioEngine::install(nullptr);
        return;
    }
    AudioEngine::install(std::make_unique<LateAudioEngine>());
}

void Platform::openAudio() {
    if (options_.headless || options_.mute) return;
    std::string error;
    std::unique_ptr<AudioEngine> audio = openAudioQuietly(error);
    if (!audio) std::fprintf(stderr, "quarn: no audio device (%s); playing without sound\n", error.c_str());
    LateAudioEngine::handOver(std::move(audio));
}

// Through the game's own picture reader: a library for this one picture
// would cost every start its loading time.
void Platform::setWindowIcon() {
    RgbaImage image;
    std::string error;
    if (!loadPictureFile(kWindowIcon, image, error)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void Platform::updateFrameSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const Size pixels(static_cast<float>(w), static_cast<float>(h));
    if (pixels == director_.frameSize()) return;
    director_.setFrameSize(pixels);
    if (launched_ && options_.onFrameResized) options_.onFrameResized(pixels);
    redraw_ = true;
}

void Platform::shutDown() {
    AudioEngine::instance().end();
    AudioEngine::install(nullptr);
    setWebAddressLauncher({});
    installFullscreenSwitch({});
    // The save-folder provider stays: the settings store may still flush
    // into that folder after the window is gone, and it needs no SDL state.
    shots_.reset();
    input_.reset();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    sdlRenderer_ = nullptr;
    window_ = nullptr;
    fonts_.reset();
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

// ---- the loop ----

bool Platform::step() {
    if (director_.isEnded()) return false;
    if (options_.maxFrames >= 0 && stepsRun_ >= options_.maxFrames) return false;  // --frames 0 runs none
    if (director_.isAnimating()) {
        if (options_.beforeFrame) options_.beforeFrame(static_cast<long>(director_.frameNumber()) + 1);
        director_.mainLoop();
        ++stepsRun_;
        if (screenshotDue_ && static_cast<long>(director_.frameNumber()) >= options_.screenshotFrame) {
            screenshotDue_ = false;
            if (!writeScreenshot(options_.screenshotPath)) exitCode_ = kExitScreenshotFailed;
            if (options_.headless && (options_.maxFrames < 0 || exitCode_ != 0)) return false;
        }
    }
    if (director_.isEnded()) return false;
    return options_.maxFrames < 0 || stepsRun_ < options_.maxFrames;
}

bool Platform::writeScreenshot(const std::string& path) {
    RgbaImage image;
    std::string error;
    bool ok = false;
    if (dropsPixels_) {
        // The pictures live only in the window's renderer: read the window.
        ok = captureWindow(image, error);
    } else {
        if (!shots_) shots_ = std::make_unique<sdl::OffscreenTarget>(fonts_.get());
        ok = shots_->capture(image, error);
    }
    if (!ok) error = path + ": " + error;
    else ok = writePngFile(path, image, error);  // its message names the file
    if (!ok) std::fprintf(stderr, "quarn: screenshot %s\n", error.c_str());
    return ok;
}

bool Platform::captureWindow(RgbaImage& image, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = SDL_GetError();
        return false;
    }
    director_.drawFrame(*renderer_);
    // This frame is read, not shown: the next one is drawn and shown whole.
    renderer_->invalidateOutput();
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

int Platform::runHeadless() {
    bool first = true;
    while (step()) {
        if (first) {
            first = false;
            app_.onFirstFrameShown();
        }
        if (!director_.isAnimating()) {
            // Nothing would ever change again: no window can bring it back.
            std::fprintf(stderr, "quarn: the frame loop was stopped; ending the headless run\n");
            break;
        }
    }
    if (screenshotDue_) {
        std::fprintf(stderr, "quarn: screenshot %s: the run ended before frame %ld\n", options_.screenshotPath.c_str(),
                     options_.screenshotFrame);
        exitCode_ = kExitScreenshotFailed;
    }
    return exitCode_;
}

int Platform::runWindowed() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    FramePacer pacer(frequency, kStepsPerSecond, kMaxCatchUpSteps, displayRefreshRate());
    bool running = true;
    while (running) {
        if (!pumpEvents()) break;
        const uint64_t now = SDL_GetPerformanceCounter();
        if (clockReset_ || !director_.isAnimating()) {
            pacer.reset(now);
            clockReset_ = false;
        } else {
            const int steps = pacer.advance(now);
            for (int i = 0; i < steps && running; ++i) running = step();
            if (presents_ == 0 && steps > 0) traceStartUp("first step");
        }
        if (!running || director_.isEnded()) break;
        if (background_ && !redraw_) {
            SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
            continue;
        }
        if (pacer.presentDue(now) || redraw_) {
            redraw_ = false;
            checkWindowSurface();
            director_.drawFrame(*renderer_);
            present();
            // A frame like the last shows nothing new and still counts.
            pacer.presented(now);
            if (++presents_ == 1) {
                traceStartUp("first present");
                app_.onFirstFrameShown();
                traceStartUp("the rest of the content");
                if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) verboseLog("no game controllers: %s", SDL_GetError());
                traceStartUp("game controllers");
                openAudio();
                traceStartUp("audio");
            }
        }
        if (isVerbose()) reportEverySecond(now);
        sleepUntil(pacer.nextWake());
    }
    return exitCode_;
}

// The software renderer redraws only what changed into the window surface,
// which keeps the last frame's pixels until SDL makes it anew.
void Platform::checkWindowSurface() {
    if (!renderer_->tracksDamage()) return;
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const void* pixels = surface ? surface->pixels : nullptr;
    if (surface != surface_ || pixels != surfacePixels_) renderer_->invalidateOutput();
    surface_ = surface;
    surfacePixels_ = pixels;
}

// SDL's software present copies the whole surface to the window; only the
// changed rectangles need to go (the surface holds the rest as shown).
void Platform::present() {
    damagedShares_ += renderer_->lastFrameStats().damagedShare();
    if (!renderer_->tracksDamage()) {
        SDL_RenderPresent(sdlRenderer_);
        return;
    }
    SDL_RenderFlush(sdlRenderer_);
    const std::vector<SDL_Rect>& damage = renderer_->lastDamage();
    if (!damage.empty()) SDL_UpdateWindowSurfaceRects(window_, damage.data(), static_cast<int>(damage.size()));
}

void Platform::reportEverySecond(uint64_t now) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    if (reportedAt_ == 0) {
        reportedAt_ = now;
        return;
    }
    if (now - reportedAt_ < frequency) return;
    const double seconds = static_cast<double>(now - reportedAt_) / static_cast<double>(frequency);
    const DrawStats& d = renderer_->lastFrameStats();
    const long presents = presents_ - presentsReported_;
    verboseLog("frames: %.1f presents/s, %.1f steps/s; last frame %llu draw calls, %llu vertices, "
               "%.2f screens blended, clear %s; redrawn %.1f %% of the screen a frame",
               static_cast<double>(presents) / seconds, static_cast<double>(stepsRun_ - stepsReported_) / seconds,
               static_cast<unsigned long long>(d.drawCalls), static_cast<unsigned long long>(d.vertices),
               d.blendedScreens(), d.clearSkipped ? "skipped" : "drawn",
               presents > 0 ? 100.0 * damagedShares_ / static_cast<double>(presents) : 0.0);
    damagedShares_ = 0.0;
    reportedAt_ = now;
    presentsReported_ = presents_;
    stepsReported_ = stepsRun_;
}

int Platform::displayRefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Platform::sleepUntil(uint64_t tick) {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (tick <= now) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t ticks = std::min<uint64_t>(tick - now, frequency);  // never more than a second
    const uint64_t nanos = ticks * kNanosPerSecond / frequency;
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanos));
}

bool Platform::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
            case SDL_KEYDOWN:
                if (handleShortcut(event.key)) break;
                input_->handle(event);
                break;
            default: input_->handle(event); break;
        }
    }
    return true;
}

bool Platform::handleShortcut(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
        if (!key.repeat) toggleFullscreen();
        return true;
    }
    if (sym == SDLK_F12) {
        if (!key.repeat) saveUserScreenshot();
        return true;
    }
    return false;
}

void Platform::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            renderer_->invalidateOutput();
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
            renderer_->invalidateOutput();
            [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) == 0) enterForeground();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // What the window showed may be gone: all of it is drawn and shown again.
            renderer_->invalidateOutput();
            redraw_ = true;
            break;
        default: break;
    }
}

void Platform::enterBackground() {
    if (background_) return;
    background_ = true;
    input_->releaseAll();
    app_.onEnterBackground();
}

void Platform::enterForeground() {
    if (!background_) return;
    background_ = false;
    clockReset_ = true;  // the time away is not caught up
    app_.onEnterForeground();
}

void Platform::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "quarn: cannot switch full screen: %s\n", SDL_GetError());
    }
    updateFrameSize();
    noteFullscreenChanged(isFullscreen());
}

// Beside the settings in use, so that "--save-dir" moves the pictures too.
void Platform::saveUserScreenshot() {
    const std::string folder = SettingsStore::shared().folder();
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string path = folder + "/quarn-" + stamp + ".png";
    if (writeScreenshot(path)) std::fprintf(stderr, "quarn: screenshot saved to %s\n", path.c_str());
}

}  // namespace

int runPlatform(Application& app, const PlatformOptions& options) {
    Platform platform(app, options);
    return platform.run();
}

}  // namespace engine
