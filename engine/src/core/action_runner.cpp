/*
 * Keeps a flat list of actions and, on each update(), steps those whose node is running. Removal
 * only empties an entry and counts it in dead_; compact() erases the empties later, so indexes
 * stay valid while a step or a removal loop is under way. add() and removeAt() keep each node's
 * managedActions() count in line with its entries.
 */
#include "core/action_runner.h"

#include <algorithm>
#include <cassert>

#include "engine/actions.h"
#include "engine/node.h"

namespace engine {

void ActionRunner::add(Action* action, Node* target) {
    assert(action && target);
    assert(!action->target() && "an action runs on one node at a time");
    action->retain();
    // The entry goes in before start(), and is marked fresh while update() is under way, so the
    // action takes its first step in a later pass.
    entries_.push_back(Entry{action, target, updating_});
    ++target->managedActions();
    action->start(target);
}

void ActionRunner::removeAt(std::size_t index) {
    Entry& e = entries_[index];
    if (!e.action) return;
    Action* action = e.action;
    // Emptied before stop() and release(), so a nested removal skips this entry. e is not used
    // after those calls, as an add() inside them could reallocate the vector.
    e.action = nullptr;
    --e.target->managedActions();
    ++dead_;
    ++removing_;
    if (action->target()) action->stop();
    action->release();
    --removing_;
}

void ActionRunner::remove(Action* action) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action) {
            removeAt(i);
            break;
        }
    }
    compact();
}

void ActionRunner::removeByTag(int tag, const Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.action && e.target == target && e.action->tag() == tag) {
            removeAt(i);
            break;
        }
    }
    compact();
}

void ActionRunner::removeAllFromTarget(const Node* target) {
    if (const_cast<Node*>(target)->managedActions() == 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].action && entries_[i].target == target) removeAt(i);
    compact();
}

void ActionRunner::removeAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) removeAt(i);
    compact();
}

Action* ActionRunner::findByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (e.action && e.target == target && e.action->tag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionRunner::countForTarget(const Node* target) const {
    std::size_t n = 0;
    for (const Entry& e : entries_)
        if (e.action && e.target == target) ++n;
    return n;
}

void ActionRunner::update() {
    updating_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.action || e.fresh || !e.target->isRunning()) continue;
        Action* action = e.action;
        Node* target = e.target;
        // A callback inside the step may remove the node or stop the action.
        action->retain();
        target->retain();
        action->step();
        // Looked up again by index: the step may have grown the vector or already removed this
        // action.
        if (action->isDone() && entries_[i].action == action) removeAt(i);
        target->release();
        action->release();
    }
    for (Entry& e : entries_) e.fresh = false;
    updating_ = false;
    compact();
}

void ActionRunner::compact() {
    // With 100 entries, 24 dead ones wait and 25 are erased; from 64 dead on, the size no longer
    // matters.
    if (updating_ || removing_ > 0 || dead_ == 0) return;
    // Compact only when worthwhile; dead entries are skipped meanwhile.
    if (dead_ * 4 < entries_.size() && dead_ < 64) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.action; }),
                   entries_.end());
    dead_ = 0;
}

}  // namespace engine
