#pragma once

#include "screens/trans_layer.h"

namespace engine {
class Node;
class TextWidget;
}  // namespace engine

// The second-chance offer after the hero died while a rewarded video is
// ready: watch the video to be revived, or let the count-down run out.
class ReviveLayer : public TransLayer {
public:
    /// countdownSeconds: how long the offer stands (DataStub::showRevive
    /// gives 9).
    static ReviveLayer* create(int countdownSeconds);
    bool init() override;
    bool init(int countdownSeconds);

    /// The once-per-second step of the count-down (dt in seconds, unused).
    void updateTime(float dt);

    int countdown = 0;  // seconds left on the offer

private:
    engine::TextWidget* timeTxt = nullptr;
};
