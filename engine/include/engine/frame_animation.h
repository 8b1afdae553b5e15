#pragma once

// Frame animation: a sprite shows a list of frames, each for the same time.

#include <vector>

#include "engine/actions.h"
#include "engine/texture.h"

namespace engine {

class FrameAnimation : public RefCounted {
public:
    /// secondsPerFrame per frame; the list played `loops` times (>= 1).
    static FrameAnimation* create(const std::vector<SpriteFrame*>& frames, float secondsPerFrame, int loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float secondsPerFrame, int loops);

    const RetainVector<SpriteFrame>& frames() const { return frames_; }
    float secondsPerFrame() const { return secondsPerFrame_; }
    int loops() const { return loops_; }
    /// Whether the sprite gets the frame it had before back at the end.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    RetainVector<SpriteFrame> frames_;
    float secondsPerFrame_ = 0.f;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

/// Plays a FrameAnimation on a Sprite. Frame i of a loop starts at step
/// round(60 * secondsPerFrame * i) of the loop; on the loop's k-th step
/// (k = 1..) the frame shown is the last one started at or before step k - 1.
/// So 6 frames at 0.1 s show each frame for 6 frames, the first from the
/// action's first step; a loop lasts round(60 * secondsPerFrame * count)
/// steps. The last frame stays shown at the end (unless restored).
class FrameAnimate : public Action {
public:
    static FrameAnimate* create(FrameAnimation* animation);
    Action* clone() const override;
    Action* reverse() const override;  // the frames in reverse order
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    FrameAnimation* animation() const { return animation_.get(); }
    /// Index of the frame shown, -1 before the first step.
    int currentFrame() const { return currentFrame_; }

private:
    RefPtr<FrameAnimation> animation_;
    std::vector<int> starts_;  // per loop, in steps
    int loopSteps_ = 0;
    int currentFrame_ = -1;
    RefPtr<SpriteFrame> originalFrame_;
};

}  // namespace engine
