/*
 * Loads and parses the route of each level up to the last one asked for, measures when level 1
 * starts if opened directly, then builds a Walk and lets the game loop drive it through a callback
 * before each frame. A bad route or a failed measurement returns early with one fault and finished
 * still false.
 */
#include "menu_walk.h"

#include <cstdlib>

#include "app/first_scene.h"
#include "engine/scene_director.h"
#include "files.h"
#include "game_run.h"
#include "route_replay.h"
#include "walk.h"

namespace quarn::walk {
namespace {

constexpr long kCalibrationFrames = 900;

// The frame at which a level's hero first stands in play when the level is
// opened directly (as its route was recorded), found in a process of its own.
long directStartFrame(const WalkOptions& options) {
    // The frame number comes back as text. If the hero is not in play within the frame limit it
    // stays 0, which runWalk reports as a fault.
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

}  // namespace

WalkReport runWalk(const WalkOptions& options) {
    WalkReport failed;
    std::vector<routes::Route> routes;
    for (int level = 1; level <= options.lastLevel; ++level) {
        const std::string path = routes::routePath(options.routeDir, level);
        std::string text, error;
        routes::Route route;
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
    // The planned steps capture the Walk and references into its routes, so it has to stay in
    // place until runLevel returns.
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
    // Read after the run, because it looks at which step is still left in the queue.
    walk.report.finished = walk.endedAsAsked();
    return walk.report;
}

}  // namespace quarn::walk
