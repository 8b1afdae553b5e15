/*
 * Holds the part of DataStub that moves a level between play, pause, result panel and revive
 * offer. Each change sets the director's step share, and most also set the paused flag and the
 * music. The panel and the offer hang on the running scene under one shared tag, which is how
 * revivePlayer finds what to take down.
 */
#include "app/data_stub.h"
#include "app/player_settings.h"
#include "characters/player.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "screens/revive_layer.h"
#include "screens/stage_scene.h"

namespace {

// The result panel and the revive offer are both the running scene's
// child with this tag.
constexpr int kOverlayTag = 1;
// How long the revive offer stands, seconds.
constexpr int kReviveSeconds = 9;

engine::Scene* runningScene() { return engine::SceneDirector::instance()->runningScene(); }

}  // namespace

// Only play runs at the player's chosen speed; panels and pauses go back to full speed, so their
// own animations are not slowed.
void DataStub::applyGameSpeed(bool playing) {
    engine::SceneDirector::instance()->setStepShare(playing ? PlayerSettings::gameSpeed() : PlayerSettings::kFullGameSpeed);
}

void DataStub::showStage(StageType type, bool skipInterstitial) {
    applyGameSpeed(false);
    lastOutcome = static_cast<int>(type);
    StageScene* panel = StageScene::createLayer(type, skipInterstitial);
    // Set before the null check, so the game is paused even if no panel could be made.
    paused = true;
    stopMusic();
    if (panel == nullptr) return;
    panel->setTag(kOverlayTag);
    if (engine::Scene* scene = runningScene()) scene->addChild(panel);
}

void DataStub::gamePause(bool withSound) {
    applyGameSpeed(false);
    paused = true;
    stopMusic();
    if (withSound) playSound("Pause On");
}

// Undoes gamePause step by step: speed, flag, then music.
void DataStub::gameResume() {
    applyGameSpeed(true);
    paused = false;
    playSound("Pause Off");
    playCurrentLevelMusic();
}

// While a tutorial holds the pause, closing the overlay only plays the sound; speed, flag and
// music stay as they are.
void DataStub::resumeFromPauseOverlay() {
    if (!tutorialHoldsPause) {
        gameResume();
        return;
    }
    playSound("Pause Off");
}

void DataStub::showRevive() {
    applyGameSpeed(false);
    ReviveLayer* offer = ReviveLayer::create(kReviveSeconds);
    if (offer == nullptr) return;
    offer->setTag(kOverlayTag);
    if (engine::Scene* scene = runningScene()) scene->addChild(offer);
}

// Does nothing unless the player is in the middle of dying. The overlay goes first, then play
// resumes, and only then is the player revived.
void DataStub::revivePlayer() {
    if (player == nullptr || !player->isDying) return;
    if (engine::Scene* scene = runningScene()) {
        if (scene->childByTag(kOverlayTag) != nullptr) scene->removeChildByTag(kOverlayTag, true);
    }
    gameResume();
    player->revive();
}
