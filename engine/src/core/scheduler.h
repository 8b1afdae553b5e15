#pragma once

// Timed callbacks of nodes.
//
// Order: in the update step of a frame, callbacks run in the order they were
// first scheduled (scheduleUpdate counts as scheduling "update"), whatever
// their node. Scheduling an existing key of the same node again keeps its
// place and restarts its timing. A callback scheduled during the update step
// first runs in the next frame's; one unscheduled before its turn does not
// run.
//
// Timing in steps (intervals and delays rounded once, when scheduled):
// - every frame (interval <= one step): called in every update step in which
//   its node is running, from the first one after it was scheduled; dt = 1/60.
// - interval I steps: called on the I-th, 2I-th, ... update step (counting only
//   steps in which its node runs) after scheduling; dt = I / 60. schedule(cb,
//   1.0) calls on the 60th, 120th, ... step.
// - once after a delay of D steps: called on the D-th update step (at least
//   the first), then removed.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// target null: always active. once: a single call after intervalSteps.
    void schedule(const Callback& callback, Node* target, int intervalSteps, bool once, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Node* target) const;
    std::size_t count() const { return entries_.size() - dead_; }

    /// The update step of a frame.
    void update();

    static const std::string& updateKey();

private:
    struct Entry {
        Callback callback;
        Node* target = nullptr;
        std::string key;
        int interval = 1;  // steps, >= 1
        int counter = 0;   // running steps since the last call
        bool once = false;
        bool alive = true;
        bool fresh = false;  // scheduled during this update step
        Callback replacement;  // rescheduled from inside its own call
    };
    long find(const std::string& key, const Node* target) const;
    void kill(std::size_t index);
    void compact();

    // Stable addresses: a callback may schedule more while it runs.
    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* executing_ = nullptr;
    std::size_t dead_ = 0;
    bool updating_ = false;
};

}  // namespace engine
