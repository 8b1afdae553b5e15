#pragma once

#include <memory>

#include "app/first_scene.h"
#include "engine/application.h"
#include "engine/geometry.h"

// The game's answer to the platform's application calls: start-up, the
// drawing context, background and foreground.
class QuarnApplication : public engine::Application {
public:
    /// firstLevel: the level to start in (command line), or kStartAtTitle.
    explicit QuarnApplication(int firstLevel = kStartAtTitle);
    /// Ends the audio engine.
    ~QuarnApplication() override;

    engine::ContextAttributes contextAttributes() override;
    /// The start-up sequence; always true.
    bool onLaunched() override;
    /// Stops the frame loop, then pauses all audio.
    void onEnterBackground() override;
    /// Starts the frame loop, then resumes all audio.
    void onEnterForeground() override;
    /// Registers the armatures the first frame did not use, so that creating
    /// a level later reads none from storage.
    void onFirstFrameShown() override;

    int firstLevel() const { return firstLevel_; }
    void setFirstLevel(int level) { firstLevel_ = level; }

    /// The process's application object. Installing a new one deletes the
    /// previous one; installing null deletes it.
    static QuarnApplication* install(std::unique_ptr<QuarnApplication> app);
    static QuarnApplication* installed();

private:
    int firstLevel_;
};

/// Sets the director's design resolution for a window of framePixels by the
/// game's rule (designResolutionFor), with the no-border policy.
void applyDesignResolution(const engine::Size& framePixels);

/// The window took a new shape: the design resolution follows it and the
/// screens on display are told (kViewChangedEvent).
void followWindowShape(const engine::Size& framePixels);
