#include "level_drive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/data_stub.h"
#include "engine/scene_director.h"
#include "game_run.h"

namespace quarn::walk {
namespace {

// After the route's gate frame, what a level may take before the walk
// calls it lost, frames.
constexpr long kGateGraceFrames = 300;
// A quiet stretch of a route to pause in, frames without a press or release.
constexpr long kQuietFrames = 12;
// Keys are not heard while the fade into the level runs (1.0 s).
constexpr long kFadeFrames = 60;
// The recorded places are printed to six digits.
constexpr float kPlaceTolerance = 0.01f;

bool near(const std::string& recorded, float walked) {
    const float value = std::strtof(recorded.c_str(), nullptr);
    return std::fabs(value - walked) <= kPlaceTolerance * std::fmax(1.f, std::fabs(value));
}

// The routes were recorded each from a fresh save folder; a walk carries
// the hit points and bullets of one level into the next, and a route that
// takes a hit with one point fewer would lose the hero. The menus are all
// the walk is about, so the counters are put back as a route found them.
void startAsRecorded() {
    DataStub& data = *DataStub::getInstance();
    data.initBulletNum();
    data.setBloodNum(DataStub::bloodNumDefault);
    data.addBulletNum(DataStub::bulletNumDefault - data.bulletNum);
}

}  // namespace

void LevelDrive::start(const routes::Route& route) {
    startAsRecorded();
    route_ = &route;
    started_ = won_ = diverged_ = pausing_ = false;
    pauseAt_ = -1;
    offset_ = 0;
    nextEvent_ = nextCheckpoint_ = 0;
}

void LevelDrive::stop() {
    engine::SceneDirector* director = engine::SceneDirector::instance();
    for (int b = 0; b < 4; ++b) {
        if (held_[b]) director->queueKey(keys_[b], false);
        held_[b] = false;
    }
    route_ = nullptr;
}

std::string LevelDrive::name() const { return "level " + std::to_string(route_ == nullptr ? 0 : route_->level); }

long LevelDrive::playFrame() const { return directStart_ + kFadeFrames; }

long LevelDrive::quietFrame(const routes::Route& route) const {
    bool held[4] = {};
    const std::vector<routes::RouteEvent>& events = route.events;
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        held[int(events[i].button)] = events[i].pressed;
        const bool none = !held[0] && !held[1] && !held[2] && !held[3];
        const long from = std::max(events[i].frame, playFrame());
        if (none && events[i + 1].frame - from >= kQuietFrames) return from + kQuietFrames / 2;
    }
    return -1;
}

void LevelDrive::deliverRoute(long routeFrame) {
    engine::SceneDirector* director = engine::SceneDirector::instance();
    const std::vector<routes::RouteEvent>& events = route_->events;
    for (; nextEvent_ < events.size() && events[nextEvent_].frame <= routeFrame; ++nextEvent_) {
        const routes::RouteEvent& e = events[nextEvent_];
        director->queueKey(keys_[int(e.button)], e.pressed);
        held_[int(e.button)] = e.pressed;
    }
}

void LevelDrive::compareCheckpoint(long routeFrame) {
    const std::vector<routes::Checkpoint>& points = route_->checkpoints;
    while (nextCheckpoint_ < points.size() && points[nextCheckpoint_].frame < routeFrame) ++nextCheckpoint_;
    if (nextCheckpoint_ >= points.size() || points[nextCheckpoint_].frame != routeFrame || diverged_) return;
    const routes::Checkpoint& c = points[nextCheckpoint_];
    const routes::Observation now = routes::observe();
    if (near(c.x, now.x) && near(c.y, now.y)) return;
    diverged_ = true;
    problems_.push_back(name() + " went another way than its route at frame " + std::to_string(routeFrame) +
                        ": recorded x=" + c.x + " y=" + c.y + " blood=" + std::to_string(c.blood) + ", walked x=" +
                        routes::numberText(now.x) + " y=" + routes::numberText(now.y) +
                        " blood=" + std::to_string(now.blood));
}

std::string LevelDrive::beforeFrame(long frame) {
    engine::SceneDirector* director = engine::SceneDirector::instance();
    deliverDue(queued_, frame);
    if (route_ == nullptr || won_) return "";
    const routes::Observation now = routes::observe();
    if (!started_) {
        if (!now.playing) return "";
        started_ = true;
        offset_ = frame - directStart_;
    }
    // The frame before stood still for the pause panel: the route waits a frame.
    if (pausing_) {
        if (DataStub::getInstance()->paused) ++offset_;
        else pausing_ = false;
    }
    const long routeFrame = frame - offset_;
    if (pauseAt_ >= 0 && routeFrame >= pauseAt_) {
        const engine::KeyCode key = keyFor(device_, pauseKey_);
        director->queueKey(key, true);
        queued_.push_back({frame + 1, key, false});
        pausing_ = true;
        pauseAt_ = -1;
        return "";
    }
    if (pausing_) return "";
    deliverRoute(routeFrame);
    compareCheckpoint(routeFrame);
    if (now.dying) return name() + ": the hero died at frame " + std::to_string(routeFrame) + " of its route";
    if (now.atGate) won_ = true;
    if (routeFrame > route_->result.frames + kGateGraceFrames) {
        return name() + ": the gate was not reached by frame " + std::to_string(routeFrame) + " of its route";
    }
    return "";
}

}  // namespace quarn::walk
