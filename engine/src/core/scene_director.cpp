/*
 * Runs the frame loop: a step changes the scene, delivers queued input, runs scheduled callbacks
 * and then actions, after which the frame is drawn and the autorelease pool drained. Scene
 * requests and input are stored when they arrive and applied at a fixed point of a step, so an
 * input handler can ask for a new scene without losing the current one halfway through. Design
 * size, window size and policy together give the scales that the coordinate conversions use. A
 * fade is counted in steps, not in clock time, and ending the director during a frame waits until
 * that frame is over.
 */
#include "engine/scene_director.h"

#include <algorithm>
#include <cassert>

#include "core/action_runner.h"
#include "core/scheduler.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

namespace {

constexpr int kFullStepShare = 100;  // percent: every frame steps

}  // namespace

SceneDirector* SceneDirector::instance() {
    // Never destroyed: nodes may be released during static destruction.
    static SceneDirector* director = new SceneDirector();
    return director;
}

SceneDirector::SceneDirector()
    : input_(new InputDispatcher()), scheduler_(new Scheduler()), actions_(new ActionRunner()) {}

// ---------------------------------------------------------------- screen

void SceneDirector::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    updateScale();
}

void SceneDirector::setDesignResolution(const Size& points, ResolutionPolicy policy) {
    assert(points.width > 0.f && points.height > 0.f);
    if (!(points.width > 0.f && points.height > 0.f)) return;
    designSize_ = points;
    designSet_ = true;
    policy_ = policy;
    updateScale();
}

Size SceneDirector::designResolution() const { return designSet_ ? designSize_ : frameSize_; }

// With a 400x300 design in an 800x450 window the ratios are 2 and 1.5: NoBorder takes 2 and crops
// the height, ShowAll takes 1.5 and leaves bars at the sides. Scales stay 1 until both sizes are
// known, which keeps later divisions by them from hitting zero.
void SceneDirector::updateScale() {
    scaleX_ = scaleY_ = 1.f;
    if (!designSet_ || frameSize_.width <= 0.f || frameSize_.height <= 0.f) return;
    const float sx = frameSize_.width / designSize_.width;
    const float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(sx, sy); break;
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
}

Size SceneDirector::visibleSize() const {
    if (designSet_ && policy_ == ResolutionPolicy::NoBorder && frameSize_.width > 0.f)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designResolution();
}

// Centres the visible part within the design area. For a 400x300 design in an 800x450 window, 450
// / 2 leaves 225 points of height visible, so the origin is (0, 37.5).
Vec2 SceneDirector::visibleOrigin() const {
    if (designSet_ && policy_ == ResolutionPolicy::NoBorder && frameSize_.width > 0.f) {
        const Size v = visibleSize();
        return Vec2((designSize_.width - v.width) / 2.f, (designSize_.height - v.height) / 2.f);
    }
    return Vec2();
}

// Design y grows upwards and window y downwards, hence the subtraction from the frame height. left
// and bottom centre the scaled design; under NoBorder one of them can be negative, meaning that
// this much is cut off. windowToDesign undoes the same steps, so the two must be changed together.
Vec2 SceneDirector::designToWindow(const Vec2& design) const {
    const Size d = designResolution();
    const float left = (frameSize_.width - d.width * scaleX_) / 2.f;
    const float bottom = (frameSize_.height - d.height * scaleY_) / 2.f;
    return Vec2(left + design.x * scaleX_, frameSize_.height - (bottom + design.y * scaleY_));
}

Vec2 SceneDirector::windowToDesign(const Vec2& window) const {
    const Size d = designResolution();
    const float left = (frameSize_.width - d.width * scaleX_) / 2.f;
    const float bottom = (frameSize_.height - d.height * scaleY_) / 2.f;
    return Vec2((window.x - left) / scaleX_, (frameSize_.height - window.y - bottom) / scaleY_);
}

std::size_t SceneDirector::actionCount() const { return actions_->count(); }
std::size_t SceneDirector::scheduleCount() const { return scheduler_->count(); }

// ---------------------------------------------------------------- frame loop

void SceneDirector::end() {
    endRequested_ = true;
    // Inside a frame only the request is noted, because the scene is still in use; stepFrame does
    // the teardown after drawing.
    if (!inFrame_ && !ended_) {
        teardown();
        ended_ = true;
    }
}

// Sets what percentage of frames run a step. At 30 the sum goes 30, 60, 90, 120, so the fourth
// frame steps and carries 20 over. The clamp to at least 1 keeps steps from stopping altogether.
void SceneDirector::setStepShare(int percent) {
    stepShare_ = std::clamp(percent, 1, kFullStepShare);
    stepSum_ = 0;
}

void SceneDirector::mainLoop() {
    // Stopped animation blocks only this entry; calling stepFrame directly still advances a frame.
    if (ended_ || !animating_) return;
    stepFrame();
}

void SceneDirector::stepFrame() {
    assert(!inFrame_ && "stepFrame inside a frame");
    if (inFrame_ || ended_) return;
    inFrame_ = true;
    stepSum_ += stepShare_;
    if (stepSum_ >= kFullStepShare) {
        stepSum_ -= kFullStepShare;
        sceneStep();
        inputStep();
        scheduler_->update();
        actions_->update();
    }
    ++frameNumber_;
    if (renderer_) drawFrame(*renderer_);
    inFrame_ = false;
    // Drained after drawing, so that objects autoreleased during this frame stay usable until it
    // has been drawn.
    ReleasePool::drain();
    if (endRequested_ && !ended_) {
        teardown();
        ended_ = true;
    }
}

void SceneDirector::drawFrame(Renderer& renderer) {
    FrameInfo info;
    info.frameNumber = frameNumber_;
    info.designSize = designResolution();
    info.visibleRect = visibleRect();
    info.frameSize = frameSize_;
    info.clearColor = clearColor_;
    renderer.beginFrame(info);
    const DrawState root;
    if (running_) running_->visit(renderer, Transform::identity(), root);
    const uint8_t fade = fadeOpacity();
    // The quad lies over the scene but under the notification node, which therefore isn't dimmed
    // by a fade.
    if (fade > 0) {
        const Rect r = visibleRect();
        const Color4 c{fade_.color.r, fade_.color.g, fade_.color.b, fade};
        const Vec2 bl(r.minX(), r.minY()), br(r.maxX(), r.minY()), tl(r.minX(), r.maxY()), tr(r.maxX(), r.maxY());
        const Vertex v[6] = {{bl, {}, c}, {br, {}, c}, {tr, {}, c}, {bl, {}, c}, {tr, {}, c}, {tl, {}, c}};
        renderer.drawSolidTriangles(nullptr, v, 6);
    }
    if (notification_) notification_->visit(renderer, Transform::identity(), root);
    renderer.endFrame();
}

// ---------------------------------------------------------------- scenes

void SceneDirector::runScene(Scene* scene) { replaceScene(scene); }

void SceneDirector::replaceScene(Scene* scene) {
    assert(scene);
    if (!scene) return;
    // The latest request before the next step wins, and it also replaces the fade choice of an
    // earlier one.
    pending_ = scene;
    pendingFade_ = false;
}

void SceneDirector::replaceScene(Scene* scene, float fadeSeconds, const Color3& through) {
    assert(scene);
    if (!scene) return;
    pending_ = scene;
    pendingFade_ = true;
    pendingFadeSeconds_ = fadeSeconds;
    pendingFadeColor_ = through;
}

// Rises to 255 over the first half and falls back after the swap. With total 60 and half 30, step
// 15 gives 127, step 30 gives 255, and step 31, now with the new scene, 255 * 29 / 30 = 246.
uint8_t SceneDirector::fadeOpacity() const {
    if (!fade_.active || fade_.elapsed <= 0) return 0;
    const int j = fade_.elapsed;
    if (!fade_.swapped) return static_cast<uint8_t>(255 * std::min(j, fade_.half) / fade_.half);
    return static_cast<uint8_t>(255 * (fade_.total - j) / (fade_.total - fade_.half));
}

void SceneDirector::enter(Scene* scene, bool finishAtOnce) {
    scene->onEnter();
    if (finishAtOnce) scene->onEnterTransitionFinished();
}

void SceneDirector::leave(Scene* scene) {
    if (scene->isRunning()) {
        scene->onExitTransitionStarting();
        scene->onExit();
    }
    scene->cleanup();
}

// A request made during a fade stays in pending_ until the fade has finished. A request for the
// scene already running is dropped, and a fade without a running scene becomes a plain switch.
void SceneDirector::sceneStep() {
    if (!fade_.active && pending_) {
        RefPtr<Scene> next = pending_;
        pending_ = nullptr;
        if (pendingFade_ && running_ && next.get() != running_.get()) {
            fade_.active = true;
            fade_.in = next;
            fade_.color = pendingFadeColor_;
            // At least two steps give each half one step or more, so fadeOpacity never divides by
            // zero.
            fade_.total = std::max(2, secondsToSteps(pendingFadeSeconds_));
            fade_.half = fade_.total / 2;
            fade_.elapsed = 0;
            fade_.swapped = false;
            input_->setInputEnabled(false);
        } else if (next.get() != running_.get()) {
            RefPtr<Scene> old = running_;
            running_ = next;
            if (old) leave(old.get());
            enter(next.get(), true);
        }
    }
    if (!fade_.active) return;

    const int j = ++fade_.elapsed;
    if (j == 1) running_->onExitTransitionStarting();
    // The swap comes one step after full cover, which hides the change. The local reference keeps
    // the old scene alive through onExit and cleanup, and is dropped before the new one enters.
    if (j == fade_.half + 1) {
        RefPtr<Scene> old = running_;
        running_ = fade_.in;
        fade_.swapped = true;
        old->onExit();
        old->cleanup();
        old = nullptr;
        running_->onEnter();
    }
    if (j >= fade_.total) {
        fade_.active = false;
        fade_.in = nullptr;
        input_->setInputEnabled(true);
        // inputStep runs right after this in the same step and tells the new scene about keys and
        // fingers still held.
        replayHeld_ = true;
        running_->onEnterTransitionFinished();
    }
}

void SceneDirector::setNotificationNode(Node* node) {
    if (node == notification_.get()) return;
    // The old node is held here because assigning notification_ may drop the last reference, and
    // its exit callbacks still have to run.
    RefPtr<Node> old = notification_;
    notification_ = node;
    if (old) {
        if (old->isRunning()) {
            old->onExitTransitionStarting();
            old->onExit();
        }
        old->cleanup();
    }
    if (node && !node->isRunning()) {
        node->onEnter();
        node->onEnterTransitionFinished();
    }
}

// ---------------------------------------------------------------- input

void SceneDirector::queueTouchBegan(int id, const Vec2& p) { queue_.push_back({QueuedInput::Kind::Began, id, p, KeyCode::None}); }
void SceneDirector::queueTouchMoved(int id, const Vec2& p) { queue_.push_back({QueuedInput::Kind::Moved, id, p, KeyCode::None}); }
void SceneDirector::queueTouchEnded(int id, const Vec2& p) { queue_.push_back({QueuedInput::Kind::Ended, id, p, KeyCode::None}); }
void SceneDirector::queueTouchCancelled(int id, const Vec2& p) {
    queue_.push_back({QueuedInput::Kind::Cancelled, id, p, KeyCode::None});
}
void SceneDirector::queueKey(KeyCode code, bool pressed) {
    queue_.push_back({pressed ? QueuedInput::Kind::KeyDown : QueuedInput::Kind::KeyUp, 0, Vec2(), code});
}

void SceneDirector::replayHeldInput() {
    replayHeld_ = false;
    replaying_ = true;
    for (KeyCode key : keysDown_) input_->dispatchKey(key, true);
    for (Touch& t : touches_) {
        // The finger counts as having just landed where it is now, so the new scene sees no jump
        // from a start point before it.
        t.previousLocation = t.startLocation = t.location;
        const Touch began = t;
        input_->dispatchTouchBegan(began);
    }
    replaying_ = false;
}

void SceneDirector::noteKey(KeyCode key, bool down) {
    auto it = std::find(keysDown_.begin(), keysDown_.end(), key);
    if (down && it == keysDown_.end()) keysDown_.push_back(key);
    if (!down && it != keysDown_.end()) keysDown_.erase(it);
}

void SceneDirector::inputStep() {
    if (replayHeld_) replayHeldInput();
    // Input queued while dispatching waits for the next frame.
    queueWork_.swap(queue_);
    for (const QueuedInput& in : queueWork_) {
        if (in.kind == QueuedInput::Kind::KeyDown || in.kind == QueuedInput::Kind::KeyUp) {
            const bool down = in.kind == QueuedInput::Kind::KeyDown;
            noteKey(in.key, down);
            input_->dispatchKey(in.key, down);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == in.id; });
        if (in.kind == QueuedInput::Kind::Began) {
            if (it != touches_.end()) touches_.erase(it);  // its end was lost: start over
            touches_.push_back(Touch{in.id, in.location, in.location, in.location});
            const Touch t = touches_.back();
            input_->dispatchTouchBegan(t);
            continue;
        }
        if (it == touches_.end()) continue;  // a finger we never saw go down
        it->previousLocation = it->location;
        it->location = in.location;
        const Touch t = *it;
        if (in.kind == QueuedInput::Kind::Moved) {
            input_->dispatchTouchMoved(t);
        } else {
            touches_.erase(it);
            if (in.kind == QueuedInput::Kind::Ended) input_->dispatchTouchEnded(t);
            else input_->dispatchTouchCancelled(t);
        }
    }
    queueWork_.clear();
}

// ---------------------------------------------------------------- teardown

void SceneDirector::teardown() {
    RefPtr<Scene> running = running_;
    running_ = nullptr;
    pending_ = nullptr;
    fade_ = Fade();
    input_->setInputEnabled(true);
    if (running) leave(running.get());
    running = nullptr;
    setNotificationNode(nullptr);
}

void SceneDirector::reset() {
    assert(!inFrame_);
    teardown();
    ReleasePool::drain();
    scheduler_->unscheduleAll();
    actions_->removeAll();
    input_->removeAllListeners();
    // The second drain releases what the destroyed callbacks, actions and listeners autoreleased.
    // The queues are cleared after it, so input queued by any of those is dropped too.
    ReleasePool::drain();
    queue_.clear();
    queueWork_.clear();
    touches_.clear();
    keysDown_.clear();
    replayHeld_ = false;
    frameSize_ = Size();
    designSize_ = Size();
    designSet_ = false;
    policy_ = ResolutionPolicy::NoBorder;
    scaleX_ = scaleY_ = 1.f;
    frameInterval_ = 1.0 / 60.0;
    animating_ = true;
    endRequested_ = false;
    ended_ = false;
    frameNumber_ = 0;
    stepShare_ = kFullStepShare;
    stepSum_ = 0;
    renderer_ = nullptr;
    clearColor_ = Color4f{0.f, 0.f, 0.f, 1.f};
}

}  // namespace engine
