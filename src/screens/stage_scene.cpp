#include "screens/stage_scene.h"

#include "app/data_stub.h"
#include "app/patch_to_string.h"
#include "app/visible_rect.h"
#include "engine/actions.h"
#include "engine/resources/armature.h"
#include "engine/resources/layout_loader.h"
#include "engine/resources/widgets.h"
#include "screens/level_select_scene.h"
#include "screens/pre_scene.h"
#include "screens/scene_fade.h"

namespace {

const char* const kLayoutFile = "node/StageNode.csb";
constexpr float kHeroScale = 1.5f;
// The dead hero grows from almost nothing to full size and bounces.
constexpr float kHeroStartScale = 0.01f;
constexpr float kHeroBounceSeconds = 0.4f;
// The review tip is offered from this level on.
constexpr int kReviewTipFirstLevel = 3;

engine::Node* childOf(engine::Node* parent, const std::string& name) {
    return parent == nullptr ? nullptr : parent->childByName(name);
}

bool isWin(StageType type) { return type == StageType::FirstCompleted || type == StageType::Completed; }

}  // namespace

StageScene* StageScene::createLayer(StageType type, bool skipInterstitial) {
    StageScene* panel = engine::makeAutoreleased<StageScene>();
    if (panel == nullptr) return nullptr;
    panel->skipInterstitial = skipInterstitial;
    panel->setStageType(type);
    return panel;
}

bool StageScene::init() {
    if (!TransLayer::init()) return false;
    DataStub& data = *DataStub::getInstance();

    // Added before the layout, so the panel is drawn over the hero.
    hero = engine::Armature::create("hero");
    if (hero != nullptr) {
        // Paused at once: the panel shows the first pose of "dead".
        hero->play("dead", 0, engine::AnimationLoop::Once);
        hero->setScale(kHeroScale);
        hero->pause();
        hero->setPosition(VisibleRect::center());
        hero->setVisible(false);
        addChild(hero);
    }

    engine::Node* root = data.cssCreateNode(kLayoutFile);
    if (root == nullptr) return false;
    gemNode = childOf(root, "gemNode");
    if (gemNode != nullptr) gemNode->setVisible(false);
    if (engine::LayoutTimeline* timeline = engine::LayoutLoader::instance().loadTimeline(kLayoutFile)) {
        root->runAction(timeline);
        timeline->playOnceFrom(0);
    }
    for (int g = 0; g < 3; ++g) gemSps[g] = childOf(gemNode, "gem" + patch::to_string(g + 1) + "Sp");
    retryBtn = childOf(root, "retryBtn");
    levelsBtn = childOf(root, "levelsBtn");
    nextBtn = childOf(root, "nextBtn");
    root->setPosition(VisibleRect::center());
    addChild(root);

    data.stopMusic();
    return true;
}

void StageScene::setStageType(StageType type) {
    stageType = type;
    DataStub& data = *DataStub::getInstance();

    data.addBtnEvent(retryBtn, [] { PreScene::retryScene(); });
    data.addBtnEvent(levelsBtn, [] {
        DataStub::getInstance()->removeAllBgCache();
        fadeToScene(LevelSelectScene::createScene());
    });
    data.addBtnEvent(nextBtn, [] {
        DataStub& d = *DataStub::getInstance();
        d.initCurrentLevelNum();
        fadeToScene(PreScene::createScene(d.currentLevelNum + 1));
    });

    if (hero != nullptr) hero->setScale(kHeroStartScale);
    heroBounce = engine::BounceOutEasing::create(engine::ScaleAction::to(kHeroBounceSeconds, kHeroScale));

    if (isWin(type)) {
        if (gemNode != nullptr) gemNode->setVisible(true);
        for (int g = 0; g < 3; ++g) {
            if (gemSps[g] != nullptr) gemSps[g]->setVisible(data.gemPicked[g]);
        }
        data.playSound("Level Complete");
        logLevelEvent("complete");
    } else {
        if (hero != nullptr) {
            hero->setVisible(true);
            hero->runAction(heroBounce.get());
        }
        if (auto* button = dynamic_cast<engine::Widget*>(nextBtn)) button->setEnabled(false);
        logLevelEvent("fail");
    }
    data.logScreen(patch::to_string(type));
}

void StageScene::logLevelEvent(const std::string& text) {
    DataStub& data = *DataStub::getInstance();
    data.initCurrentLevelNum();
    data.logEvent("level", text, patch::to_string(data.currentLevelNum), data.currentLevelNum);
}

void StageScene::onEnter() {
    TransLayer::onEnter();
    DataStub& data = *DataStub::getInstance();
    data.initCurrentLevelNum();
    data.initReviewTipShowed();
    if (data.currentLevelNum >= kReviewTipFirstLevel && !data.reviewTipShowed &&
        stageType == StageType::FirstCompleted) {
        // Recorded as shown; nothing is displayed.
        data.setReviewTipShowed(true);
    }
    if (!skipInterstitial) {
        interstitialRequested_ = true;
        data.showFullscreenAds();
    }
}
