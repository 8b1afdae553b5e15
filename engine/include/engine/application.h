#pragma once

// The application's entry points as the platform calls them.

namespace engine {

struct ContextAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    bool multisampling = false;
};

class Application {
public:
    /// Becomes the current application.
    Application();
    /// Stops being the current one.
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The drawing context the platform should create.
    virtual ContextAttributes contextAttributes() { return {}; }
    /// Launch finished (the director exists, the window may): set up and run
    /// the first scene. false aborts.
    virtual bool onLaunched() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
    /// The first frame is on the screen (headless: the first step has run):
    /// the time to load what that frame did not need.
    virtual void onFirstFrameShown() {}

    /// The last constructed application still alive, or null.
    static Application* current();
};

}  // namespace engine
