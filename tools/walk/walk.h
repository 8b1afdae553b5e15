#pragma once

// The walk's steps, one after the other, each over as many frames as it
// needs: wait for a screen, bring the focus onto a button by the arrows and
// press it, press a key, check what the screen shows, play a level by its
// route. What the keys or the pad cannot do is reported as a fault.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "level_drive.h"
#include "menu_walk.h"
#include "route_file.h"
#include "walk_input.h"

namespace engine {
class Widget;
struct Vec2;
}  // namespace engine

namespace quarn::walk {

constexpr long kScreenWaitFrames = 600;  // a screen change with its fades, and to spare

// What the walk does besides playing each level from its pre-level screen.
enum class Detour {
    None,
    PauseSettingsResume,
    PauseKeyResume,
    PauseToLevels,
    PauseRetry,
    PreLevelBack,
    ReviveDeclined,
    ReviveTaken
};
constexpr int kDetours = 8;

class Walk {
public:
    Walk(const WalkOptions& options, long directStart, std::vector<routes::Route> routes)
        : options_(options), drive_(options.device, directStart), routes_(std::move(routes)) {}

    void plan();
    void beforeFrame(long frame);
    WalkReport report;
    /// Whether the game ended where the walk asked it to.
    bool endedAsAsked() const;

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
    void checkFocus(const std::string& what, std::function<engine::Widget*()> find);
    void expectPage(int page);
    void pressTile(int level);
    bool moveTowards(engine::Widget* target, const std::string& what, bool pressIt = true);
    void reachEach(const std::string& what, std::function<std::vector<engine::Widget*>()> list);
    void planRevive(int level, bool takeVideo);
    void planTileSweep();

    void planTitle();
    void planPages();
    void planLevel(int level, Detour detour);
    void planPauseOpen(int level, long routeFrame, Press key = Press::Pause);
    void planSwitch(const std::string& where, const std::string& button, const std::string& marker);
    void planQuit();
    void planRebindJump();
    void planAfterWin(int level);
    void planAdvert();
    Detour detourOf(int level);

    const WalkOptions& options_;
    LevelDrive drive_;
    std::vector<routes::Route> routes_;  // index level - 1
    std::deque<Step> steps_;
    bool stepStarted_ = false;
    long stepStart_ = 0;
    long frame_ = 0;
    long quietFrom_ = 0;  // the first frame after the last key's release was handled
    std::vector<ScheduledKey> queued_;
    // moveTowards
    int moves_ = 0;
    bool detourUsed_[kDetours] = {};
    engine::Widget* focusUnderAdvert_ = nullptr;
    bool advertKeyTried_ = false;
};


}  // namespace quarn::walk
