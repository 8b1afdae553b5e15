/*
 * Words the warning about a save folder in use and puts it on screen as a label. The label hangs
 * on the director's notification node, not on a scene, so it does not depend on which scene runs.
 */
#include "app/saving_off_notice.h"

#include "app/visible_rect.h"
#include "engine/node.h"
#include "engine/resources/settings_store.h"
#include "engine/scene_director.h"
#include "engine/text_label.h"

namespace {

const char* const kFont = "res/fonts/Walibi0615.ttf";
constexpr float kFontSize = 22.f;               // points
constexpr float kTopMarginPoints = 8.f;         // below the top of the visible area
constexpr float kSideMarginPoints = 120.f;      // kept free on each side, clear of the pause button
const engine::Color3 kNoticeColour{255, 220, 120};

}  // namespace

std::string savingOffMessage() {
    const engine::SettingsStore& store = engine::SettingsStore::shared();
    if (!store.folderInUse()) return std::string();
    return "another copy of the game is using the save folder " + store.folder() +
           ": this copy does not save progress";
}

void showSavingOffNotice(const std::string& message) {
    engine::SceneDirector* director = engine::SceneDirector::instance();
    // A node that is already set is reused, so whatever it shows stays.
    engine::Node* host = director->notificationNode();
    if (host == nullptr) {
        host = engine::Node::create();
        if (host == nullptr) return;
        director->setNotificationNode(host);
    }
    engine::TextLabel* label = engine::TextLabel::create(message, kFont, kFontSize);
    if (label == nullptr) return;
    label->setAlignment(engine::HAlign::Center);
    // With a visible width of 1136 the text may take 1136 - 240 = 896 points.
    label->setWidthLimit(VisibleRect::getVisibleRect().size.width - 2.f * kSideMarginPoints);
    // Anchored at the middle of its top edge, so a message of several lines grows downwards from
    // the margin.
    label->setAnchor(engine::Vec2(0.5f, 1.f));
    label->setPosition(VisibleRect::top() - engine::Vec2(0.f, kTopMarginPoints));
    label->setColor(kNoticeColour);
    host->addChild(label);
}
