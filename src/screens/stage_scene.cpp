#include "screens/stage_scene.h"

#include "app/data_stub.h"
#include "app/patch_to_string.h"
#include "characters/player.h"
#include "engine/actions.h"
#include "engine/resources/armature.h"
#include "engine/resources/layout_loader.h"
#include "engine/resources/widgets.h"
#include "screens/level_select_scene.h"
#include "screens/menu_focus.h"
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
// The lost hero stands on the panel, its feet this far below the middle,
// over the panel's fill and under the ribbon and the buttons (layout z).
const engine::Vec2 kHeroOnPanel(0.f, -40.f);
constexpr int kHeroZ = 1;

// What the ribbon says.
const char* const kWonText = "Level complete!";
const char* const kOutOfTimeText = "Out of time!";
const char* const kFellText = "You fell!";
const char* const kKnockedOutText = "Knocked out!";

// Why the level was lost. A declined revive ends as Failed whatever the
// death was, so the clock and the hero's place tell.
const char* lossText(StageType type) {
    const DataStub& data = *DataStub::getInstance();
    if (type == StageType::TimeUp || data.timeLeft <= 0) return kOutOfTimeText;
    if (data.player != nullptr && data.player->position().y < 0.f) return kFellText;
    return kKnockedOutText;
}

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

    engine::Node* root = data.cssCreateNode(kLayoutFile);
    if (root == nullptr) return false;
    hero = engine::Armature::create("hero");
    if (hero != nullptr) {
        // Paused at once: the panel shows the first pose of "dead".
        hero->play("dead", 0, engine::AnimationLoop::Once);
        hero->setScale(kHeroScale);
        hero->pause();
        hero->setPosition(kHeroOnPanel);
        hero->setVisible(false);
        root->addChild(hero, kHeroZ);
    }
    titleTxt = childOf(root, "titleTxt");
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
    placeInMiddle(root);
    addChild(root);
    // Escape goes back to the level select, as the levels button does.
    MenuFocus* focus = MenuFocus::addTo(this, [this](MenuAction action) {
        if (action == MenuAction::Back) pressButton(levelsBtn);
    });
    // Next first; after a loss it cannot be pressed and retry takes the focus.
    for (engine::Node* button : {nextBtn, retryBtn, levelsBtn}) focus->add(button);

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
        setRibbonText(kWonText);
        data.playSound("Level Complete");
        logLevelEvent("complete");
    } else {
        if (hero != nullptr) {
            hero->setVisible(true);
            hero->runAction(heroBounce.get());
        }
        if (auto* button = dynamic_cast<engine::Widget*>(nextBtn)) button->setEnabled(false);
        setRibbonText(lossText(type));
        logLevelEvent("fail");
    }
    data.logScreen(patch::to_string(type));
}

void StageScene::setRibbonText(const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextWidget*>(titleTxt)) label->setText(text);
}

const std::string& StageScene::ribbonText() const {
    static const std::string none;
    const auto* label = dynamic_cast<const engine::TextWidget*>(titleTxt);
    return label != nullptr ? label->text() : none;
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
