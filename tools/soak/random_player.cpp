/*
 * Drives the game through the headless driver with random key presses and taps on named widgets.
 * Each act() call takes one path: let go of the keys while there is no scene or one is fading, tap
 * towards the level list when leaving, answer an overlay, or else roll the dice for each button.
 * Held keys and wait counters carry over between calls, and the waits count calls, so they are
 * frames only if act() runs once a frame.
 */
#include "random_player.h"

#include <string>

#include "ads/ad_flags.h"
#include "engine/events.h"
#include "engine/headless.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "screens/pause_layer.h"
#include "screens/revive_layer.h"
#include "screens/stage_scene.h"

namespace {

// Indexed in step with buttons_, so both must keep the same order.
const engine::KeyCode kButtonKeys[4] = {engine::KeyCode::Left, engine::KeyCode::Right, engine::KeyCode::Space,
                                        engine::KeyCode::LeftShift};
// The tag the result panel and the revive offer carry on the running scene.
constexpr int kOverlayTag = 1;
// Waits before answering an overlay, frames. The revive offer stands for 9 s
// (540 frames), so the longest waits let it run out.
constexpr long kShortestWait = 20;
// A drawn wait of w is answered on the w-th call; 541 to 600, 60 of the 581 equally likely values,
// outlast the offer's 540 frames.
constexpr long kLongestWait = 600;
constexpr double kWatchVideoChance = 0.6;

// Depth first and including the root itself: with duplicate names the first match wins, even if it
// is hidden.
engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    if (root->name() == name) return root;
    for (engine::Node* child : root->children()) {
        if (engine::Node* hit = findNamed(child, name)) return hit;
    }
    return nullptr;
}

// A node's own flag is not enough, since a hidden ancestor hides it too.
bool shownOnScreen(const engine::Node* node) {
    for (; node != nullptr; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Touches the middle of the named widget if it is on screen.
bool tapNamed(engine::HeadlessDriver& driver, engine::Node* overlay, const std::string& name) {
    engine::Node* button = findNamed(overlay, name);
    if (button == nullptr || !shownOnScreen(button)) return false;
    const engine::Size size = button->contentSize();
    driver.tap(button->nodeToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    return true;
}

}  // namespace

void RandomPlayer::act(engine::HeadlessDriver& driver) {
    engine::SceneDirector* director = engine::SceneDirector::instance();
    engine::Scene* scene = director->runningScene();
    if (scene == nullptr || director->isFading()) {
        // Input waits for the new screen, so that each attempt starts alike.
        releaseAll(driver);
        return;
    }
    engine::Node* overlay = scene->childByTag(kOverlayTag);
    // Leaving comes before the overlay check, so a panel is then closed or left rather than
    // answered with a retry or a video.
    if (leaving_) {
        headForLevelSelect(driver, overlay);
        return;
    }
    if (overlay != nullptr && !rewardedVideoAdShowing) {
        if (answerOverlay(driver, overlay)) overlaySeen_ = nullptr;
        return;
    }
    // Forgetting the overlay gives the next one a fresh wait, even the same one still standing
    // after a video.
    overlaySeen_ = nullptr;
    pressButtons(driver);
}

void RandomPlayer::releaseAll(engine::HeadlessDriver& driver) {
    for (int i = 0; i < 4; ++i) {
        if (buttons_[i].held) driver.keyUp(kButtonKeys[i]);
        buttons_[i].held = false;
    }
}

void RandomPlayer::pressButtons(engine::HeadlessDriver& driver) {
    for (int i = 0; i < 4; ++i) {
        Button& button = buttons_[i];
        if (!button.held && chance(button.pressChance)) {
            button.held = true;
            driver.keyDown(kButtonKeys[i]);
        } else if (button.held && chance(button.releaseChance)) {
            button.held = false;
            driver.keyUp(kButtonKeys[i]);
        }
    }
}

void RandomPlayer::headForLevelSelect(engine::HeadlessDriver& driver, engine::Node* overlay) {
    releaseAll(driver);
    // The countdown stands still while a video shows, as the decrement is then skipped.
    if (rewardedVideoAdShowing || --leaveWait_ > 0) return;
    leaveWait_ = kShortestWait;  // let each tap take effect before the next
    engine::Scene* scene = engine::SceneDirector::instance()->runningScene();
    if (overlay != nullptr) {
        if (dynamic_cast<ReviveLayer*>(overlay) != nullptr) {
            tapNamed(driver, overlay, "closeBtn");
        } else {
            tapNamed(driver, overlay, "levelsBtn");
        }
        return;
    }
    for (engine::Node* child : scene->children()) {
        if (dynamic_cast<PauseLayer*>(child) != nullptr) {
            tapNamed(driver, child, "levelsBtn");
            return;
        }
    }
    tapNamed(driver, scene, "pauseSp");
}

bool RandomPlayer::answerOverlay(engine::HeadlessDriver& driver, engine::Node* overlay) {
    if (overlay != overlaySeen_) {
        overlaySeen_ = overlay;
        overlayWait_ = std::uniform_int_distribution<long>(kShortestWait, kLongestWait)(random_);
        releaseAll(driver);
    }
    // Once run out, the wait stays at or below zero, so a failed answer is tried again on the next
    // call.
    if (--overlayWait_ > 0) return false;
    if (dynamic_cast<ReviveLayer*>(overlay) != nullptr) {
        // Losing the draw or finding no visible video button falls through to closing the offer.
        if (chance(kWatchVideoChance) && (tapNamed(driver, overlay, "videoBtn") ||
                                          tapNamed(driver, overlay, "videoMiddleBtn"))) {
            ++revivesAsked_;
            return true;
        }
        if (tapNamed(driver, overlay, "closeBtn")) {
            ++offersDeclined_;
            return true;
        }
        return false;
    }
    if (dynamic_cast<StageScene*>(overlay) != nullptr && tapNamed(driver, overlay, "retryBtn")) {
        ++retries_;
        return true;
    }
    // Any other overlay gets no answer: the keys stay released until it goes.
    return false;
}
