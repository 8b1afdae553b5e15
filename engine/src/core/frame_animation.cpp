/*
 * Plays a list of sprite frames on a Sprite as a timed action. FrameAnimation holds the frames,
 * the time per frame and the loop count; FrameAnimate turns these into whole steps once, when it
 * is created. start remembers the sprite's frame, update picks the frame for the given progress,
 * and stop puts the old frame back if the animation asks for it.
 */
#include "engine/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite.h"
#include "engine/time.h"

namespace engine {

FrameAnimation* FrameAnimation::create(const std::vector<SpriteFrame*>& frames, float secondsPerFrame, int loops) {
    return makeAutoreleased<FrameAnimation>(frames, secondsPerFrame, loops);
}

bool FrameAnimation::init(const std::vector<SpriteFrame*>& frames, float secondsPerFrame, int loops) {
    for (SpriteFrame* f : frames) frames_.pushBack(f);  // nulls are skipped
    // Negative times become 0 and loop counts below 1 become 1, so the step counts worked out from
    // them do not turn negative.
    secondsPerFrame_ = std::max(0.f, secondsPerFrame);
    loops_ = std::max(1, loops);
    return true;
}

FrameAnimate* FrameAnimate::create(FrameAnimation* animation) {
    if (!animation) return nullptr;
    auto* a = new FrameAnimate();
    a->animation_ = animation;
    const std::size_t count = animation->frames().size();
    // Each start is converted from its full time, not summed from rounded frame lengths, so
    // rounding errors do not pile up.
    for (std::size_t i = 0; i < count; ++i)
        a->starts_.push_back(secondsToSteps(static_cast<double>(animation->secondsPerFrame()) * static_cast<double>(i)));
    a->loopSteps_ = secondsToSteps(static_cast<double>(animation->secondsPerFrame()) * static_cast<double>(count));
    a->durationSteps_ = a->loopSteps_ * animation->loops();
    a->autorelease();
    return a;
}

Action* FrameAnimate::clone() const {
    // The copy shares the same FrameAnimation, whereas reverse builds a new one.
    FrameAnimate* a = create(animation_.get());
    a->setTag(tag());
    return a;
}

Action* FrameAnimate::reverse() const {
    std::vector<SpriteFrame*> frames(animation_->frames().items().rbegin(), animation_->frames().items().rend());
    FrameAnimation* reversed = FrameAnimation::create(frames, animation_->secondsPerFrame(), animation_->loops());
    reversed->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return create(reversed);
}

void FrameAnimate::start(Node* target) {
    Action::start(target);
    // No frame has this index, so the first update sets one in any case.
    currentFrame_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->frame() : nullptr;
}

void FrameAnimate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const std::size_t count = animation_->frames().size();
    if (!sprite || count == 0) return;
    int frame = static_cast<int>(count) - 1;
    // An animation without any length skips this and shows its last frame.
    if (loopSteps_ > 0) {
        int k = t >= 1.f ? durationSteps_ : static_cast<int>(std::lround(t * static_cast<float>(durationSteps_)));
        // Starts at 1 so that k - 1 is not negative at t = 0. With starts 0, 6 and 12, 18 steps
        // per loop and 2 loops, t = 0.5 gives k = 18, position 17 and frame 2; k = 19 gives
        // position 0 and frame 0 again.
        k = std::clamp(k, 1, std::max(1, durationSteps_));
        // Steps already shown in this loop before the current one.
        const int position = (k - 1) % loopSteps_;
        frame = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (starts_[i] <= position) frame = static_cast<int>(i);
    }
    if (frame != currentFrame_) {
        currentFrame_ = frame;
        sprite->setFrame(animation_->frames()[static_cast<std::size_t>(frame)]);
    }
}

void FrameAnimate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_->restoreOriginalFrame() && originalFrame_) sprite->setFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    Action::stop();
}

}  // namespace engine
