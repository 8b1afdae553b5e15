#pragma once

// The desktop platform: window, drawing, input, audio and the frame loop.
// The implementation lives in the SDL backend (library engine_sdl); nothing
// of SDL shows here.
//
// runPlatform, in order:
//   1. opens the window "Quarn" (resizable) or, headless, none; asks for the
//      drawing context the application wants (contextAttributes);
//   2. installs the picture loader, font metrics and label drawing, the audio
//      engine (silent when muted, headless or without an audio device), the
//      save folder and the web-address launcher;
//   3. sets the director's frame size to the window's size in pixels and
//      calls app.onLaunched() (false: returns 1);
//   4. runs the loop: logic steps at exactly 60 per second, whatever the
//      display's refresh (headless: as fast as the machine allows); a frame
//      is drawn and presented only after a new step, never more often than
//      the display refreshes, and the loop sleeps by the clock in between
//      (frame_pacer.h), whatever vsync the renderer claims; the first step
//      runs before the first present; until the director ends, the window
//      is closed or maxFrames steps have run;
//   5. ends the audio engine (a fresh silent one is installed), removes the
//      web-address launcher and the font metrics, closes the window. The
//      director is left as it is (its scene still runs); the picture and
//      sprite-frame caches and the save folder stay installed.
//
// In the window: losing the focus or being minimised calls
// app.onEnterBackground(), coming back app.onEnterForeground() (steps run
// only while the director is animating). F11 and Alt+Enter toggle full
// screen, F12 saves a screenshot in the save folder; the game never sees
// these keys. The window is the view named "quarn" (window class,
// application id), 8-bit colour and alpha, 24-bit depth, 8-bit stencil as
// the application asks.
//
// Frame numbers are the director's: frame 1 is the first logic step.

#include <functional>
#include <string>

#include "engine/geometry.h"

namespace engine {

class Application;

/// How the window is drawn. Automatic takes the accelerated renderer unless
/// it would be a software rasteriser (llvmpipe, softpipe, swrast), which
/// costs more than SDL's own software renderer for the same picture.
enum class RendererKind { Automatic, Accelerated, Software };

struct PlatformOptions {
    /// Window size in pixels (the first frame size).
    int windowWidth = 1136;
    int windowHeight = 640;
    bool fullscreen = false;
    RendererKind renderer = RendererKind::Automatic;
    /// No window, no audio device, no drawing (except a screenshot frame).
    bool headless = false;

    /// When not empty: a PNG of the frame drawn right after logic step
    /// screenshotFrame (values below 1 count as 1), rendered with the
    /// software renderer offscreen, in windowed and headless runs. A headless
    /// run with maxFrames = -1 stops once it is written.
    std::string screenshotPath;
    long screenshotFrame = 1;

    /// Logic steps to run, then stop (0: none); -1 = until the game ends.
    long maxFrames = -1;
    /// The silent audio engine, even when a device exists.
    bool mute = false;

    /// Called at the start of each logic step, before its input is
    /// dispatched, with that step's frame number (scripted input: queue
    /// touches and keys on the director here).
    std::function<void(long frame)> beforeFrame;

    /// Called when the window's size in pixels changes (after the director's
    /// frame size is set), to recompute the design resolution with the
    /// game's rule. Without it the design resolution stays and only the
    /// scale follows the window.
    std::function<void(const Size& framePixels)> onFrameResized;
};

/// Runs the application until it ends. Returns the process exit code: 0 on
/// a normal end, 1 when the window, the renderer or the launch failed, 2 when
/// the screenshot could not be written (each failure is reported on stderr).
int runPlatform(Application& app, const PlatformOptions& options);

}  // namespace engine
