// The page's test hook (window.quarnState in web/quarn-page.js): the fields of
// the headless run summary, its screen named as finely as the page needs.

#include <emscripten.h>

#include <string>

#include "app/data_stub.h"
#include "app/run_summary.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "game/game_scene.h"
#include "screens/begin_scene.h"
#include "screens/con_scene.h"
#include "screens/level_select_scene.h"
#include "screens/pause_layer.h"
#include "screens/pre_scene.h"
#include "screens/revive_layer.h"
#include "screens/stage_scene.h"

namespace {

// Layers nest: the title and level select hold a live level as their
// backdrop, overlays lie over a level. The deepest layer a screen is named
// after is looked for no further down than this.
constexpr int kScreenSearchDepth = 3;

struct ScreenName {
    const char* name = "none";
    int rank = 0;  // overlays outrank screens, screens outrank their backdrop level
};

ScreenName nameOf(engine::Node* node) {
    if (dynamic_cast<StageScene*>(node)) return {"result", 4};
    if (dynamic_cast<PauseLayer*>(node)) return {"pause", 4};
    if (dynamic_cast<ReviveLayer*>(node)) return {"revive", 4};
    if (dynamic_cast<BeginScene*>(node)) return {"title", 3};
    if (dynamic_cast<LevelSelectScene*>(node)) return {"levelSelect", 3};
    if (dynamic_cast<PreScene*>(node)) return {"preLevel", 3};
    if (dynamic_cast<ConScene*>(node)) return {"final", 3};
    if (dynamic_cast<GameScene*>(node)) return {"game", 2};
    return {};
}

ScreenName screenIn(engine::Node* node, int depth) {
    ScreenName best = nameOf(node);
    if (depth == 0) return best;
    for (engine::Node* child : node->children()) {
        const ScreenName found = screenIn(child, depth - 1);
        if (found.rank > best.rank) best = found;
    }
    return best;
}

std::string screenName() {
    engine::Scene* scene = engine::SceneDirector::instance()->runningScene();
    if (scene == nullptr) return "none";
    return screenIn(scene, kScreenSearchDepth).name;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* quarn_state_json() {
    static std::string json;
    DataStub& data = *DataStub::getInstance();
    data.initCurrentLevelNum();
    const long frames = static_cast<long>(engine::SceneDirector::instance()->frameNumber());
    RunSummary summary = collectRunSummary(data.currentLevelNum, frames);
    // The page names overlays too (pause, revive, result), which the desktop summary leaves to the level.
    summary.screen = screenName();
    json = runSummaryJson(summary);
    return json.c_str();
}
