/*
 * Sets up one attempt at a level and closes it again. A scene request creates a layer whose init()
 * builds backgrounds, map, hero, HUD and tutorial in that order, since the hero's start and the
 * goal are read from the map; if the layer fails, the scene carries a message instead. DataStub is
 * the shared state, holding the current map and hero, the picked gems and the level numbers. The
 * transition callbacks set entered and exiting, and finish() stores progress at once but the gems
 * and the result only after a delay.
 */
#include "game/game_scene.h"

#include <string>

#include "app/data_stub.h"
#include "app/design_resolution.h"
#include "app/visible_rect.h"
#include "characters/broken_brick.h"
#include "characters/character.h"
#include "characters/player.h"
#include "engine/actions.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/sprite.h"
#include "game/hud_layer.h"
#include "game/level_problem_layer.h"
#include "game/overlay_factory.h"
#include "game/tutorial_layer.h"
#include "level/level_error.h"
#include "level/sp_info.h"
#include "level/tile_map_layer.h"
#include "screens/stage_type.h"

namespace {

// Drawing order inside the scene layer.
constexpr int kBackgroundZ = 0;
constexpr int kTileMapZ = 1;
constexpr int kPlayerZ = 3;
constexpr int kHudZ = 4;
constexpr int kTutorialZ = 5;

const engine::Vec2 kBottomLeft(0.f, 0.f);
const engine::Vec2 kTopRight(1.f, 1.f);
const engine::Vec2 kMiddleBottom(0.5f, 0.f);

constexpr int kEnterProtectSeconds = 2;
constexpr int kFirstLevel = 1;
constexpr int kBackdropLevel = 0;
constexpr int kLastLevel = 70;
constexpr int kGemsPerLevel = 3;

constexpr float kFadeSeconds = 1.f;
const engine::Color3 kFadeColour{0, 0, 0};

const char* const kShowTutorialEvent = "MSG_SHOW_TUTORIAL";
const char* const kScreenNamePrefix = "GameScene-level-";

// Kept outside the layer because the text must outlive the attempt that failed. A later level that
// builds does not clear it.
std::string& unusableLevel() {
    static std::string message;
    return message;
}

// The scene of a level, or of the reason it cannot be played.
engine::Scene* sceneOfLevel(int level) {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return nullptr;
    if (GameScene* layer = GameScene::create(level)) {
        scene->addChild(layer);
        return scene;
    }
    unusableLevel() = quarn::level::lastLevelError();
    // If the message layer cannot be made either, the scene is returned empty, so a null result
    // means only that no scene could be created.
    if (engine::Node* problem = LevelProblemLayer::create(unusableLevel())) scene->addChild(problem);
    return scene;
}

int clampLevel(int level, int highest) { return level < 0 ? 0 : (level > highest ? highest : level); }

}  // namespace

// ---- Creation ----

engine::Scene* GameScene::createScene(int level) {
    DataStub& data = *DataStub::getInstance();
    for (bool& picked : data.gemPicked) picked = false;
    data.setCurrentLevelNum(clampLevel(level, DataStub::currentLevelNumMax));

    return sceneOfLevel(level);
}

const std::string& GameScene::unusableLevelMessage() { return unusableLevel(); }

GameScene* GameScene::create(int level) { return engine::makeAutoreleased<GameScene>(level); }

void GameScene::retryScene() {
    DataStub& data = *DataStub::getInstance();
    data.initCurrentLevelNum();
    // Bypasses createScene(), which would clear gemPicked.
    engine::Scene* scene = sceneOfLevel(data.currentLevelNum);
    if (scene != nullptr) engine::SceneDirector::instance()->replaceScene(scene, kFadeSeconds, kFadeColour);
}

bool GameScene::init(int levelNumber) {
    if (!Layer::init()) return false;
    level = levelNumber;
    DataStub& data = *DataStub::getInstance();
    fgHeight = data.getInitFgHeight();
    // The layer rests at y = fgHeight, so a child meant to stay fixed on the screen has to
    // subtract that height.
    setPosition(0.f, fgHeight);
    data.logScreen(kScreenNamePrefix + std::to_string(level));
    data.cacheBg(level);
    addBackgrounds();

    data.assistedAttempt = false;
    // Characters can register themselves in DataStub while they are being created, so the lists
    // are emptied before the map is built; clearing them later would drop the new level's objects.
    data.clearLevelObjects();
    // An unusable level builds no scene; the caller shows the reason instead.
    if (!addTileMapLayer()) return false;
    levelEndX = data.tileMapLayer->goalPosition.x;
    addPlayer();
    addHud();
    addTutorial();
    scheduleUpdate();
    // A new window shape: the camera eases to the new rest height and the
    // light moves to the new corner.
    onViewChanged(this, [this] {
        fgHeight = DataStub::getInstance()->getInitFgHeight();
        lightPosition = VisibleRect::rightTop();
    });
    if (level != kBackdropLevel) data.playCurrentLevelMusic();
    if (hud != nullptr) hud->step();
    return true;
}

void GameScene::addBackgrounds() {
    // The loop variable refers to the member pointer itself, so a picture that cannot be loaded
    // leaves null in its slot and the level is still built.
    for (engine::Sprite*& sprite : bg1Sprites) {
        sprite = engine::Sprite::createWithFrameName("bg1.png");
        if (sprite == nullptr) continue;
        sprite->setAnchor(kBottomLeft);
        // The far sky is a soft picture stored small: it is stretched to the
        // design width.
        const float width = sprite->contentSize().width;
        // A picture half as wide as the design gets scale 2. The test avoids dividing by a zero
        // width.
        if (width > 0.f) sprite->setScale(designSize.width / width);
        addChild(sprite, kBackgroundZ);
    }
    for (engine::Sprite*& sprite : bg2Sprites) {
        sprite = engine::Sprite::createWithFrameName("bg2.png");
        if (sprite == nullptr) continue;
        sprite->setAnchor(kBottomLeft);
        addChild(sprite, kBackgroundZ);
    }
    lightPosition = VisibleRect::rightTop();
    lightSprite = engine::Sprite::createWithFrameName("light.png");
    if (lightSprite != nullptr) {
        lightSprite->setAnchor(kTopRight);
        lightSprite->setPosition(lightPosition);
        addChild(lightSprite, kBackgroundZ);
    }
}

bool GameScene::addTileMapLayer() {
    DataStub& data = *DataStub::getInstance();
    // Cleared first, so that a failed create does not leave the previous attempt's map in
    // DataStub.
    data.tileMapLayer = nullptr;
    TileMapLayer* map = TileMapLayer::create(level);
    if (map == nullptr) return false;
    data.tileMapLayer = map;
    addChild(map, kTileMapZ);
    return true;
}

void GameScene::addPlayer() {
    DataStub& data = *DataStub::getInstance();
    data.player = nullptr;
    player = Player::create();
    if (player == nullptr) return;
    player->setAnchor(kMiddleBottom);
    player->setPosition(data.tileMapLayer->heroStart);
    // Until a later revive position is recorded, a revival brings the hero back to the level's
    // start.
    player->revivePosition = data.tileMapLayer->heroStart;
    addChild(player, kPlayerZ);
    data.player = player;
}

void GameScene::addHud() {
    hud = HudLayer::create(level);
    if (hud == nullptr) return;
    addChild(hud, kHudZ);
    // Cancels the layer's own offset: with fgHeight 50, the layer's 50 plus the HUD's -50 gives 0
    // on the screen.
    hud->setPositionY(-fgHeight);
}

void GameScene::addTutorial() {
    if (level != kFirstLevel) return;
    DataStub& data = *DataStub::getInstance();
    data.initTutorialShowed();
    if (data.tutorialShowed) return;
    if (TutorialLayer* tutorial = TutorialLayer::create()) {
        addChild(tutorial, kTutorialZ);
        tutorial->setPositionY(-fgHeight);
    }
}

GameScene::~GameScene() {
    // DataStub keeps plain pointers to this attempt's map and hero; a newer
    // attempt may already have replaced them.
    DataStub& data = *DataStub::getInstance();
    if (data.player == player) data.player = nullptr;
    // The layer keeps no pointer of its own to the map, so the parent link tells whose it is.
    // Base-class destructors run after this body, so that link can still be compared here.
    if (data.tileMapLayer != nullptr && data.tileMapLayer->parent() == this) data.tileMapLayer = nullptr;
}

// ---- Transitions ----

void GameScene::onEnterTransitionFinished() {
    Layer::onEnterTransitionFinished();
    // Paired with the call passing false in onExitTransitionStarting(). Both skip level 0, so the
    // backdrop leaves the game speed alone.
    if (level != 0) DataStub::getInstance()->applyGameSpeed(true);
    // Started here and not in init(), so the fade-in does not use up the protected seconds.
    if (player != nullptr) player->protect_for_time(kEnterProtectSeconds);
    entered = true;
    // Sent on every start of level 1; nobody listens once the tutorial is done.
    if (level == kFirstLevel) {
        engine::SceneDirector::instance()->inputDispatcher().dispatchCustomEvent(kShowTutorialEvent);
    }
}

void GameScene::onExitTransitionStarting() {
    Layer::onExitTransitionStarting();
    if (level != 0) DataStub::getInstance()->applyGameSpeed(false);
    // Also blocks finish(), so a gate reached while the scene is already leaving saves nothing and
    // shows no result.
    exiting = true;
}

// ---- End of the level ----

void GameScene::finish(float delay, const std::string& soundName) {
    if (exiting) return;
    exiting = true;

    DataStub& data = *DataStub::getInstance();
    data.initCurrentLevelNum();
    data.initReachLevelNum();
    const int finished = data.currentLevelNum;
    // Must be worked out before the reached level is raised. Finishing level 5 with 5 reached is a
    // first win and moves the mark to 6; finishing level 3 then is a replay and leaves it at 6.
    const bool firstWin = finished >= data.reachLevelNum;
    data.setAssistedWin(finished, data.assistedAttempt);
    if (firstWin) data.setReachLevelNum(clampLevel(finished + 1, DataStub::reachLevelNumMax));

    // The callbacks take finished and firstWin by value. Comparing again after the delay would be
    // wrong, because the reached level has already moved on: 5 >= 6 would turn a first win into a
    // replay.
    runAction(engine::ActionSequence::create({
        engine::CallbackAction::create([this, soundName] {
            if (hud != nullptr) hud->setVisible(false);
            DataStub& d = *DataStub::getInstance();
            d.stopMusic();
            d.playSound(soundName);
        }),
        engine::DelayAction::create(delay),
        engine::CallbackAction::create([this, finished, firstWin] {
            storePickedGems(finished);
            showLevelEnd(finished, firstWin);
        }),
    }));
}

void GameScene::storePickedGems(int levelNumber) {
    DataStub& data = *DataStub::getInstance();
    for (int gem = 1; gem <= kGemsPerLevel; ++gem) {
        // Gems are numbered from 1 but gemPicked is indexed from 0, so gem 3 is read from
        // gemPicked[2]. A gem already stored for this level is not written again, and one missed
        // this time keeps its earlier status.
        if (data.gemPicked[gem - 1] && !data.getGemPickStatus(levelNumber, gem)) data.setGemPicked(levelNumber, gem);
    }
}

void GameScene::showLevelEnd(int levelNumber, bool firstWin) {
    const StageType outcome = firstWin ? StageType::FirstCompleted : StageType::Completed;
    // Level 70 and above go to the final screen whether or not this is a first win; lower levels
    // show the result through showStage().
    if (levelNumber >= kLastLevel) {
        // The final screen has no result panel; the run summary still hears of it.
        DataStub::getInstance()->lastOutcome = static_cast<int>(outcome);
        engine::SceneDirector::instance()->replaceScene(createFinalScene(), kFadeSeconds, kFadeColour);
        return;
    }
    DataStub::getInstance()->showStage(outcome, false);
}
