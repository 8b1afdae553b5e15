#include "walk.h"

#include "ads/ad_card_layer.h"
#include "app/data_stub.h"
#include "app/player_settings.h"
#include "characters/player.h"
#include "engine/resources/widgets.h"
#include "screens/con_scene.h"
#include "screens/level_select_scene.h"
#include "screens/menu_focus.h"
#include "screens/pause_layer.h"
#include "screens/quit_confirm_layer.h"
#include "screens/revive_layer.h"
#include "screens/screen_on_display.h"
#include "screens/settings_layer.h"
#include "screens/stage_scene.h"
#include "walk_screen.h"

namespace quarn::walk {
namespace {

constexpr long kPanelAfterGateFrames = 600;  // the result panel comes 1.5 s after the gate
constexpr long kAdvertWaitFrames = 120;      // the interstitial is shown with the result panel
constexpr long kLevelLostFrames = 15000;     // a hero left standing loses the level by the clock at the latest
constexpr int kLevelsPerPage = LevelSelectScene::kLevelsPerPage;
constexpr int kLastLevel = LevelSelectScene::kPageCount * kLevelsPerPage;

}  // namespace

void Walk::planTitle() {
    waitScreen("title");
    // Escape asks whether to quit; the answer no stays.
    press(Press::Back);
    waitFor("the quit question", [] { return findOnScene<QuitConfirmLayer>() != nullptr; });
    press(Press::No);
    waitFor("the quit question to close", [] { return findOnScene<QuitConfirmLayer>() == nullptr; });
    check("the title", [] { return screenOnDisplay() == "title"; });
    planSwitch("the title's", "soundBtn", "soundDisableSp");
    planSwitch("the title's", "musicBtn", "musicDisableSp");
    pressButton("the title's \"Settings\"", [] { return widgetWithText("Settings"); });
    waitScreen("settings");
    reachEach("the settings' control", [] { return widgetsUnder(findOnScene<SettingsLayer>()); });
    planRebindJump();
    pressButton("the settings' \"Back\"", [] { return widgetNamed("back"); });
    waitScreen("title");
    pressButton("the title's start button", [] { return widgetNamed("startBtn"); });
    waitScreen("levels");
}

// The page arrows and keys, from the first page with only level 1 open,
// then back to the title and in again.
void Walk::planPages() {
    expectPage(0);
    pressButton("the right page arrow", [] { return levelSelect()->rightPageButton(); });
    expectPage(1);
    press(Press::NextPage);
    expectPage(2);
    pressButton("the left page arrow", [] { return levelSelect()->leftPageButton(); });
    expectPage(1);
    press(Press::PreviousPage);
    expectPage(0);
    // Paged by the key from the open level onto a page of locked ones, the
    // focus waits on the arrow that goes on, not on the way out.
    reachEach("the open tile", [] { return std::vector<engine::Widget*>{levelTile(1)}; });
    press(Press::NextPage);
    expectPage(1);
    checkFocus("the right page arrow", [] { return levelSelect()->rightPageButton(); });
    press(Press::PreviousPage);
    expectPage(0);
    checkFocus("level 1", [] { return levelTile(1); });
    pressButton("the return button", [] { return levelSelect()->returnButton(); });
    waitScreen("title");
    checkFocus("the start button", [] { return widgetNamed("startBtn"); });
    pressButton("the title's start button", [] { return widgetNamed("startBtn"); });
    waitScreen("levels");
    checkFocus("level 1", [] { return levelTile(1); });
}

// Each detour once, on the first level whose route allows it.
Detour Walk::detourOf(int level) {
    const Detour order[] = {Detour::PauseSettingsResume, Detour::PauseKeyResume, Detour::PauseToLevels,
                            Detour::PauseRetry,          Detour::PreLevelBack,   Detour::ReviveDeclined,
                            Detour::ReviveTaken};
    if (level < 2) return Detour::None;
    for (Detour d : order) {
        if (detourUsed_[int(d)]) continue;
        const bool resumes = d == Detour::PauseSettingsResume || d == Detour::PauseKeyResume;
        if (resumes && drive_.quietFrame(routes_[level - 1]) < 0) continue;
        detourUsed_[int(d)] = true;
        return d;
    }
    return Detour::None;
}

void Walk::planPauseOpen(int level, long routeFrame, Press key) {
    add("pause level " + std::to_string(level) + " by " + pressName(key), [this, routeFrame, key] {
        drive_.pauseAt(routeFrame, key);
        return true;
    });
    waitFor("the pause panel", [] { return findOnScene<PauseLayer>() != nullptr; },
            routes_[level - 1].result.frames + kScreenWaitFrames);
    checkFocus("the resume button", [] { return widgetNamed("resumeBtn"); });
}

void Walk::planLevel(int level, Detour detour) {
    const routes::Route& route = routes_[level - 1];
    const std::string name = "level " + std::to_string(level);
    waitScreen("pre-level");
    if (detour == Detour::PreLevelBack) {
        press(Press::Back);
        waitScreen("levels");
        pressTile(level);
        waitScreen("pre-level");
    }
    if (detour == Detour::ReviveDeclined || detour == Detour::ReviveTaken) {
        planRevive(level, detour == Detour::ReviveTaken);
        return planLevel(level, Detour::None);
    }
    add("play " + name, [this, &route] {
        drive_.start(route);
        return true;
    });
    if (detour == Detour::PauseSettingsResume) {
        planPauseOpen(level, drive_.quietFrame(route));
        planSwitch("the pause panel's", "soundBtn", "soundDisableSp");
        planSwitch("the pause panel's", "musicBtn", "musicDisableSp");
        pressButton("the pause panel's \"Settings\"", [] { return widgetWithText("Settings"); });
        waitScreen("settings");
        press(Press::Back);
        waitFor("the settings to close", [] { return screenOnDisplay() == "level"; });
        pressButton("the pause panel's resume button", [] { return widgetNamed("resumeBtn"); });
        waitFor("the level to go on", [] { return findOnScene<PauseLayer>() == nullptr; });
    }
    if (detour == Detour::PauseKeyResume) {
        // The key that paused resumes.
        planPauseOpen(level, drive_.quietFrame(route), Press::Back);
        press(Press::Back);
        waitFor("the level to go on", [] { return findOnScene<PauseLayer>() == nullptr; });
    }
    if (detour == Detour::PauseToLevels || detour == Detour::PauseRetry) {
        const bool retry = detour == Detour::PauseRetry;
        planPauseOpen(level, drive_.playFrame(), retry ? Press::Back : Press::Pause);
        pressButton(retry ? "the pause panel's retry button" : "the pause panel's levels button",
                    [retry] { return widgetNamed(retry ? "retryBtn" : "levelsBtn"); });
        add("leave " + name, [this] {
            drive_.stop();
            return true;
        });
        if (!retry) {
            waitScreen("levels");
            pressTile(level);
        }
        return planLevel(level, Detour::None);
    }
    if (level == kLastLevel) {
        waitFor(name + " won and the final screen",
                [this] { return drive_.won() && findOnScene<ConScene>() != nullptr; },
                route.result.frames + kPanelAfterGateFrames);
    } else {
        waitFor(name + " won and its result panel",
                [this] { return drive_.won() && findOnScene<StageScene>() != nullptr; },
                route.result.frames + kPanelAfterGateFrames);
    }
    add("count " + name, [this] {
        ++report.levelsWon;
        drive_.stop();
        return true;
    });
    if (level == kLastLevel) return checkFocus("the levels button", [] { return widgetNamed("levelsBtn"); });
    planAdvert();
    checkFocus("the next button", [] { return widgetNamed("nextBtn"); });
}

// The hero left standing until the level is lost, then the revive offer by
// keys: declined (the lost level's panel, retry), or taken (the video,
// closed by keys once its reward is earned, the hero back; pause, retry).
void Walk::planRevive(int level, bool takeVideo) {
    const std::string name = "level " + std::to_string(level);
    waitFor(name + "'s revive offer", [] { return findOnScene<ReviveLayer>() != nullptr; }, kLevelLostFrames);
    checkFocus("the video button", [] { return widgetNamed("videoMiddleBtn"); });
    if (!takeVideo) {
        pressButton("the revive offer's close button", [] { return widgetNamed("closeBtn"); });
        waitFor(name + "'s lost panel", [] { return findOnScene<StageScene>() != nullptr; });
        planAdvert();
        checkFocus("the retry button", [] { return widgetNamed("retryBtn"); });
        check("the lost panel's next button disabled", [] {
            auto* next = dynamic_cast<engine::Widget*>(widgetNamed("nextBtn"));
            return next != nullptr && !next->isEnabled();
        });
        pressButton("the lost panel's retry button", [] { return widgetNamed("retryBtn"); });
        return;
    }
    pressButton("the revive offer's video button", [] { return widgetNamed("videoMiddleBtn"); });
    waitFor("the rewarded video", [] { return advertShown(); });
    waitFor("the video's reward", [] {
        AdCardLayer* card = adCard();
        return card != nullptr && card->statusLine().rfind("Reward earned", 0) == 0;
    });
    press(Press::Back);
    waitFor("the video to close", [] { return !advertShown(); });
    waitFor("the hero back", [] {
        const DataStub& data = *DataStub::getInstance();
        return data.player != nullptr && !data.player->isDying && !data.paused;
    });
    press(Press::Pause);
    waitFor("the pause panel", [] { return findOnScene<PauseLayer>() != nullptr; });
    pressButton("the pause panel's retry button", [] { return widgetNamed("retryBtn"); });
}

// The interstitial shown with a result panel: the menu under it must not
// hear the keys, and the keys must close it once it may be closed.
void Walk::planAdvert() {
    add("wait for the advertisement", [this] { return advertShown() || frame_ - stepStart_ >= kAdvertWaitFrames; });
    add("press a key over the advertisement", [this] {
        MenuFocus* focus = activeFocus();
        if (!advertShown() || focus == nullptr) return true;
        focusUnderAdvert_ = focus->focused();
        tap(Press::Left);
        return true;
    });
    add("check the menu under the advertisement", [this] {
        MenuFocus* focus = activeFocus();
        if (advertShown() && focus != nullptr && focus->focused() != focusUnderAdvert_) {
            fault("the keys move the focus on the " + screenOnDisplay() + " screen under the advertisement");
        }
        return true;
    });
    add("close the advertisement", [this] {
        AdCardLayer* card = adCard();
        if (card == nullptr || !card->isCardShown()) return true;
        if (!card->isCloseButtonShown()) return false;
        if (frame_ - stepStart_ < kScreenWaitFrames / 2) {
            if (!advertKeyTried_) tap(Press::Back);
            advertKeyTried_ = true;
            return false;
        }
        fault("the advertisement cannot be closed by " + std::string(deviceName(options_.device)));
        touch(card->closeButtonCentre());
        return true;
    });
}

// On to the next level: by the panel's next button, by its levels button or
// Escape and then the level select, in turn.
void Walk::planAfterWin(int level) {
    const int next = level + 1;
    if (level == kLastLevel) {
        pressButton("the final screen's levels button", [] { return widgetNamed("levelsBtn"); });
        waitScreen("levels");
        expectPage(kLastLevel / kLevelsPerPage - 1);
        planTileSweep();
        press(Press::Back);
        waitScreen("title");
        return planQuit();
    }
    if (level == options_.lastLevel) {
        pressButton("the result panel's levels button", [] { return widgetNamed("levelsBtn"); });
        waitScreen("levels");
        press(Press::Back);
        waitScreen("title");
        return planQuit();
    }
    switch (level % 3) {
    case 0: pressButton("the result panel's next button", [] { return widgetNamed("nextBtn"); }); return;
    case 1: pressButton("the result panel's levels button", [] { return widgetNamed("levelsBtn"); }); break;
    default: press(Press::Back); break;
    }
    waitScreen("levels");
    checkFocus("level " + std::to_string(next), [next] { return levelTile(next); });
    expectPage((next - 1) / kLevelsPerPage);
    // A new page: its arrows, both ways, before the level.
    if (next % kLevelsPerPage == 1) {
        pressButton("the left page arrow", [] { return levelSelect()->leftPageButton(); });
        expectPage((next - 1) / kLevelsPerPage - 1);
        pressButton("the right page arrow", [] { return levelSelect()->rightPageButton(); });
        expectPage((next - 1) / kLevelsPerPage);
    }
    pressTile(next);
}

// Every level open: every tile of every page, reached by the arrows, the
// pages turned back one by one with the page key.
void Walk::planTileSweep() {
    for (int page = kLastLevel / kLevelsPerPage - 1; page >= 0; --page) {
        reachEach("the tile of page " + std::to_string(page + 1) + ", number", [page] {
            std::vector<engine::Widget*> tiles;
            for (int i = 1; i <= kLevelsPerPage; ++i) tiles.push_back(levelTile(page * kLevelsPerPage + i));
            return tiles;
        });
        if (page == 0) break;
        press(Press::PreviousPage);
        expectPage(page - 1);
    }
}

// A sound or music switch pressed twice: its "off" marker shows, then hides.
void Walk::planSwitch(const std::string& where, const std::string& button, const std::string& marker) {
    const auto markerShown = [marker] {
        engine::Node* node = findNode([&](engine::Node* n) { return n->name() == marker; });
        return node != nullptr && node->isVisible();
    };
    for (bool off : {true, false}) {
        pressButton(where + " " + button, [button] { return widgetNamed(button); });
        check(marker + (off ? " shown" : " hidden"), [markerShown, off] { return markerShown() == off; });
    }
}

// Jump bound to another key (pad button) in the settings by keys (the pad):
// the whole game is then played with it.
void Walk::planRebindJump() {
    const bool pad = options_.device == Device::Pad;
    const engine::KeyCode key = pad ? engine::KeyCode::PadNorth : engine::KeyCode::U;
    const std::string binding = pad ? "bind_jump_pad" : "bind_jump_1";
    pressButton("the settings' " + binding, [binding] { return widgetNamed(binding); });
    check("the binding waiting for a key", [] {
        SettingsLayer* settings = findOnScene<SettingsLayer>();
        return settings != nullptr && settings->waitingForKey();
    });
    add("press the new jump key", [this, key] {
        tapKey(key);
        return true;
    });
    add("check the new jump key", [this, key] {
        PlayAction action = PlayAction::Left;
        if (!PlayerSettings::actionOf(key, action) || action != PlayAction::Jump) {
            fault(std::string("the settings did not bind jump to ") + engine::keyName(key));
        }
        drive_.rebind(routes::Button::Jump, key);
        return true;
    });
}

// The end: Escape on the title asks, and the answer yes ends the game.
void Walk::planQuit() {
    press(Press::Back);
    waitFor("the quit question", [] { return findOnScene<QuitConfirmLayer>() != nullptr; });
    pressButton("the quit question's \"Yes\"", [] { return widgetWithText("Yes"); });
    waitFor("the game to end", [] { return false; });
}

bool Walk::endedAsAsked() const { return steps_.size() == 1 && steps_.front().what == "wait for the game to end"; }

void Walk::plan() {
    planTitle();
    planPages();
    pressTile(1);
    for (int level = 1; level <= options_.lastLevel; ++level) {
        planLevel(level, detourOf(level));
        planAfterWin(level);
    }
}

}  // namespace quarn::walk
