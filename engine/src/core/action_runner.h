#pragma once

// Runs the actions of all nodes: one step each per frame, in the order they
// were started (actions.h has the timing).

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionRunner {
public:
    ActionRunner() = default;
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    /// Retains the action and starts it on the target.
    void add(Action* action, Node* target);
    void remove(Action* action);
    void removeByTag(int tag, const Node* target);
    void removeAllFromTarget(const Node* target);
    void removeAll();
    Action* findByTag(int tag, const Node* target) const;
    std::size_t countForTarget(const Node* target) const;
    std::size_t count() const { return entries_.size() - dead_; }

    /// The action step of a frame.
    void update();

private:
    struct Entry {
        Action* action;  // retained; null once removed
        Node* target;
        bool fresh;      // added during this step: waits for the next frame
    };
    void removeAt(std::size_t index);
    void compact();

    std::vector<Entry> entries_;
    std::size_t dead_ = 0;
    bool updating_ = false;
    // Removal calls in progress: releasing an action can destroy a node,
    // which removes its own actions inside an outer removal loop.
    int removing_ = 0;
};

}  // namespace engine
