#pragma once

// The scene director: the frame loop, the running scene, the screen mapping.
//
// One frame (stepFrame), a fixed step of 1/60 s:
//   1. scene changes: a pending runScene/replaceScene takes effect, or the
//      running fade advances one step (below);
//   2. input: queued touches and keys are dispatched in queue order;
//   3. scheduled updates, in the order they were scheduled (timing: node.h);
//   4. actions, in the order they were started (actions.h);
//   5. the frame number goes up; with a renderer, the running scene and then
//      the notification node are drawn (the fade colour over the scene);
//   6. the release pool is drained.
// The same queued inputs give the same frames, always.
//
// Slow motion (setStepShare): at a share below 100 % some frames only count
// and draw; steps 1 to 4 run in those frames whose running sum of the share
// reaches another 100 (at 50 %: every second frame, the first being frame 2).
// Input queued meanwhile waits, in order, for the next frame that steps, so
// the same inputs given at the same steps give the same game.
//
// Scene changes take effect at step 1 of the next frame:
// - runScene / replaceScene(scene): the old scene gets onExitTransitionStarting,
//   onExit and cleanup and is released; the new one gets onEnter and at once
//   onEnterTransitionFinished.
// - replaceScene(scene, seconds, colour): N = max(2, round(seconds * 60))
//   steps, H = N / 2. The fade starts at step 1 of frame S (the frame after
//   the call) and runs over frames S .. S + N - 1; in frame S + j - 1
//   (j = 1..N):
//     j = 1      old scene: onExitTransitionStarting
//     j <= H     the old scene is drawn under the colour at opacity
//                floor(255 * j / H) (fully covered at j = H)
//     j = H + 1  old scene: onExit, cleanup, released; new scene: onEnter;
//                it is the running scene from now on
//     j > H      the new scene is drawn under opacity floor(255 * (N - j) / (N - H))
//     j = N      new scene: onEnterTransitionFinished; the fade is over.
//   For the 1.0 s fade: 60 frames; the old scene still updates in the first
//   30, the new scene enters at the start of the 31st and gets
//   onEnterTransitionFinished at the start of the 60th. Touches and keys are
//   not delivered during a fade (custom events are). In the input step of
//   the frame a fade ends, every key and finger still down is delivered as
//   pressed again (keys in the order they went down, then fingers), before
//   that frame's queued input: a key held through the fade counts as
//   pressed on the new scene.
// - A change asked for during a fade waits for its end; several changes
//   asked for before they take effect: the last one wins.
//
// Notification node: running while installed (onEnter when set, onExit when
// replaced or removed), updated like any running node, drawn after the
// running scene every frame, kept across scene changes. Its listeners get
// touches first.
//
// Design resolution with ResolutionPolicy::NoBorder: one uniform scale =
// max(frameW / designW, frameH / designH) covers the window; the overflow is
// cropped equally on both sides: visibleSize = frameSize / scale,
// visibleOrigin = (design - visibleSize) / 2. ShowAll uses the min (bars),
// ExactFit one scale per axis (visible = design). Without a design resolution
// the design size is the frame size.

#include <cstdint>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class ActionRunner;
class Node;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };

class SceneDirector {
public:
    static SceneDirector* instance();

    // ---- Screen ----
    /// Window size in pixels.
    void setFrameSize(const Size& pixels);
    const Size& frameSize() const { return frameSize_; }
    void setDesignResolution(const Size& points, ResolutionPolicy policy);
    /// The design size in points (the frame size when none was set).
    Size designResolution() const;
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    float scaleX() const { return scaleX_; }  // pixels per point
    float scaleY() const { return scaleY_; }
    Vec2 visibleOrigin() const;
    Size visibleSize() const;
    Rect visibleRect() const { return Rect(visibleOrigin(), visibleSize()); }
    /// A design point to window pixels (origin top-left, y down), and back.
    Vec2 designToWindow(const Vec2& design) const;
    Vec2 windowToDesign(const Vec2& window) const;

    // ---- Frame loop ----
    /// The backend's pacing in seconds (the engine step stays 1/60 s).
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Ends the director: the running scene and the notification node exit
    /// and are released at the next mainLoop (or now, outside a frame).
    void end();
    bool isEnded() const { return ended_; }
    /// The backend's per-display-frame call: stepFrame() unless stopped or
    /// ended; carries out end().
    void mainLoop();
    /// One frame, regardless of stopAnimation.
    void stepFrame();
    /// The share of frames that step the game, percent (1 to 100; 100, the
    /// default: every frame). Setting it starts the running sum afresh.
    void setStepShare(int percent);
    int stepShare() const { return stepShare_; }
    /// Frames completed (the frame being stepped has number frameNumber() + 1
    /// until step 5).
    uint64_t frameNumber() const { return frameNumber_; }
    bool isInFrame() const { return inFrame_; }

    /// Drawing for stepFrame (null: none). Not owned.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    void setClearColor(const Color4f& c) { clearColor_ = c; }
    /// Draws the current frame now.
    void drawFrame(Renderer& renderer);

    // ---- Scenes ----
    void runScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceScene(Scene* scene, float fadeSeconds, const Color3& through);
    /// The running scene (during a fade: the old one until the swap, then the
    /// new one), or null.
    Scene* runningScene() const { return running_.get(); }
    bool isFading() const { return fade_.active; }
    /// True while the keys and fingers held through a fade are delivered as
    /// pressed again: a menu that acts on a key's release can leave those
    /// alone, so that one press does not act on two screens.
    bool isReplayingHeldInput() const { return replaying_; }
    /// Opacity of the fade colour now (0 when no fade).
    uint8_t fadeOpacity() const;

    /// Installs the notification node (retained; null removes it).
    void setNotificationNode(Node* node);
    Node* notificationNode() const { return notification_.get(); }

    // ---- Services ----
    InputDispatcher& inputDispatcher() { return *input_; }
    /// Engine internal (nodes schedule and run actions through these).
    Scheduler& scheduler() { return *scheduler_; }
    ActionRunner& actionRunner() { return *actions_; }
    /// Actions running / callbacks scheduled now, all nodes (leak checks).
    std::size_t actionCount() const;
    std::size_t scheduleCount() const;

    // ---- Input queue (consumed by step 2 of the next frame) ----
    void queueTouchBegan(int id, const Vec2& design);
    void queueTouchMoved(int id, const Vec2& design);
    void queueTouchEnded(int id, const Vec2& design);
    void queueTouchCancelled(int id, const Vec2& design);
    void queueKey(KeyCode code, bool pressed);
    std::size_t queuedInputCount() const { return queue_.size(); }

    /// Tests and tools: exits and releases every scene and the notification
    /// node, drops all schedules, actions, listeners and queued input, drains
    /// the pool and resets the frame number, screen and flags.
    void reset();

private:
    SceneDirector();
    ~SceneDirector() = delete;

    struct QueuedInput {
        enum class Kind { Began, Moved, Ended, Cancelled, KeyDown, KeyUp } kind;
        int id;
        Vec2 location;
        KeyCode key;
    };
    struct Fade {
        bool active = false;
        RefPtr<Scene> in;
        Color3 color;
        int total = 0, half = 0, elapsed = 0;
        bool swapped = false;
    };

    void updateScale();
    void sceneStep();
    void inputStep();
    void replayHeldInput();
    void noteKey(KeyCode key, bool down);
    void enter(Scene* scene, bool finishAtOnce);
    void leave(Scene* scene);
    void teardown();

    Size frameSize_;
    Size designSize_;
    bool designSet_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1.f, scaleY_ = 1.f;

    double frameInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    bool inFrame_ = false;
    uint64_t frameNumber_ = 0;
    int stepShare_ = 100;
    int stepSum_ = 0;  // the share summed since the last frame that stepped

    Renderer* renderer_ = nullptr;
    Color4f clearColor_{0.f, 0.f, 0.f, 1.f};

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    bool pendingFade_ = false;
    float pendingFadeSeconds_ = 0.f;
    Color3 pendingFadeColor_;
    Fade fade_;
    RefPtr<Node> notification_;

    InputDispatcher* input_;
    Scheduler* scheduler_;
    ActionRunner* actions_;
    std::vector<QueuedInput> queue_;
    std::vector<QueuedInput> queueWork_;
    std::vector<Touch> touches_;     // fingers down
    std::vector<KeyCode> keysDown_;  // in the order they went down
    bool replayHeld_ = false;        // a fade ended: deliver what is held
    bool replaying_ = false;         // delivering it now
};

}  // namespace engine
