#include "screens/level_select_scene.h"

#include <algorithm>

#include "app/data_stub.h"
#include "app/design_resolution.h"
#include "app/game_constants.h"
#include "app/patch_to_string.h"
#include "app/visible_rect.h"
#include "engine/actions.h"
#include "engine/resources/widgets.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/text_label.h"
#include "screens/begin_scene.h"
#include "screens/menu_backdrop.h"
#include "screens/menu_focus.h"
#include "screens/pre_scene.h"
#include "screens/scene_fade.h"

namespace {

const engine::Color3 kSelectedPageDot{255, 211, 68};
const engine::Vec2 kReturnButtonInset(30.f, -30.f);
constexpr float kPageButtonInset = 20.f;
// The mark of a win with an assist on, points from the tile's middle.
const char* const kAssistMarkFont = "res/fonts/Walibi0615.ttf";
constexpr float kAssistMarkFontSize = 18.f;
constexpr int kAssistMarkOutline = 2;
const engine::Color4 kAssistMarkColor{120, 230, 255, 255};
const engine::Vec2 kAssistMarkBelowTile(0.f, -66.f);
const char* const kPageButtonPictures[3] = {"button/levelleft.png", "button/levelleft_pressed.png",
                                            "button/levelleft_disable.png"};
constexpr int kLastPage = LevelSelectScene::kPageCount - 1;

engine::Button* pageButton() {
    engine::Button* button = engine::Button::create(kPageButtonPictures[0], kPageButtonPictures[1],
                                                    kPageButtonPictures[2], engine::PictureSource::SpriteFrame);
    button->setTouchEnabled(true);
    return button;
}

// The page that shows a level, counted wider than int: a hand-edited file
// may hold any reached level, and levels below 1 are on the first page.
std::size_t pageOfLevel(int level) {
    const long long page = (static_cast<long long>(level) - 1) / LevelSelectScene::kLevelsPerPage;
    return static_cast<std::size_t>(std::clamp<long long>(page, 0, kLastPage));
}

void showIf(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

// A touch lifted over the widget, with no sound.
void onRelease(engine::Widget* widget, std::function<void()> action) {
    widget->addTouchCallback([action = std::move(action)](engine::Widget*, engine::WidgetTouchEvent event) {
        if (event == engine::WidgetTouchEvent::Ended) action();
    });
}

}  // namespace

engine::Scene* LevelSelectScene::createScene(const std::string& notice) {
    engine::Scene* scene = createMenuBackdrop();
    scene->addChild(LevelSelectScene::create());
    if (!notice.empty()) showMenuNotice(scene, notice);
    return scene;
}

LevelSelectScene* LevelSelectScene::create() { return engine::makeAutoreleased<LevelSelectScene>(); }

bool LevelSelectScene::init() {
    if (!engine::Layer::init()) return false;
    DataStub& data = *DataStub::getInstance();

    // As high as the visible area, so that both rows of tiles and the page
    // dots below them show on every screen shape.
    const engine::Rect visible = VisibleRect::getVisibleRect();
    pageView_ = engine::PageView::create(engine::Size(designSize.width, visible.size.height));
    pageView_->setTouchEnabled(true);
    pageView_->setSwallowTouches(false);
    pageView_->setIndicatorEnabled(true);
    pageView_->setIndicatorSelectedColor(kSelectedPageDot);

    data.initReachLevelNum();
    const int reach = data.reachLevelNum;
    for (int p = 0; p < kPageCount; ++p) addPage(p, reach);

    auto* back = engine::Button::create("button/return.png", "button/return_pressed.png", "button/return_pressed.png",
                                        engine::PictureSource::SpriteFrame);
    back->setTouchEnabled(true);
    back->setAnchor(engine::Vec2(0.f, 1.f));
    back->setPosition(VisibleRect::leftTop() + kReturnButtonInset);
    back->setSwallowTouches(true);
    onRelease(back, [this] { goBack(); });
    backBtn_ = back;

    pageView_->setPosition((designSize.width - pageView_->contentSize().width) / 2, visible.minY());
    addChild(pageView_);
    addChild(back);
    pageView_->jumpToPage(pageOfLevel(reach));
    focusedPage_ = pageOfLevel(reach);

    addPageButtons(reach);
    focus_ = MenuFocus::addTo(this, [this](MenuAction action) {
        if (action == MenuAction::Back) goBack();
        if (action == MenuAction::PreviousPage) scrollBy(-1);
        if (action == MenuAction::NextPage) scrollBy(1);
    });
    for (engine::Node* button : tileButtons_) focus_->add(button);
    focus_->add(back);
    focus_->add(leftBtn_);
    focus_->add(rightBtn_);
    // The level to play next, as its wobble says.
    const std::size_t next = static_cast<std::size_t>(std::clamp(reach, 1, kPageCount * kLevelsPerPage)) - 1;
    if (next < tileButtons_.size()) focus_->focusOn(tileButtons_[next]);
    // A new window shape: the level select is built again for it.
    onViewChanged(this, [] {
        // Not while a fade runs: the screen it leads to would be replaced.
        engine::SceneDirector* director = engine::SceneDirector::instance();
        if (!director->isFading()) director->replaceScene(LevelSelectScene::createScene());
    });
    return true;
}

void LevelSelectScene::addPage(int pageIndex, int reachLevel) {
    DataStub& data = *DataStub::getInstance();
    engine::LayoutPanel* page = engine::LayoutPanel::create(pageView_->contentSize());
    const float w = page->contentSize().width;
    const float h = page->contentSize().height;
    const int first = kLevelsPerPage * pageIndex + 1;

    for (int i = 0; i < kLevelsPerPage; ++i) {
        const int level = first + i;
        const int column = i % kTilesPerRow;
        const bool topRow = i < kTilesPerRow;
        engine::Node* tile = data.cssCreateNode("node/LevelItemNode.csb");
        if (tile == nullptr) continue;
        auto* levelBtn = dynamic_cast<engine::Button*>(tile->childByName("levelBtn"));
        tile->setPosition(w / 6 * static_cast<float>(column + 1), topRow ? 2 * h / 3 : h / 3);
        page->addChild(tile);
        if (levelBtn == nullptr) continue;

        for (int g = 1; g <= 3; ++g) {
            showIf(levelBtn->childByName("gem" + patch::to_string(g) + "Sp"), data.getGemPickStatus(level, g));
        }
        if (auto* text = dynamic_cast<engine::TextWidget*>(levelBtn->childByName("levelTxt"))) {
            text->setText(patch::to_string(level));
            // The disabled picture carries a padlock: the number would cover it.
            text->setVisible(level <= reachLevel);
        }
        if (data.getAssistedWin(level)) addAssistMark(tile);
        // A drag that starts on a tile still turns the page.
        levelBtn->setSwallowTouches(false);
        if (level == reachLevel) data.noticeActionForNode(levelBtn);
        tileButtons_.push_back(levelBtn);
        if (level > reachLevel) {
            levelBtn->setEnabled(false);
            for (int g = 1; g <= 3; ++g) showIf(levelBtn->childByName("gemBlank" + patch::to_string(g) + "Sp"), false);
        } else {
            data.addBtnEvent(levelBtn, [level] { fadeToScene(PreScene::createScene(level)); });
        }
    }
    pageView_->addPage(page);
}

// Won with an assist on: said under the tile, so that nothing is hidden.
void LevelSelectScene::addAssistMark(engine::Node* tile) {
    engine::TextLabel* mark = engine::TextLabel::create("assist", kAssistMarkFont, kAssistMarkFontSize);
    mark->setTextColor(kAssistMarkColor);
    mark->enableOutline(engine::Color4{0, 0, 0, 255}, kAssistMarkOutline);
    mark->setAnchor(engine::Vec2(0.5f, 0.5f));
    mark->setPosition(kAssistMarkBelowTile);
    tile->addChild(mark);
}

void LevelSelectScene::addPageButtons(int reachLevel) {
    leftBtn_ = pageButton();
    leftBtn_->setAnchor(engine::Vec2(0.f, 0.5f));
    leftBtn_->setPosition(VisibleRect::left() + engine::Vec2(kPageButtonInset, 0.f));
    addChild(leftBtn_);

    rightBtn_ = pageButton();
    rightBtn_->setScaleX(-1.f);
    rightBtn_->setAnchor(engine::Vec2(1.f, 0.5f));
    rightBtn_->setPosition(VisibleRect::right().x - (rightBtn_->contentSize().width + kPageButtonInset),
                           VisibleRect::right().y);
    addChild(rightBtn_);

    onRelease(leftBtn_, [this] { scrollBy(-1); });
    onRelease(rightBtn_, [this] { scrollBy(1); });
    pageView_->setPageTurnCallback([this](engine::PageView* view) {
        showPageButtonsFor(view->currentPage());
        focusFirstTileOf(view->currentPage());
    });

    leftBtn_->setEnabled(reachLevel > kLevelsPerPage);
    rightBtn_->setEnabled(reachLevel <= kLevelsPerPage * kLastPage);
}

engine::Node* LevelSelectScene::tileButton(int level) const {
    if (level < 1 || static_cast<std::size_t>(level) > tileButtons_.size()) return nullptr;
    return tileButtons_[static_cast<std::size_t>(level) - 1];
}

// Once a page has settled the focus goes to its first open level. A page of
// locked levels, browsed to see what lies ahead, has none: the focus waits on
// the page arrow that goes on the same way (or the other one at the end), so
// that Return keeps turning pages rather than leaving by the return button.
void LevelSelectScene::focusFirstTileOf(std::size_t page) {
    const bool forward = page >= focusedPage_;
    focusedPage_ = page;
    if (focus_ == nullptr) return;
    const std::size_t from = page * kLevelsPerPage;
    for (std::size_t i = from; i < from + kLevelsPerPage && i < tileButtons_.size(); ++i) {
        auto* button = dynamic_cast<engine::Widget*>(tileButtons_[i]);
        if (button != nullptr && button->isEnabled()) {
            focus_->focusOn(button);
            return;
        }
    }
    engine::Button* arrow = forward ? rightBtn_ : leftBtn_;
    if (!arrow->isEnabled()) arrow = forward ? leftBtn_ : rightBtn_;
    focus_->focusOn(arrow);
}

void LevelSelectScene::scrollBy(int pages) {
    const int target = static_cast<int>(pageView_->currentPage()) + pages;
    if (target < 0 || target > kLastPage) return;
    pageView_->scrollToPage(static_cast<std::size_t>(target));
    showPageButtonsFor(static_cast<std::size_t>(target));
}

void LevelSelectScene::showPageButtonsFor(std::size_t page) {
    leftBtn_->setEnabled(page != 0);
    rightBtn_->setEnabled(page != static_cast<std::size_t>(kLastPage));
}

void LevelSelectScene::goBack() {
    DataStub::getInstance()->playBtn();
    fadeToScene(BeginScene::createScene());
}
