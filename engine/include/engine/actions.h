#pragma once

// Timed changes of a node, advanced once per frame.
//
// Timing at 60 steps per second (time.h):
// - A duration in seconds becomes N = round(seconds * 60) whole steps when
//   the action is created: 1.0 s = 60 steps, 0.25 s = 15, 0.1 s = 6.
// - The action phase of every frame advances each running action of each
//   running node by one step, in the order the actions were started
//   (Node::runAction), whatever their node. An action started before or
//   during a frame's input or update phase takes its first step in that
//   frame's action phase; one started during the action phase (from a
//   callback) takes its first step in the next frame.
// - On its k-th step (k = 1..N) an action is at progress k / N; on the N-th it
//   is at 1 exactly and lands exactly on its end value. An action of 0 steps,
//   and every instant action (CallbackAction), completes on its first step.
//   So a 1.0 s delay followed by a callback, started before frame F's action
//   phase, calls back in frame F + 59: its 60th step.
// - ActionSequence hand-over: part i + 1 starts on the step after part i's
//   last step and takes its first step right then, so parts of N1, N2, ...
//   steps last exactly N1 + N2 + ... steps: no frame lost or gained. Instant
//   parts run in the same step as the part before them ends (or on the
//   sequence's first step when they lead it).
// - RepeatAction::create(a, n) is a sequence of n times a; ::forever(a) starts
//   a again on the step after it ends. ActionGroup steps its parts together
//   and lasts as long as the longest. BounceOutEasing maps the progress of its
//   action through the bounce curve.
// - Time stands still for actions of a node that is not running.
//
// Ownership: the action runner retains a running action until it ends or is
// stopped; composites retain their parts; nothing retains the node (a
// destroyed node's actions are dropped). An action runs on one node at a
// time; the same object may appear more than once in one sequence.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;

class Action : public RefCounted {
public:
    static constexpr int kNoTag = -1;
    /// durationSteps() of an endless action.
    static constexpr int kForever = -1;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// Length in steps (frames), or kForever.
    int durationSteps() const { return durationSteps_; }
    /// Length in seconds (steps / 60); negative when endless.
    float duration() const;
    bool isDone() const { return done_; }
    Node* target() const { return target_; }

    /// A fresh copy, not running (autoreleased).
    virtual Action* clone() const = 0;
    /// An action undoing this one (autoreleased), or null when there is none
    /// (the "to" actions).
    virtual Action* reverse() const { return nullptr; }

    // ---- Driven by the action runner and by composite actions ----
    /// Binds to the node and records the start values.
    virtual void start(Node* target);
    /// One step (frame).
    virtual void step();
    /// Ends or interrupts the action; unbinds the node.
    virtual void stop();
    /// Applies progress t in 0..1.
    virtual void update(float t) { (void)t; }

protected:
    explicit Action(int durationSteps = 0) : durationSteps_(durationSteps) {}

    int durationSteps_ = 0;
    int elapsedSteps_ = 0;
    bool done_ = false;
    Node* target_ = nullptr;

private:
    int tag_ = kNoTag;
};

/// Position: by a delta (position = start + delta * t) or to a point.
class MoveAction : public Action {
public:
    static MoveAction* by(float seconds, const Vec2& delta);
    static MoveAction* to(float seconds, const Vec2& position);
    Action* clone() const override;
    Action* reverse() const override;  // by(-delta); null for to
    void start(Node* target) override;
    void update(float t) override;

private:
    bool relative_ = true;
    Vec2 value_, start_, delta_;
};

/// Jumps by delta in `jumps` arcs of `height` points:
/// x = start.x + delta.x * t; y = start.y + delta.y * t + height * 4 f (1 - f),
/// f = (t * jumps) mod 1.
class JumpAction : public Action {
public:
    static JumpAction* by(float seconds, const Vec2& delta, float height, int jumps);
    Action* clone() const override;
    Action* reverse() const override;  // by(-delta, height, jumps)
    void start(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_, start_;
    float height_ = 0.f;
    int jumps_ = 1;
};

/// Scale: by factors (end = start * factor) or to values; scale = start +
/// (end - start) * t, exactly end at t = 1. The reverse of `by` divides by the
/// factors and is exact: started from the scale its forward action ended at,
/// it ends bit for bit on the scale that action started from, so a scale-by
/// followed by its reverse restores the scale (in sequences and repeats too).
class ScaleAction : public Action {
public:
    static ScaleAction* by(float seconds, float sx, float sy);
    static ScaleAction* by(float seconds, float s) { return by(seconds, s, s); }
    static ScaleAction* to(float seconds, float sx, float sy);
    static ScaleAction* to(float seconds, float s) { return to(seconds, s, s); }
    ~ScaleAction() override;
    Action* clone() const override;
    Action* reverse() const override;  // null for to
    void start(Node* target) override;
    void update(float t) override;

private:
    enum class Mode { To, Multiply, Divide };
    Mode mode_ = Mode::To;
    float x_ = 1.f, y_ = 1.f;  // target scale or factors
    float startX_ = 1.f, startY_ = 1.f, endX_ = 1.f, endY_ = 1.f;
    ScaleAction* partner_ = nullptr;  // the action this reverses (retained)
    bool hasRun_ = false;
};

/// Rotation in degrees (clockwise): by an angle, or to an angle.
class RotateAction : public Action {
public:
    static RotateAction* by(float seconds, float degrees);
    static RotateAction* to(float seconds, float degrees);
    Action* clone() const override;
    Action* reverse() const override;  // by(-degrees); null for to
    void start(Node* target) override;
    void update(float t) override;

private:
    bool relative_ = true;
    float value_ = 0.f, start_ = 0.f, delta_ = 0.f;
};

/// Colour: by per-channel deltas (each clamped to 0..255), or to a colour.
/// The reverse of `by` is exact like ScaleAction's (even where a channel was
/// clamped).
class TintAction : public Action {
public:
    static TintAction* by(float seconds, int dr, int dg, int db);
    static TintAction* to(float seconds, const Color3& color);
    ~TintAction() override;
    Action* clone() const override;
    Action* reverse() const override;  // null for to
    void start(Node* target) override;
    void update(float t) override;

private:
    enum class Mode { To, By, ReverseBy };
    Mode mode_ = Mode::To;
    int dr_ = 0, dg_ = 0, db_ = 0;
    Color3 to_, start_, end_;
    TintAction* partner_ = nullptr;  // retained
    bool hasRun_ = false;
};

/// Opacity to a value: opacity = start + (end - start) * t, truncated.
class FadeAction : public Action {
public:
    static FadeAction* in(float seconds);   // to 255
    static FadeAction* out(float seconds);  // to 0
    static FadeAction* to(float seconds, uint8_t opacity);
    Action* clone() const override;
    Action* reverse() const override;  // in <-> out; null for to
    void start(Node* target) override;
    void update(float t) override;

private:
    enum class Kind { In, Out, To };
    Kind kind_ = Kind::To;
    uint8_t start_ = 255, end_ = 255;
};

/// Blinks `times` times: visible while (t mod slice) > slice / 2, slice =
/// 1 / times; the visibility it found is restored when it ends or is stopped.
class BlinkAction : public Action {
public:
    static BlinkAction* create(float seconds, int times);
    Action* clone() const override;
    Action* reverse() const override;  // the same blink
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

/// Waits.
class DelayAction : public Action {
public:
    static DelayAction* create(float seconds);
    Action* clone() const override;
    Action* reverse() const override;  // the same delay
};

/// Calls a function (instant).
class CallbackAction : public Action {
public:
    static CallbackAction* create(const std::function<void()>& callback);
    Action* clone() const override;
    Action* reverse() const override;  // the same call
    void update(float t) override;

private:
    std::function<void()> callback_;
};

/// Runs its parts one after another (hand-over: top of this file). Null
/// parts are skipped; endless parts are not allowed (asserted).
class ActionSequence : public Action {
public:
    static ActionSequence* create(std::initializer_list<Action*> parts);
    static ActionSequence* create(const std::vector<Action*>& parts);
    Action* clone() const override;
    Action* reverse() const override;  // reversed parts, last first
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::size_t partCount() const { return parts_.size(); }

private:
    RetainVector<Action> parts_;
    std::vector<int> begins_;  // first step of each part
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs its parts together; lasts as long as the longest.
class ActionGroup : public Action {
public:
    static ActionGroup* create(std::initializer_list<Action*> parts);
    static ActionGroup* create(const std::vector<Action*>& parts);
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RetainVector<Action> parts_;
    std::vector<char> finished_;
};

/// Runs its action `times` times in a row, or for ever.
class RepeatAction : public Action {
public:
    static RepeatAction* create(Action* action, int times);
    static RepeatAction* forever(Action* action);
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void step() override;
    void update(float t) override;
    void stop() override;
    Action* inner() const { return inner_.get(); }

private:
    RefPtr<Action> inner_;
    int times_ = 1;  // kForever for ever
    int completed_ = 0;
    bool innerStarted_ = false;
};

/// The bounce-out curve over its action's progress:
/// t < 1/2.75: 7.5625 t^2; < 2/2.75: 7.5625 (t - 1.5/2.75)^2 + 0.75;
/// < 2.5/2.75: 7.5625 (t - 2.25/2.75)^2 + 0.9375;
/// else 7.5625 (t - 2.625/2.75)^2 + 0.984375; 0 and 1 map exactly.
class BounceOutEasing : public Action {
public:
    static BounceOutEasing* create(Action* action);
    static float curve(float t);
    Action* clone() const override;
    Action* reverse() const override;  // null
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<Action> inner_;
};

}  // namespace engine
