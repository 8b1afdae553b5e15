/*
 * Keeps timed callbacks in a list and runs the due ones on each update, in list order. Removal
 * marks an entry dead and compact takes it out later, so indexes and entries stay valid while
 * update walks the list. Each live entry with a target is also counted on that node through
 * managedSchedules, and schedule and kill must keep that count in step.
 */
#include "core/scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/node.h"
#include "engine/time.h"

namespace engine {

const std::string& Scheduler::updateKey() {
    static const std::string* key = new std::string("__update__");
    return *key;
}

long Scheduler::find(const std::string& key, const Node* target) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = *entries_[i];
        if (e.alive && e.target == target && e.key == key) return static_cast<long>(i);
    }
    return -1;
}

void Scheduler::schedule(const Callback& callback, Node* target, int intervalSteps, bool once,
                         const std::string& key) {
    assert(callback);
    const int interval = std::max(1, intervalSteps);
    const long existing = find(key, target);
    if (existing >= 0) {
        Entry& e = *entries_[static_cast<std::size_t>(existing)];
        // Overwriting the std::function that is running would destroy it in the middle of its own
        // call, so the new one waits in replacement until the call returns.
        if (&e == executing_) e.replacement = callback;
        else e.callback = callback;
        e.interval = interval;
        e.counter = 0;
        e.once = once;
        e.fresh = updating_;
        return;
    }
    auto e = std::make_unique<Entry>();
    e->callback = callback;
    e->target = target;
    e->key = key;
    e->interval = interval;
    e->once = once;
    e->fresh = updating_;
    entries_.push_back(std::move(e));
    if (target) ++target->managedSchedules();
}

void Scheduler::kill(std::size_t index) {
    Entry& e = *entries_[index];
    if (!e.alive) return;
    e.alive = false;
    if (e.target) --e.target->managedSchedules();
    e.target = nullptr;
    ++dead_;
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    const long i = find(key, target);
    if (i >= 0) kill(static_cast<std::size_t>(i));
    compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    // The node's own count saves a search through the list when it has no schedules. Null skips
    // this shortcut and removes the entries without a node.
    if (target && const_cast<Node*>(target)->managedSchedules() == 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->alive && entries_[i]->target == target) kill(i);
    compact();
}

void Scheduler::unscheduleAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) kill(i);
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const { return find(key, target) >= 0; }

void Scheduler::update() {
    updating_ = true;
    const std::size_t n = entries_.size();  // entries added during the step wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.alive || e.fresh) continue;
        Node* target = e.target;
        // A node that isn't running doesn't count steps either, so its interval pauses and later
        // goes on where it stopped.
        if (target && !target->isRunning()) continue;
        // With interval 3 the counter goes 1, 2, 3, so the third and sixth steps call back with dt
        // = 3 / 60 = 0.05.
        if (++e.counter < e.interval) continue;
        e.counter = 0;
        const float dt = static_cast<float>(e.interval) * kStepSeconds;
        // Keep the target alive through its own callback (it may remove itself).
        if (target) target->retain();
        executing_ = &e;
        e.callback(dt);
        executing_ = nullptr;
        // Rescheduling from within the call keeps the entry, even if it was a one-shot, which is
        // why this comes before the once check.
        if (e.replacement) {
            e.callback = std::move(e.replacement);
            e.replacement = nullptr;
        } else if (e.once && e.alive) {
            kill(i);
        }
        if (target) target->release();
    }
    for (auto& e : entries_) e->fresh = false;
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (dead_ == 0 || updating_) return;
    // Dead callbacks are destroyed only once the list is whole again: what
    // they captured may unschedule more when it goes.
    std::vector<std::unique_ptr<Entry>> doomed;
    doomed.reserve(dead_);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->alive) entries_[kept++] = std::move(entries_[i]);
        else doomed.push_back(std::move(entries_[i]));
    }
    entries_.resize(kept);
    // Reset before the callbacks are destroyed, so that a nested compact starts from a correct
    // count.
    dead_ = 0;
    doomed.clear();
}

}  // namespace engine
