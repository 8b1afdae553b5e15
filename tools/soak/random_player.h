#pragma once

// A player who presses the four buttons at random (from a seed) and answers
// every screen the game puts up the way a player could: the revive offer by
// watching the video or declining (or letting it run out), the result panel
// by retrying. Used by the soak run; one call per frame.

#include <cstdint>
#include <random>

namespace engine {
class HeadlessDriver;
class Node;
}  // namespace engine

class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

    /// Queues this frame's input on the driver: button presses and releases
    /// while the level runs, a tap on an overlay's button when its moment
    /// has come. Call before the frame is stepped.
    void act(engine::HeadlessDriver& driver);
    /// Lets go of every held button (before leaving a level).
    void releaseAll(engine::HeadlessDriver& driver);
    /// While set, the player makes for the level select instead of playing:
    /// through the pause overlay, or the result panel's levels button, and
    /// declines a revive offer.
    void setLeaving(bool leaving) { leaving_ = leaving; }

    long revivesAsked() const { return revivesAsked_; }
    long offersDeclined() const { return offersDeclined_; }
    long retries() const { return retries_; }

private:
    struct Button {
        bool held = false;
        double pressChance;    // per frame while released
        double releaseChance;  // per frame while held
    };

    void pressButtons(engine::HeadlessDriver& driver);
    void headForLevelSelect(engine::HeadlessDriver& driver, engine::Node* overlay);
    // Answers the overlay after a random wait; true when it tapped.
    bool answerOverlay(engine::HeadlessDriver& driver, engine::Node* overlay);
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }

    std::mt19937_64 random_;
    // left, right, jump, fire: mostly running right, jumping often, firing now and then.
    Button buttons_[4] = {{false, 0.01, 0.08}, {false, 0.06, 0.01}, {false, 0.05, 0.06}, {false, 0.03, 0.3}};
    bool leaving_ = false;
    long leaveWait_ = 0;  // frames before the next attempt to leave
    engine::Node* overlaySeen_ = nullptr;
    long overlayWait_ = 0;  // frames left before answering overlaySeen_
    long revivesAsked_ = 0;
    long offersDeclined_ = 0;
    long retries_ = 0;
};
