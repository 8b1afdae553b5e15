/*
 * Steps the shared SceneDirector frame by frame without a platform loop. Input is either queued on
 * the director at once or stored in script_ under a frame number, and run() makes the stored calls
 * just before stepping that frame. All state except the script lives in the director singleton, so
 * two drivers alive at once would disturb each other.
 */
#include "engine/headless.h"

#include <vector>

#include "engine/scene_director.h"

namespace engine {

namespace {
SceneDirector& director() { return *SceneDirector::instance(); }
}

HeadlessDriver::HeadlessDriver(const Size& frameSize, Renderer* renderer) {
    // Reset comes first, so the size and renderer are set on the fresh director.
    director().reset();
    director().setFrameSize(frameSize);
    director().setRenderer(renderer);
}

HeadlessDriver::~HeadlessDriver() { director().reset(); }

// Returns the frames really stepped, which is fewer than asked once the director ends, stops
// animating or no longer advances.
uint64_t HeadlessDriver::run(uint64_t frames) {
    uint64_t stepped = 0;
    for (uint64_t i = 0; i < frames; ++i) {
        SceneDirector& d = director();
        if (d.isEnded() || !d.isAnimating()) break;
        const uint64_t next = d.frameNumber() + 1;
        // Scripted calls for this frame (and any left behind), in script order.
        std::vector<std::function<void()>> due;
        while (!script_.empty() && script_.begin()->first <= next) {
            due.push_back(std::move(script_.begin()->second));
            // Entries leave the script before any of them runs, so a call may script further
            // calls; one added for this same frame waits for the next pass.
            script_.erase(script_.begin());
        }
        for (auto& fn : due) fn();
        const uint64_t before = d.frameNumber();
        d.mainLoop();
        // An unchanged frame number means the loop did no step; going on would only spin.
        if (d.frameNumber() == before) break;
        ++stepped;
    }
    return stepped;
}

// The predicate is tested before each frame and once more after the last, so maxFrames 0 still
// tests it once.
bool HeadlessDriver::runUntil(const std::function<bool()>& pred, uint64_t maxFrames) {
    for (uint64_t i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        if (run(1) == 0) return pred();
    }
    return pred();
}

uint64_t HeadlessDriver::frame() const { return director().frameNumber(); }

void HeadlessDriver::touchBegan(int id, const Vec2& p) { director().queueTouchBegan(id, p); }
void HeadlessDriver::touchMoved(int id, const Vec2& p) { director().queueTouchMoved(id, p); }
void HeadlessDriver::touchEnded(int id, const Vec2& p) { director().queueTouchEnded(id, p); }
void HeadlessDriver::touchCancelled(int id, const Vec2& p) { director().queueTouchCancelled(id, p); }

void HeadlessDriver::tap(const Vec2& p, int id) {
    touchBegan(id, p);
    touchEnded(id, p);
}

void HeadlessDriver::keyDown(KeyCode k) { director().queueKey(k, true); }
void HeadlessDriver::keyUp(KeyCode k) { director().queueKey(k, false); }

void HeadlessDriver::touchBeganAt(uint64_t frame, int id, const Vec2& p) {
    // Captured by value, because the call runs long after the arguments are gone.
    callAt(frame, [id, p] { director().queueTouchBegan(id, p); });
}
void HeadlessDriver::touchMovedAt(uint64_t frame, int id, const Vec2& p) {
    callAt(frame, [id, p] { director().queueTouchMoved(id, p); });
}
void HeadlessDriver::touchEndedAt(uint64_t frame, int id, const Vec2& p) {
    callAt(frame, [id, p] { director().queueTouchEnded(id, p); });
}
void HeadlessDriver::keyDownAt(uint64_t frame, KeyCode k) {
    callAt(frame, [k] { director().queueKey(k, true); });
}
void HeadlessDriver::keyUpAt(uint64_t frame, KeyCode k) {
    callAt(frame, [k] { director().queueKey(k, false); });
}

void HeadlessDriver::callAt(uint64_t frame, const std::function<void()>& fn) { script_.emplace(frame, fn); }

}  // namespace engine
