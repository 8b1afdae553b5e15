#include "walk.h"

#include <map>

#include "engine/resources/widgets.h"
#include "engine/scene_director.h"
#include "screens/level_select_scene.h"
#include "screens/menu_focus.h"
#include "screens/screen_on_display.h"
#include "walk_screen.h"

namespace quarn::walk {
namespace {

constexpr long kPageSettleFrames = 30;  // a page turn scrolls for 0.3 s
constexpr int kMostMoves = 40;          // focus moves to reach one button

// The first arrow of the shortest way the focus can go from one button to
// another, as the focus would move; Activate when there is no way.
Press firstArrowTowards(const MenuFocus& focus, engine::Widget* from, engine::Widget* to) {
    const Press arrows[] = {Press::Left, Press::Right, Press::Up, Press::Down};
    const MenuAction actions[] = {MenuAction::Left, MenuAction::Right, MenuAction::Up, MenuAction::Down};
    std::map<engine::Widget*, Press> firstArrow{{from, Press::Activate}};
    std::deque<engine::Widget*> open{from};
    while (!open.empty()) {
        engine::Widget* at = open.front();
        open.pop_front();
        for (int d = 0; d < 4; ++d) {
            engine::Widget* next = focus.neighbour(at, actions[d]);
            if (next == nullptr || firstArrow.count(next) != 0) continue;
            firstArrow[next] = at == from ? arrows[d] : firstArrow[at];
            if (next == to) return firstArrow[next];
            open.push_back(next);
        }
    }
    return Press::Activate;
}

}  // namespace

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

// Where the focus ring stands as a screen opens (the keys are in use).
void Walk::checkFocus(const std::string& what, std::function<engine::Widget*()> find) {
    add("check the focus on " + what, [this, what, find = std::move(find)] {
        MenuFocus* focus = activeFocus();
        engine::Widget* at = focus == nullptr ? nullptr : focus->focused();
        if (at != find()) fault("on the " + screenOnDisplay() + " screen the focus is on " + describe(at) + ", not on " + what);
        return true;
    });
}

void Walk::expectPage(int page) {
    waitFor("the page turn", [this] { return frame_ - stepStart_ >= kPageSettleFrames; });
    check("page " + std::to_string(page + 1) + " of the level select",
          [page] { return levelSelectPage() == page; });
}

// One arrow press at a time along the shortest way the focus can go to the
// button (the first press only shows the ring where it is).
bool Walk::moveTowards(engine::Widget* target, const std::string& what, bool pressIt) {
    MenuFocus* focus = activeFocus();
    const std::string screen = screenOnDisplay();
    if (focus == nullptr) {
        fault("no focus ring on the " + screen + " screen to reach " + what);
        if (pressIt) touch(target);
        return true;
    }
    engine::Widget* at = focus->focused();
    if (MenuFocus::isShown() && at == target) {
        if (pressIt) tap(Press::Activate);
        return true;
    }
    if (!MenuFocus::isShown()) {
        tap(Press::Down);
        return false;
    }
    const Press arrow = at == nullptr ? Press::Activate : firstArrowTowards(*focus, at, target);
    if (arrow == Press::Activate || moves_ >= kMostMoves) {
        fault("cannot reach " + what + " on the " + screen + " screen by the arrows (from " + describe(at) + ")");
        if (pressIt) touch(target);
        return true;
    }
    ++moves_;
    if (options_.verbose) {
        std::printf("%7ld   focus on %s, %s towards %s\n", frame_, describe(at).c_str(), pressName(arrow), what.c_str());
    }
    tap(arrow);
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

// Each button of the list, one after the other, as it is when this step comes.
void Walk::reachEach(const std::string& what, std::function<std::vector<engine::Widget*>()> list) {
    add("list " + what, [this, what, list = std::move(list)] {
        std::vector<engine::RefPtr<engine::Widget>> buttons;
        for (engine::Widget* w : list()) buttons.emplace_back(w);
        std::deque<Step> reaches;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const std::string name = what + " " + std::to_string(i + 1) + " (" + describe(buttons[i].get()) + ")";
            reaches.push_back({"reach " + name, [this, name, b = buttons[i]] { return moveTowards(b.get(), name, false); },
                               kScreenWaitFrames});
        }
        steps_.insert(steps_.begin() + 1, reaches.begin(), reaches.end());
        return true;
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
        advertKeyTried_ = false;
    }
    if (frame - stepStart_ > step.limit) {
        return stop("gave up after " + std::to_string(step.limit) + " frames waiting to " + step.what +
                    " (on the " + screenOnDisplay() + " screen)");
    }
    const std::string what = step.what;
    // A copy: a step may add steps after itself, which moves it.
    const std::function<bool()> run = step.run;
    if (!run()) return;
    if (options_.verbose) std::printf("%7ld %s\n", frame, what.c_str());
    if (!steps_.empty()) steps_.pop_front();
    stepStarted_ = false;
    if (steps_.empty()) director->end();
}

}  // namespace quarn::walk
