#pragma once

#include <string>
#include <vector>

#include "engine/layer.h"

namespace engine {
class Button;
class PageView;
class Scene;
}  // namespace engine
class MenuFocus;

// The level select over the live demo level: seven pages of ten level tiles,
// locked beyond the highest level reached, with the gems taken in each.
class LevelSelectScene : public engine::Layer {
public:
    /// A new level select. notice: a short message shown for a few seconds
    /// (why a level could not be opened); empty for none. Autoreleased.
    static engine::Scene* createScene(const std::string& notice = "");

    static LevelSelectScene* create();
    bool init() override;

    /// Plays "Button" and fades back to the title.
    void goBack();

    engine::PageView* pageView() const { return pageView_; }
    engine::Button* leftPageButton() const { return leftBtn_; }
    engine::Button* rightPageButton() const { return rightBtn_; }
    engine::Button* returnButton() const { return backBtn_; }
    /// The tile's button of a level (1 to 70), or null.
    engine::Node* tileButton(int level) const;

    static constexpr int kPageCount = 7;
    static constexpr int kLevelsPerPage = 10;
    static constexpr int kTilesPerRow = 5;

private:
    void addPage(int pageIndex, int reachLevel);
    void addPageButtons(int reachLevel);
    void addAssistMark(engine::Node* tile);
    void scrollBy(int pages);
    void focusFirstTileOf(std::size_t page);
    void showPageButtonsFor(std::size_t page);

    std::vector<engine::Node*> tileButtons_;  // every page's, in level order
    MenuFocus* focus_ = nullptr;
    engine::PageView* pageView_ = nullptr;
    engine::Button* leftBtn_ = nullptr;
    engine::Button* rightBtn_ = nullptr;
    engine::Button* backBtn_ = nullptr;
    std::size_t focusedPage_ = 0;  // the page the focus was last put on
};
