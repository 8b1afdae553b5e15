/*
 * Shows the revive offer and settles it in one of three ways: the video is watched, the offer is
 * closed, or time runs out. Closing and running out both show the failed stage and remove the
 * layer. The video path instead freezes the count through a flag in DataStub, which the
 * once-per-second step checks before it counts.
 */
#include "screens/revive_layer.h"

#include "app/data_stub.h"
#include "app/patch_to_string.h"
#include "engine/resources/widgets.h"
#include "screens/menu_focus.h"

namespace {

constexpr float kCountdownStepSeconds = 1.0f;
const char* const kCountdownKey = "revive_countdown";

// Passes a null parent on as a null child, so the helpers below can be chained on layouts that
// lack a node.
engine::Node* childOf(engine::Node* parent, const char* name) {
    return parent == nullptr ? nullptr : parent->childByName(name);
}

void showIf(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void setPrice(engine::Node* offer, int gems) {
    if (auto* text = dynamic_cast<engine::TextWidget*>(childOf(offer, "gemNumText"))) {
        text->setText(patch::to_string(gems));
    }
}

}  // namespace

ReviveLayer* ReviveLayer::create(int countdownSeconds) {
    return engine::makeAutoreleased<ReviveLayer>(countdownSeconds);
}

bool ReviveLayer::init() { return init(countdown); }

bool ReviveLayer::init(int countdownSeconds) {
    countdown = countdownSeconds;
    if (!TransLayer::init()) return false;
    DataStub& data = *DataStub::getInstance();

    engine::Node* root = data.cssCreateNode("node/ReviveNode.csb");
    if (root == nullptr) return false;
    addChild(root);

    data.addBtnEvent(root, "closeBtn", [this] {
        DataStub::getInstance()->showStage(StageType::Failed, false);
        removeFromParent();
    });

    timeTxt = dynamic_cast<engine::TextWidget*>(childOf(root, "timeTxt"));
    const bool videoReady = data.ifRewardVideoReady();
    engine::Node* videoBtn = childOf(root, "videoBtn");
    engine::Node* videoMiddleBtn = childOf(root, "videoMiddleBtn");
    engine::Node* gemBtn = childOf(root, "gemBtn");
    engine::Node* gemMiddleBtn = childOf(root, "gemMiddleBtn");
    setPrice(gemBtn, data.reviveGemCost);
    setPrice(gemMiddleBtn, data.reviveGemCost);
    showIf(childOf(root, "bgHeadImage"), false);
    showIf(childOf(root, "gemBarNode"), false);

    if (videoReady) {
        showIf(videoBtn, false);
        showIf(videoMiddleBtn, true);
        showIf(gemBtn, false);
        showIf(gemMiddleBtn, false);
        // The gem offers get no handler: a revive cannot be bought with gems.
        data.addBtnEvent(videoMiddleBtn, [this] {
            DataStub& d = *DataStub::getInstance();
            d.showRewardVideo();
            // Set before the layer goes, so a step that still ran could not count down to the
            // failed stage during the video.
            d.reviveCountdownFrozen = true;
            removeFromParent();
        });
    }

    // Escape declines, as the close button does.
    engine::Node* close = childOf(root, "closeBtn");
    MenuFocus* focus = MenuFocus::addTo(this, [close](MenuAction action) {
        if (action == MenuAction::Back) pressButton(close);
    });
    // The video button is added first and so takes the focus when it can be pressed; otherwise the
    // focus moves on.
    focus->addNamed(root, {"videoMiddleBtn", "closeBtn"});
    placeInMiddle(root);
    // The flag outlives this layer and is left true by a watched video, so without this reset the
    // next offer would never count down.
    data.reviveCountdownFrozen = false;
    schedule([this](float dt) { updateTime(dt); }, kCountdownStepSeconds, kCountdownKey);
    return true;
}

// Starting from 9, the first step shows 8 after one second, and the ninth shows 0 and ends the
// offer. A start of 0 goes to -1 on the first step: the text is left alone, but the offer still
// ends. Frozen steps return before the decrement, so no time is lost.
void ReviveLayer::updateTime(float) {
    DataStub& data = *DataStub::getInstance();
    if (data.reviveCountdownFrozen) return;
    --countdown;
    if (countdown >= 0 && timeTxt != nullptr) timeTxt->setText(patch::to_string(countdown));
    if (countdown <= 0) {
        data.showStage(StageType::Failed, false);
        removeFromParent();
    }
}
