/*
 * Changes a node or runs callbacks over a whole number of steps. A factory sets up an action,
 * start() records the node and its current state, step() turns the step count into progress for
 * update(), and stop() lets go of the node. Sequences, groups and counted repeats turn progress
 * back into a step index and drive their children through start(), update() and stop(), leaving
 * the child's own step counter unused; an endless repeat calls the child's step() instead. A null
 * target_ means stopped, and containers check it after running a child, because a callback may
 * have stopped them.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/node.h"
#include "engine/time.h"

namespace engine {

namespace {

// The step index for progress t of an action of `total` steps.
int stepAt(float t, int total) {
    if (total <= 0) return 0;
    if (t >= 1.f) return total;
    if (t <= 0.f) return 0;
    // Rounding to the nearest step undoes float error: step 7 of 10 comes in as about 0.7, and a
    // product just below 7 must still give 7, not 6.
    return std::clamp(static_cast<int>(std::lround(t * static_cast<float>(total))), 0, total);
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // The end value is returned as it is, so the last step lands on it exactly. Earlier values
    // lose their fraction: from 0 to 255 at t 0.5 gives 127.
    if (t >= 1.f) return to;
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
}

uint8_t clampChannel(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The caller gets no reference of its own and must retain the action to keep it, as
// ActionRunner::add() does.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

// ---------------------------------------------------------------- Action

float Action::duration() const {
    // A negative step count marks an endless action, reported as -1.
    return durationSteps_ < 0 ? -1.f : static_cast<float>(durationSteps_) / static_cast<float>(kStepsPerSecond);
}

void Action::start(Node* target) {
    target_ = target;
    elapsedSteps_ = 0;
    done_ = false;
}

// The count goes up before progress is taken, so update() gets no 0 from here: an action of 4
// steps gets 0.25, 0.5, 0.75 and then exactly 1.
void Action::step() {
    if (done_) return;
    ++elapsedSteps_;
    if (durationSteps_ <= 0) {
        done_ = true;
        update(1.f);
        return;
    }
    const bool last = elapsedSteps_ >= durationSteps_;
    // Set before update(), so that an action started again from inside its last update() keeps the
    // cleared flag.
    if (last) done_ = true;
    update(last ? 1.f : static_cast<float>(elapsedSteps_) / static_cast<float>(durationSteps_));
}

// Clearing the target is also how a running container learns that it was stopped.
void Action::stop() { target_ = nullptr; }

// ---------------------------------------------------------------- MoveAction

MoveAction* MoveAction::by(float seconds, const Vec2& delta) {
    auto* a = new MoveAction();
    a->durationSteps_ = secondsToSteps(seconds);
    a->relative_ = true;
    a->value_ = delta;
    return autoreleased(a);
}

MoveAction* MoveAction::to(float seconds, const Vec2& position) {
    MoveAction* a = by(seconds, position);
    // With the flag off, value_ is read as a position instead of an offset.
    a->relative_ = false;
    return a;
}

Action* MoveAction::clone() const {
    auto* a = new MoveAction();
    a->durationSteps_ = durationSteps_;
    a->relative_ = relative_;
    a->value_ = value_;
    // The tag goes with the copy; reverse() below does not pass it on.
    a->setTag(tag());
    return autoreleased(a);
}

Action* MoveAction::reverse() const {
    // A move to a fixed position has no reverse, since the way back depends on where a run began.
    if (!relative_) return nullptr;
    MoveAction* a = by(0.f, -value_);
    // The step count is copied directly, which avoids a trip through seconds and its rounding.
    a->durationSteps_ = durationSteps_;
    return a;
}

void MoveAction::start(Node* target) {
    Action::start(target);
    start_ = target->position();
    // Worked out at start rather than at creation, so one action can run again from wherever the
    // node is by then.
    delta_ = relative_ ? value_ : value_ - start_;
}

void MoveAction::update(float t) {
    if (!target_) return;
    // The end of a move to a position is set without delta_, because start_ + (value_ - start_)
    // can miss value_ by a rounding error.
    if (t >= 1.f) target_->setPosition(relative_ ? start_ + value_ : value_);
    else target_->setPosition(start_ + delta_ * t);
}

// ---------------------------------------------------------------- JumpAction

JumpAction* JumpAction::by(float seconds, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpAction();
    a->durationSteps_ = secondsToSteps(seconds);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return autoreleased(a);
}

Action* JumpAction::clone() const {
    JumpAction* a = by(0.f, delta_, height_, jumps_);
    a->durationSteps_ = durationSteps_;
    a->setTag(tag());
    return a;
}

Action* JumpAction::reverse() const {
    // Only the offset is negated; height_ keeps its sign, so the way back arcs to the same side.
    JumpAction* a = by(0.f, -delta_, height_, jumps_);
    a->durationSteps_ = durationSteps_;
    return a;
}

void JumpAction::start(Node* target) {
    Action::start(target);
    start_ = target->position();
}

void JumpAction::update(float t) {
    if (!target_) return;
    if (t >= 1.f) {
        target_->setPosition(start_ + delta_);
        return;
    }
    // f runs from 0 to 1 within each jump, and 4f(1 - f) is a parabola that is 0 at both ends and
    // 1 in the middle. With height 10 and 2 jumps, t 0.25 gives f 0.5 and the full 10, while t 0.5
    // gives f 0, back on the straight line of delta_.
    const float f = std::fmod(t * static_cast<float>(jumps_), 1.f);
    const float y = height_ * 4.f * f * (1.f - f) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

// ---------------------------------------------------------------- ScaleAction

ScaleAction* ScaleAction::by(float seconds, float sx, float sy) {
    auto* a = new ScaleAction();
    a->durationSteps_ = secondsToSteps(seconds);
    a->mode_ = Mode::Multiply;
    a->x_ = sx;
    a->y_ = sy;
    return autoreleased(a);
}

ScaleAction* ScaleAction::to(float seconds, float sx, float sy) {
    ScaleAction* a = by(seconds, sx, sy);
    a->mode_ = Mode::To;
    return a;
}

ScaleAction::~ScaleAction() {
    // Gives back the reference taken in clone() or reverse().
    if (partner_) partner_->release();
}

Action* ScaleAction::clone() const {
    auto* a = new ScaleAction();
    a->durationSteps_ = durationSteps_;
    a->mode_ = mode_;
    a->x_ = x_;
    a->y_ = y_;
    // The copy shares the partner under a reference of its own, so it can undo the same run.
    a->partner_ = partner_;
    if (partner_) partner_->retain();
    a->setTag(tag());
    return autoreleased(a);
}

Action* ScaleAction::reverse() const {
    if (mode_ == Mode::To) return nullptr;
    auto* a = new ScaleAction();
    a->durationSteps_ = durationSteps_;
    // The factors stay as they are and the operation flips, so reversing a reverse multiplies
    // again.
    a->mode_ = mode_ == Mode::Multiply ? Mode::Divide : Mode::Multiply;
    a->x_ = x_;
    a->y_ = y_;
    // The reverse keeps its source alive to read the start and end that it recorded. References
    // run from the newer action to the older one, so they form no cycle.
    a->partner_ = const_cast<ScaleAction*>(this);
    a->partner_->retain();
    return autoreleased(a);
}

void ScaleAction::start(Node* target) {
    Action::start(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    // Applies only if the source has been started and the node has exactly its end scale. If the
    // source was cut short or the scale has changed since, the arithmetic below is used instead.
    if (partner_ && partner_->hasRun_ && startX_ == partner_->endX_ && startY_ == partner_->endY_) {
        // Undo the partner exactly, whatever float rounding did to it.
        endX_ = partner_->startX_;
        endY_ = partner_->startY_;
    } else if (mode_ == Mode::Multiply) {
        endX_ = startX_ * x_;
        endY_ = startY_ * y_;
    } else if (mode_ == Mode::Divide) {
        endX_ = startX_ / x_;
        endY_ = startY_ / y_;
    } else {
        endX_ = x_;
        endY_ = y_;
    }
    // Set at start, since both ends are known by now; a reverse of this action reads them.
    hasRun_ = true;
}

void ScaleAction::update(float t) {
    if (!target_) return;
    // The final scale is set unblended, so the exact comparison in a reverse's start() can match
    // it.
    if (t >= 1.f) target_->setScale(endX_, endY_);
    else target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

// ---------------------------------------------------------------- RotateAction

RotateAction* RotateAction::by(float seconds, float degrees) {
    auto* a = new RotateAction();
    a->durationSteps_ = secondsToSteps(seconds);
    a->relative_ = true;
    a->value_ = degrees;
    return autoreleased(a);
}

RotateAction* RotateAction::to(float seconds, float degrees) {
    RotateAction* a = by(seconds, degrees);
    a->relative_ = false;
    return a;
}

Action* RotateAction::clone() const {
    RotateAction* a = by(0.f, value_);
    a->durationSteps_ = durationSteps_;
    // by() turns relative_ on, so a copy of a to() action needs its own value put back.
    a->relative_ = relative_;
    a->setTag(tag());
    return a;
}

Action* RotateAction::reverse() const {
    if (!relative_) return nullptr;
    RotateAction* a = by(0.f, -value_);
    a->durationSteps_ = durationSteps_;
    return a;
}

void RotateAction::start(Node* target) {
    Action::start(target);
    start_ = target->rotation();
    // A turn to a fixed angle takes the plain difference, not the shorter way round: from 350 to
    // 10 it turns by -340.
    delta_ = relative_ ? value_ : value_ - start_;
}

void RotateAction::update(float t) {
    if (!target_) return;
    if (t >= 1.f) target_->setRotation(relative_ ? start_ + value_ : value_);
    else target_->setRotation(start_ + delta_ * t);
}

// ---------------------------------------------------------------- TintAction

TintAction* TintAction::by(float seconds, int dr, int dg, int db) {
    auto* a = new TintAction();
    a->durationSteps_ = secondsToSteps(seconds);
    a->mode_ = Mode::By;
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return autoreleased(a);
}

TintAction* TintAction::to(float seconds, const Color3& color) {
    TintAction* a = by(seconds, 0, 0, 0);
    a->mode_ = Mode::To;
    a->to_ = color;
    return a;
}

TintAction::~TintAction() {
    if (partner_) partner_->release();
}

Action* TintAction::clone() const {
    auto* a = new TintAction();
    a->durationSteps_ = durationSteps_;
    a->mode_ = mode_;
    a->dr_ = dr_;
    a->dg_ = dg_;
    a->db_ = db_;
    a->to_ = to_;
    a->partner_ = partner_;
    if (partner_) partner_->retain();
    a->setTag(tag());
    return autoreleased(a);
}

Action* TintAction::reverse() const {
    if (mode_ == Mode::To) return nullptr;
    auto* a = new TintAction();
    a->durationSteps_ = durationSteps_;
    // ReverseBy subtracts the same dr_, dg_ and db_ that By adds, so the amounts are copied
    // without a change of sign.
    a->mode_ = mode_ == Mode::By ? Mode::ReverseBy : Mode::By;
    a->dr_ = dr_;
    a->dg_ = dg_;
    a->db_ = db_;
    a->partner_ = const_cast<TintAction*>(this);
    a->partner_->retain();
    return autoreleased(a);
}

void TintAction::start(Node* target) {
    Action::start(target);
    start_ = target->color();
    // The partner matters because clamping loses information: red 200 plus 100 ends at 255, and
    // subtracting 100 from that gives 155, while the recorded start gives 200 back.
    if (partner_ && partner_->hasRun_ && start_ == partner_->end_) {
        end_ = partner_->start_;
    } else if (mode_ == Mode::By) {
        // The sums are made as int and then clamped, so 250 + 20 gives 255 instead of wrapping to
        // 14.
        end_ = Color3{clampChannel(start_.r + dr_), clampChannel(start_.g + dg_), clampChannel(start_.b + db_)};
    } else if (mode_ == Mode::ReverseBy) {
        end_ = Color3{clampChannel(start_.r - dr_), clampChannel(start_.g - dg_), clampChannel(start_.b - db_)};
    } else {
        end_ = to_;
    }
    hasRun_ = true;
}

void TintAction::update(float t) {
    if (!target_) return;
    target_->setColor(Color3{lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

// ---------------------------------------------------------------- FadeAction

FadeAction* FadeAction::in(float seconds) {
    FadeAction* a = to(seconds, 255);
    a->kind_ = Kind::In;
    return a;
}

FadeAction* FadeAction::out(float seconds) {
    FadeAction* a = to(seconds, 0);
    a->kind_ = Kind::Out;
    return a;
}

FadeAction* FadeAction::to(float seconds, uint8_t opacity) {
    auto* a = new FadeAction();
    a->durationSteps_ = secondsToSteps(seconds);
    a->kind_ = Kind::To;
    a->end_ = opacity;
    return autoreleased(a);
}

Action* FadeAction::clone() const {
    FadeAction* a = to(0.f, end_);
    a->durationSteps_ = durationSteps_;
    // to() marks the copy as Kind::To, which has no reverse, so the kind must be restored.
    a->kind_ = kind_;
    a->setTag(tag());
    return a;
}

Action* FadeAction::reverse() const {
    if (kind_ == Kind::To) return nullptr;
    FadeAction* a = kind_ == Kind::In ? out(0.f) : in(0.f);
    a->durationSteps_ = durationSteps_;
    return a;
}

void FadeAction::start(Node* target) {
    Action::start(target);
    // Only the end of a fade is fixed. It begins at the opacity found here, so fading in a node
    // that is already opaque shows no change.
    start_ = target->opacity();
}

void FadeAction::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

// ---------------------------------------------------------------- BlinkAction

BlinkAction* BlinkAction::create(float seconds, int times) {
    auto* a = new BlinkAction();
    a->durationSteps_ = secondsToSteps(seconds);
    // At least 1, because update() divides by it.
    a->times_ = std::max(1, times);
    return autoreleased(a);
}

Action* BlinkAction::clone() const {
    BlinkAction* a = create(0.f, times_);
    a->durationSteps_ = durationSteps_;
    a->setTag(tag());
    return a;
}

Action* BlinkAction::reverse() const { return clone(); }

void BlinkAction::start(Node* target) {
    Action::start(target);
    originalVisible_ = target->isVisible();
}

void BlinkAction::update(float t) {
    if (!target_) return;
    const float slice = 1.f / static_cast<float>(times_);
    const float m = std::fmod(t, slice);
    // Each slice is hidden in its first half and visible in its second. With 2 blinks a slice is
    // 0.5 long: t 0.2 is hidden and t 0.4 is visible.
    target_->setVisible(m > slice / 2.f);
}

void BlinkAction::stop() {
    // The last update() may leave the node hidden, so the state seen at start is put back here.
    // This has to come before Action::stop(), which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    Action::stop();
}

// ---------------------------------------------------------------- DelayAction, CallbackAction

DelayAction* DelayAction::create(float seconds) {
    auto* a = new DelayAction();
    a->durationSteps_ = secondsToSteps(seconds);
    return autoreleased(a);
}

Action* DelayAction::clone() const {
    DelayAction* a = create(0.f);
    a->durationSteps_ = durationSteps_;
    a->setTag(tag());
    return a;
}

Action* DelayAction::reverse() const { return clone(); }

CallbackAction* CallbackAction::create(const std::function<void()>& callback) {
    auto* a = new CallbackAction();
    a->callback_ = callback;
    return autoreleased(a);
}

Action* CallbackAction::clone() const {
    CallbackAction* a = create(callback_);
    a->setTag(tag());
    return a;
}

Action* CallbackAction::reverse() const { return clone(); }

void CallbackAction::update(float) {
    // Progress is ignored and each call runs the callback, so a container must give this part a
    // single update() per run. The callback may stop the very action or container it runs in.
    if (callback_) callback_();
}

// ---------------------------------------------------------------- ActionSequence

ActionSequence* ActionSequence::create(std::initializer_list<Action*> parts) {
    return create(std::vector<Action*>(parts));
}

ActionSequence* ActionSequence::create(const std::vector<Action*>& parts) {
    auto* a = new ActionSequence();
    int total = 0;
    for (Action* part : parts) {
        if (!part) continue;
        assert(part->durationSteps() >= 0 && "an endless action cannot be part of a sequence");
        // With asserts off, an endless part is dropped, as the parts after it would have no step
        // to begin on.
        if (part->durationSteps() < 0) continue;
        // Each part begins where the one before it ends: lengths 10, 0 and 5 give begins 0, 10 and
        // 10 and a total of 15.
        a->begins_.push_back(total);
        a->parts_.pushBack(part);
        total += part->durationSteps();
    }
    a->durationSteps_ = total;
    return autoreleased(a);
}

Action* ActionSequence::clone() const {
    std::vector<Action*> copies;
    for (Action* part : parts_) copies.push_back(part->clone());
    ActionSequence* a = create(copies);
    a->setTag(tag());
    return a;
}

Action* ActionSequence::reverse() const {
    std::vector<Action*> reversed;
    for (std::size_t i = parts_.size(); i-- > 0;) {
        Action* r = parts_[i]->reverse();
        // One part without a reverse leaves the whole sequence without one.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void ActionSequence::start(Node* target) {
    Action::start(target);
    // No part is started here. Each starts when its turn comes, so it records the node as the
    // previous part left it.
    current_ = 0;
    currentStarted_ = false;
}

void ActionSequence::update(float t) {
    const int k = stepAt(t, durationSteps_);
    // One call can pass through several parts. With lengths 10, 0 and 5, step 10 ends the first
    // part, runs the instant one and breaks at the third, whose begin is also 10; step 11 then
    // starts the third with progress 1/5.
    while (target_ && current_ < parts_.size()) {
        Action* part = parts_[current_];
        const int begin = begins_[current_];
        const int length = part->durationSteps();
        // A timed part takes its first step on the step after the previous
        // part's last one; instant parts run in that last step.
        if (length > 0 && k <= begin) break;
        if (!currentStarted_) {
            part->start(target_);
            currentStarted_ = true;
        }
        if (k >= begin + length) {
            // A part gets exactly 1 at its end, even when an easing makes the progress jump past
            // it.
            part->update(1.f);
            if (!target_) return;  // the part stopped this sequence
            part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        part->update(static_cast<float>(k - begin) / static_cast<float>(length));
        break;
    }
}

void ActionSequence::stop() {
    // Only the part in progress needs stopping: earlier ones were stopped as they ended, and later
    // ones have not been started.
    if (current_ < parts_.size() && currentStarted_) {
        Action* part = parts_[current_];
        if (part->target()) part->stop();
    }
    currentStarted_ = false;
    Action::stop();
}

// ---------------------------------------------------------------- ActionGroup

ActionGroup* ActionGroup::create(std::initializer_list<Action*> parts) { return create(std::vector<Action*>(parts)); }

ActionGroup* ActionGroup::create(const std::vector<Action*>& parts) {
    auto* a = new ActionGroup();
    int longest = 0;
    for (Action* part : parts) {
        if (!part) continue;
        assert(part->durationSteps() >= 0 && "an endless action cannot be part of a group");
        if (part->durationSteps() < 0) continue;
        a->parts_.pushBack(part);
        // The group lasts as long as its longest part; shorter ones end early and are flagged in
        // finished_.
        longest = std::max(longest, part->durationSteps());
    }
    a->finished_.assign(a->parts_.size(), 0);
    a->durationSteps_ = longest;
    return autoreleased(a);
}

Action* ActionGroup::clone() const {
    std::vector<Action*> copies;
    for (Action* part : parts_) copies.push_back(part->clone());
    ActionGroup* a = create(copies);
    a->setTag(tag());
    return a;
}

Action* ActionGroup::reverse() const {
    std::vector<Action*> reversed;
    for (Action* part : parts_) {
        Action* r = part->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void ActionGroup::start(Node* target) {
    Action::start(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    // All parts are started before the first update(), so each records the node as it was before
    // the group changed it.
    for (Action* part : parts_) part->start(target);
}

void ActionGroup::update(float t) {
    // Progress of the group is turned into steps and then into progress of each part. With lengths
    // 4 and 10, step 4 ends the first part and gives the second 0.4.
    const int k = stepAt(t, durationSteps_);
    for (std::size_t i = 0; i < parts_.size() && target_; ++i) {
        if (finished_[i]) continue;
        Action* part = parts_[i];
        const int length = part->durationSteps();
        // An instant part meets this test at any step, so the division below does not see a length
        // of 0.
        if (k >= length) {
            finished_[i] = 1;
            part->update(1.f);
            if (!target_) return;
            part->stop();
        } else {
            part->update(static_cast<float>(k) / static_cast<float>(length));
        }
    }
}

void ActionGroup::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (!finished_[i] && parts_[i]->target()) parts_[i]->stop();
    Action::stop();
}

// ---------------------------------------------------------------- RepeatAction

RepeatAction* RepeatAction::create(Action* action, int times) {
    assert(action && action->durationSteps() >= 0);
    // Still checked when asserts are off: the total below needs a finite length. The null result
    // is skipped if it is passed on to a sequence or group.
    if (!action || action->durationSteps() < 0) return nullptr;
    auto* a = new RepeatAction();
    a->inner_ = action;
    a->times_ = std::max(1, times);
    // 3 runs of a 5-step action take 15 steps, with no gap between runs.
    a->durationSteps_ = action->durationSteps() * a->times_;
    return autoreleased(a);
}

RepeatAction* RepeatAction::forever(Action* action) {
    assert(action && action->durationSteps() >= 0);
    if (!action || action->durationSteps() < 0) return nullptr;
    auto* a = new RepeatAction();
    a->inner_ = action;
    a->times_ = kForever;
    a->durationSteps_ = kForever;
    return autoreleased(a);
}

Action* RepeatAction::clone() const {
    // The inner action is cloned too, because two repeats sharing one would overwrite its target
    // and recorded start.
    RepeatAction* a = times_ == kForever ? forever(inner_->clone()) : create(inner_->clone(), times_);
    a->setTag(tag());
    return a;
}

Action* RepeatAction::reverse() const {
    Action* r = inner_->reverse();
    if (!r) return nullptr;
    return times_ == kForever ? forever(r) : create(r, times_);
}

void RepeatAction::start(Node* target) {
    Action::start(target);
    completed_ = 0;
    innerStarted_ = false;
}

void RepeatAction::step() {
    if (times_ != kForever) {
        Action::step();
        return;
    }
    if (!target_) return;
    // An endless repeat has no overall progress, so the inner action counts its own steps. It is
    // started afresh for each run and records the node again, so a move by 10 adds another 10
    // every time.
    if (!innerStarted_) {
        inner_->start(target_);
        innerStarted_ = true;
    }
    inner_->step();
    if (!target_) return;
    if (inner_->isDone()) {
        // The next run starts with the next step: no frame lost or gained.
        inner_->stop();
        innerStarted_ = false;
        ++completed_;
    }
}

void RepeatAction::update(float t) {
    if (times_ == kForever) return;
    const int k = stepAt(t, durationSteps_);
    const int length = inner_->durationSteps();
    // With 3 runs of 5 steps, step 5 ends the first run and breaks, as the second begins at 5;
    // step 6 starts the second with progress 1/5. An instant inner action has length 0, so all its
    // runs happen within one call.
    while (target_ && completed_ < times_) {
        const int begin = completed_ * length;
        if (length > 0 && k <= begin) break;
        if (!innerStarted_) {
            inner_->start(target_);
            innerStarted_ = true;
        }
        if (k >= begin + length) {
            inner_->update(1.f);
            if (!target_) return;
            inner_->stop();
            innerStarted_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>(k - begin) / static_cast<float>(length));
        break;
    }
}

void RepeatAction::stop() {
    // Between runs the inner action is already stopped, and innerStarted_ is false then.
    if (innerStarted_ && inner_->target()) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

// ---------------------------------------------------------------- BounceOutEasing

BounceOutEasing* BounceOutEasing::create(Action* action) {
    assert(action && action->durationSteps() >= 0);
    if (!action || action->durationSteps() < 0) return nullptr;
    auto* a = new BounceOutEasing();
    a->inner_ = action;
    // The easing changes the progress inside the action but not how long it takes.
    a->durationSteps_ = action->durationSteps();
    return autoreleased(a);
}

float BounceOutEasing::curve(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // Four parabolas, each reaching 1 where it meets the next. 7.5625 is 2.75 squared, so this
    // first one is (2.75t) squared and gets to 1 at t = 1/2.75. The later ones are shifted to
    // their own low points of 0.75, 0.9375 and 0.984375, so each bounce is smaller than the last.
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

Action* BounceOutEasing::clone() const {
    BounceOutEasing* a = create(inner_->clone());
    a->setTag(tag());
    return a;
}

// With no reverse here, a sequence, group or repeat that holds this easing has none either.
Action* BounceOutEasing::reverse() const { return nullptr; }

void BounceOutEasing::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}

void BounceOutEasing::update(float t) {
    // The curve drops between bounces, so the inner action also gets progress that goes down: t
    // 0.36 gives about 0.98 and t 0.55 about 0.75.
    if (target_) inner_->update(curve(t));
}

void BounceOutEasing::stop() {
    // The inner action may have been stopped already, and is then left alone.
    if (inner_->target()) inner_->stop();
    Action::stop();
}

}  // namespace engine
