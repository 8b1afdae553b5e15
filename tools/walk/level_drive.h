#pragma once

// One level played by its recorded route through the walk's keys or pad:
// the route's presses go in at the same frames of the level as when it was
// recorded (opened directly), later by the time the walk held the level
// paused, and the hero's place is compared with the route's checkpoints.

#include <string>
#include <vector>

#include "engine/events.h"
#include "route_file.h"
#include "walk_input.h"

namespace quarn::walk {

class LevelDrive {
public:
    /// directStart: the frame at which a level opened directly first has its
    /// hero in play (the routes count their frames from that opening).
    LevelDrive(Device device, long directStart) : device_(device), directStart_(directStart) {
        for (int b = 0; b < 4; ++b) keys_[b] = keyFor(device, routes::Button(b));
    }

    /// Plays the route from the frame its level's hero first stands in play.
    void start(const routes::Route& route);
    /// Stops playing, releasing every button the route holds.
    void stop();
    /// Opens the pause panel at that frame of the route (the level then
    /// stands still until it is resumed, and the route waits with it).
    void pauseAt(long routeFrame, Press key) {
        pauseAt_ = routeFrame;
        pauseKey_ = key;
    }
    bool won() const { return won_; }
    /// The route's button is pressed by that key from now on (the settings bound it).
    void rebind(routes::Button button, engine::KeyCode key) { keys_[int(button)] = key; }

    /// Call at the start of each frame. Returns what went wrong beyond going
    /// on (the hero died, the gate never came), else empty.
    std::string beforeFrame(long frame);
    /// Where the level went another way than its route, and the like.
    const std::vector<std::string>& problems() const { return problems_; }
    void clearProblems() { problems_.clear(); }

    /// The first frame of a route at which the level hears keys (its fade is over).
    long playFrame() const;
    /// A frame of the route, after playFrame, at which no button is held for
    /// a while, to pause at without a held button meeting the pause panel's
    /// keys; -1 if none.
    long quietFrame(const routes::Route& route) const;

private:
    void deliverRoute(long routeFrame);
    void compareCheckpoint(long routeFrame);
    std::string name() const;

    Device device_;
    long directStart_;
    const routes::Route* route_ = nullptr;
    bool started_ = false;
    bool won_ = false;
    bool diverged_ = false;
    bool pausing_ = false;
    long pauseAt_ = -1;
    Press pauseKey_ = Press::Pause;
    long offset_ = 0;  // walk frame - route frame
    std::size_t nextEvent_ = 0;
    std::size_t nextCheckpoint_ = 0;
    bool held_[4] = {};
    engine::KeyCode keys_[4] = {};  // by button
    std::vector<ScheduledKey> queued_;
    std::vector<std::string> problems_;
};

}  // namespace quarn::walk
