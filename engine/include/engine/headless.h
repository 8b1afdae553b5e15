#pragma once

// Runs the director with no window, for tests, tools and benchmarks. It resets
// the director when made and when destroyed, so each user starts clean.
// Frame numbers are the director's: frame 1 is the first stepped. Input
// scripted at frame F is queued just before frame F is stepped (dispatched in
// F's input step). Points are design coordinates.

#include <cstdint>
#include <functional>
#include <map>

#include "engine/events.h"
#include "engine/geometry.h"

namespace engine {

class Renderer;

class HeadlessDriver {
public:
    /// A window of frameSize pixels (set a design resolution on the director
    /// afterwards if wanted). renderer: null = nothing drawn; not owned.
    explicit HeadlessDriver(const Size& frameSize = Size(1136, 640), Renderer* renderer = nullptr);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    /// Runs up to `frames` frames through mainLoop (a stopped loop does not
    /// advance); returns how many were stepped.
    uint64_t run(uint64_t frames = 1);
    /// Runs until pred() holds (checked before each frame) or maxFrames ran;
    /// returns whether it held.
    bool runUntil(const std::function<bool()>& pred, uint64_t maxFrames);
    /// Frames stepped so far.
    uint64_t frame() const;

    // Input for the next frame.
    void touchBegan(int id, const Vec2& p);
    void touchMoved(int id, const Vec2& p);
    void touchEnded(int id, const Vec2& p);
    void touchCancelled(int id, const Vec2& p);
    /// Began and ended in the same frame.
    void tap(const Vec2& p, int id = 0);
    void keyDown(KeyCode k);
    void keyUp(KeyCode k);

    // Input at a given frame number.
    void touchBeganAt(uint64_t frame, int id, const Vec2& p);
    void touchMovedAt(uint64_t frame, int id, const Vec2& p);
    void touchEndedAt(uint64_t frame, int id, const Vec2& p);
    void keyDownAt(uint64_t frame, KeyCode k);
    void keyUpAt(uint64_t frame, KeyCode k);
    /// Any call, run just before that frame is stepped.
    void callAt(uint64_t frame, const std::function<void()>& fn);

private:
    std::multimap<uint64_t, std::function<void()>> script_;
};

}  // namespace engine
