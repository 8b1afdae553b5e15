#include "menu_walk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

#include "app/data_stub.h"
#include "ads/ad_card_layer.h"
#include "ads/noti_layer.h"
#include "app/first_scene.h"
#include "engine/resources/widgets.h"
#include "engine/scene_director.h"
#include "files.h"
#include "game_run.h"
#include "level_drive.h"
#include "route_replay.h"
#include "screens/con_scene.h"
#include "screens/level_select_scene.h"
#include "screens/menu_focus.h"
#include "screens/pause_layer.h"
#include "screens/quit_confirm_layer.h"
#include "screens/screen_on_display.h"
#include "screens/stage_scene.h"
#include "walk_screen.h"

namespace quarn::walk {
namespace {

constexpr long kScreenWaitFrames = 600;    // a screen change with its fades, and to spare
constexpr long kPageSettleFrames = 30;     // a page turn scrolls for 0.3 s
constexpr int kMostMoves = 16;             // focus moves to reach one button
constexpr long kPanelAfterGateFrames = 600;  // the result panel comes 1.5 s after the gate
constexpr long kCalibrationFrames = 900;
constexpr long kAdvertWaitFrames = 120;    // the interstitial is shown with the result panel
constexpr int kLevelsPerPage = LevelSelectScene::kLevelsPerPage;
constexpr int kLastLevel = LevelSelectScene::kPageCount * kLevelsPerPage;

using routes::Route;

AdCardLayer* adCard() {
    NotiLayer* ads = NotiLayer::getInstance();
    return ads == nullptr ? nullptr : ads->cardLayer();
}

bool advertShown() {
    AdCardLayer* card = adCard();
    return card != nullptr && card->isCardShown();
}

// The frame at which a level's hero first stands in play when the level is
// opened directly (as its route was recorded), found in a process of its own.
long directStartFrame(const WalkOptions& options) {
    const std::vector<std::string> lines = routes::forEachInProcess(1, 1, [&](int) {
        const std::string save = routes::freshFolder("quarn-walk-start");
        long started = 0;
        routes::LevelRun run;
        run.level = 1;
        run.dataDir = options.dataDir;
        run.saveDir = save;
        run.maxFrames = kCalibrationFrames;
        run.beforeFrame = [&](long frame) {
            if (started == 0 && routes::observe().playing) {
                started = frame;
                engine::SceneDirector::instance()->end();
            }
        };
        routes::runLevel(run);
        routes::removeFolder(save);
        return std::to_string(started);
    });
    return lines.empty() ? 0 : std::atol(lines[0].c_str());
}

// What the walk does besides playing each level from its pre-level screen.
enum class Detour { None, PauseSettingsResume, PauseToLevels, PauseRetry, PreLevelBack };

class Walk {
public:
    Walk(const WalkOptions& options, long directStart, std::vector<Route> routes)
        : options_(options), drive_(options.device, directStart), routes_(std::move(routes)) {}

    void plan();
    void beforeFrame(long frame);
    WalkReport report;

private:
    struct Step {
        std::string what;
        std::function<bool()> run;  // true once done
        long limit = kScreenWaitFrames;
    };

    void add(std::string what, std::function<bool()> run, long limit = kScreenWaitFrames) {
        steps_.push_back({std::move(what), std::move(run), limit});
    }
    void fault(const std::string& text) { report.faults.push_back(std::string(deviceName(options_.device)) + ": " + text); }
    void stop(const std::string& text);
    bool busy() const;
    void tap(Press press);
    void tapKey(engine::KeyCode key);
    void touch(engine::Widget* widget);
    void touch(const engine::Vec2& where);

    // Steps.
    void waitScreen(const std::string& screen);
    void waitFor(const std::string& what, std::function<bool()> ready, long limit = kScreenWaitFrames);
    void press(Press press);
    void pressButton(const std::string& what, std::function<engine::Widget*()> find);
    void check(const std::string& what, std::function<bool()> holds);
    void expectPage(int page);
    void pressTile(int level);
    bool moveTowards(engine::Widget* target, const std::string& what);

    void planTitle();
    void planPages();
    void planLevel(int level, Detour detour);
    void planPauseOpen(int level, long routeFrame);
    void planAfterWin(int level);
    void planAdvert();
    Detour detourOf(int level);

    const WalkOptions& options_;
    LevelDrive drive_;
    std::vector<Route> routes_;  // index level - 1
    std::deque<Step> steps_;
    bool stepStarted_ = false;
    long stepStart_ = 0;
    long frame_ = 0;
    long quietFrom_ = 0;  // the first frame after the last key's release was handled
    std::vector<ScheduledKey> queued_;
    // moveTowards
    int moves_ = 0;
    int axis_ = 0;
    bool moved_ = false;
    engine::Widget* movedFrom_ = nullptr;
    bool detourUsed_[5] = {};
    engine::Widget* focusUnderAdvert_ = nullptr;
    bool advertKeyTried_ = false;
};

void Walk::stop(const std::string& text) {
    fault(text);
    steps_.clear();
    drive_.stop();
    engine::SceneDirector::instance()->end();
}

bool Walk::busy() const {
    return !queued_.empty() || frame_ < quietFrom_ || engine::SceneDirector::instance()->isFading();
}

// Pressed now, released at the next frame; the step after looks at the
// screen once the release has been handled too.
void Walk::tapKey(engine::KeyCode key) {
    engine::SceneDirector::instance()->queueKey(key, true);
    queued_.push_back({frame_ + 1, key, false});
    quietFrom_ = frame_ + 2;
}

void Walk::tap(Press press) { tapKey(keyFor(options_.device, press)); }

// The step cannot be done without a touch: it is done by one, so that the
// walk goes on.
void Walk::touch(engine::Widget* widget) { touch(widget->worldMiddle()); }

void Walk::touch(const engine::Vec2& where) {
    engine::SceneDirector* director = engine::SceneDirector::instance();
    director->queueTouchBegan(0, where);
    director->queueTouchEnded(0, where);
    quietFrom_ = frame_ + 1;
}

void Walk::waitFor(const std::string& what, std::function<bool()> ready, long limit) {
    add("wait for " + what, std::move(ready), limit);
}

void Walk::waitScreen(const std::string& screen) {
    waitFor("the " + screen + " screen", [screen] { return screenOnDisplay() == screen; });
}

void Walk::press(Press press) {
    add(std::string("press ") + pressName(press), [this, press] {
        tap(press);
        return true;
    });
}

void Walk::check(const std::string& what, std::function<bool()> holds) {
    add("check " + what, [this, what, holds = std::move(holds)] {
        if (!holds()) fault("on the " + screenOnDisplay() + " screen: expected " + what);
        return true;
    });
}

void Walk::expectPage(int page) {
    waitFor("the page turn", [this] { return frame_ - stepStart_ >= kPageSettleFrames; });
    check("page " + std::to_string(page + 1) + " of the level select",
          [page] { return levelSelectPage() == page; });
}

// One arrow press at a time towards the button, along the axis it lies
// farthest on; when a press leaves the focus where it was, the other axis.
bool Walk::moveTowards(engine::Widget* target, const std::string& what) {
    MenuFocus* focus = activeFocus();
    const std::string screen = screenOnDisplay();
    if (focus == nullptr) {
        fault("no focus ring on the " + screen + " screen to reach " + what);
        touch(target);
        return true;
    }
    engine::Widget* at = focus->focused();
    if (MenuFocus::isShown() && at == target) {
        tap(Press::Activate);
        return true;
    }
    if (moved_ && at == movedFrom_) ++axis_;
    else axis_ = 0;
    if (moves_ >= kMostMoves || axis_ >= 2 || (MenuFocus::isShown() && at == nullptr)) {
        fault("cannot reach " + what + " on the " + screen + " screen (the focus stays on " + describe(at) + ")");
        touch(target);
        return true;
    }
    const engine::Vec2 delta = at == nullptr ? engine::Vec2() : target->worldMiddle() - at->worldMiddle();
    const bool across = std::fabs(delta.x) >= std::fabs(delta.y);
    const bool horizontal = axis_ == 0 ? across : !across;
    const Press direction = horizontal ? (delta.x < 0.f ? Press::Left : Press::Right)
                                       : (delta.y < 0.f ? Press::Down : Press::Up);
    // The first press only shows the ring.
    moved_ = MenuFocus::isShown();
    movedFrom_ = at;
    if (moved_) ++moves_;
    if (options_.verbose) std::printf("%7ld   focus on %s, %s towards %s\n", frame_, describe(at).c_str(), pressName(direction), what.c_str());
    tap(direction);
    return false;
}

void Walk::pressButton(const std::string& what, std::function<engine::Widget*()> find) {
    add("press " + what, [this, what, find = std::move(find)] {
        engine::Widget* target = find();
        if (target == nullptr) {
            stop(what + " is not on the " + screenOnDisplay() + " screen");
            return true;
        }
        return moveTowards(target, what);
    });
}

void Walk::pressTile(int level) {
    pressButton("level " + std::to_string(level) + "'s tile", [level] { return levelTile(level); });
}

void Walk::beforeFrame(long frame) {
    frame_ = frame;
    report.frames = frame;
    engine::SceneDirector* director = engine::SceneDirector::instance();
    deliverDue(queued_, frame);
    const std::string problem = drive_.beforeFrame(frame);
    if (!problem.empty()) return stop(problem);
    if (!drive_.problems().empty()) {
        for (const std::string& p : drive_.problems()) fault(p);
        drive_.clearProblems();
    }
    if (steps_.empty() || busy()) return;
    Step& step = steps_.front();
    if (!stepStarted_) {
        stepStarted_ = true;
        stepStart_ = frame;
        moves_ = 0;
        axis_ = 0;
        moved_ = false;
        movedFrom_ = nullptr;
        advertKeyTried_ = false;
    }
    if (frame - stepStart_ > step.limit) {
        return stop("gave up after " + std::to_string(step.limit) + " frames waiting to " + step.what +
                    " (on the " + screenOnDisplay() + " screen)");
    }
    const std::string what = step.what;
    if (!step.run()) return;
    if (options_.verbose) std::printf("%7ld %s\n", frame, what.c_str());
    if (!steps_.empty()) steps_.pop_front();
    stepStarted_ = false;
    if (steps_.empty()) {
        report.finished = true;
        director->end();
    }
}

void Walk::planTitle() {
    waitScreen("title");
    // Escape asks whether to quit; the answer no stays.
    press(Press::Back);
    waitFor("the quit question", [] { return findOnScene<QuitConfirmLayer>() != nullptr; });
    press(Press::No);
    waitFor("the quit question to close", [] { return findOnScene<QuitConfirmLayer>() == nullptr; });
    check("the title", [] { return screenOnDisplay() == "title"; });
    pressButton("the title's \"Settings\"", [] { return widgetWithText("Settings"); });
    waitScreen("settings");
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
    press(Press::Back);
    waitScreen("title");
    pressButton("the title's start button", [] { return widgetNamed("startBtn"); });
    waitScreen("levels");
}

// Each detour once, on the first level whose route allows it.
Detour Walk::detourOf(int level) {
    const Detour order[] = {Detour::PauseSettingsResume, Detour::PauseToLevels, Detour::PauseRetry,
                            Detour::PreLevelBack};
    if (level < 2) return Detour::None;
    for (Detour d : order) {
        if (detourUsed_[int(d)]) continue;
        if (d == Detour::PauseSettingsResume && drive_.quietFrame(routes_[level - 1]) < 0) continue;
        detourUsed_[int(d)] = true;
        return d;
    }
    return Detour::None;
}

void Walk::planPauseOpen(int level, long routeFrame) {
    add("pause level " + std::to_string(level), [this, routeFrame] {
        drive_.pauseAt(routeFrame);
        return true;
    });
    waitFor("the pause panel", [] { return findOnScene<PauseLayer>() != nullptr; },
            routes_[level - 1].result.frames + kScreenWaitFrames);
}

void Walk::planLevel(int level, Detour detour) {
    const Route& route = routes_[level - 1];
    const std::string name = "level " + std::to_string(level);
    waitScreen("pre-level");
    if (detour == Detour::PreLevelBack) {
        press(Press::Back);
        waitScreen("levels");
        pressTile(level);
        waitScreen("pre-level");
    }
    add("play " + name, [this, &route] {
        drive_.start(route);
        return true;
    });
    if (detour == Detour::PauseSettingsResume) {
        planPauseOpen(level, drive_.quietFrame(route));
        pressButton("the pause panel's \"Settings\"", [] { return widgetWithText("Settings"); });
        waitScreen("settings");
        press(Press::Back);
        waitFor("the settings to close", [] { return screenOnDisplay() == "level"; });
        pressButton("the pause panel's resume button", [] { return widgetNamed("resumeBtn"); });
        waitFor("the level to go on", [] { return findOnScene<PauseLayer>() == nullptr; });
    }
    if (detour == Detour::PauseToLevels || detour == Detour::PauseRetry) {
        const bool retry = detour == Detour::PauseRetry;
        planPauseOpen(level, drive_.playFrame());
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
    if (level < kLastLevel) planAdvert();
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
        press(Press::Back);
        waitScreen("title");
        return;
    }
    if (level == options_.lastLevel) {
        pressButton("the result panel's levels button", [] { return widgetNamed("levelsBtn"); });
        waitScreen("levels");
        press(Press::Back);
        waitScreen("title");
        return;
    }
    switch (level % 3) {
    case 0: pressButton("the result panel's next button", [] { return widgetNamed("nextBtn"); }); return;
    case 1: pressButton("the result panel's levels button", [] { return widgetNamed("levelsBtn"); }); break;
    default: press(Press::Back); break;
    }
    waitScreen("levels");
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

void Walk::plan() {
    planTitle();
    planPages();
    pressTile(1);
    for (int level = 1; level <= options_.lastLevel; ++level) {
        planLevel(level, detourOf(level));
        planAfterWin(level);
    }
}

}  // namespace

WalkReport runWalk(const WalkOptions& options) {
    WalkReport failed;
    std::vector<Route> routes;
    for (int level = 1; level <= options.lastLevel; ++level) {
        const std::string path = routes::routePath(options.routeDir, level);
        std::string text, error;
        Route route;
        if (!quarn::levels::readFile(path, text, error) || !routes::parseRoute(text, path, route, error)) {
            failed.faults.push_back(error);
            return failed;
        }
        routes.push_back(std::move(route));
    }
    const long directStart = directStartFrame(options);
    if (directStart <= 0) {
        failed.faults.push_back("level 1, opened directly, never started");
        return failed;
    }
    Walk walk(options, directStart, std::move(routes));
    walk.plan();
    const std::string save = routes::freshFolder("quarn-walk");
    routes::LevelRun run;
    run.level = kStartAtTitle;
    run.dataDir = options.dataDir;
    run.saveDir = save;
    run.maxFrames = -1;
    run.beforeFrame = [&](long frame) { walk.beforeFrame(frame); };
    routes::runLevel(run);
    routes::removeFolder(save);
    return walk.report;
}

}  // namespace quarn::walk
