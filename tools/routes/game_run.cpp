/*
 * Connects a route tool to the game running in its own process. runLevel installs the application,
 * sets its folders and first level, and runs the platform loop headless with the caller's
 * beforeFrame hook. observe copies the state held by the DataStub singleton into an Observation,
 * while pressButtons turns wanted buttons into key events queued on the SceneDirector singleton.
 */
#include "game_run.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/data_stub.h"
#include "app/quarn_application.h"
#include "characters/player.h"
#include "engine/events.h"
#include "engine/platform.h"
#include "engine/resources/file_access.h"
#include "engine/resources/settings_store.h"
#include "engine/scene_director.h"
#include "level/tile_map_layer.h"

namespace quarn::routes {
namespace {

engine::KeyCode keyOf(Button button) {
    switch (button) {
    case Button::Left: return engine::KeyCode::Left;
    case Button::Right: return engine::KeyCode::Right;
    case Button::Jump: return engine::KeyCode::Space;
    case Button::Fire: return engine::KeyCode::LeftShift;
    }
    // Reached only by a value outside the four enumerators.
    return engine::KeyCode::None;
}

}  // namespace

Observation observe() {
    Observation o;
    DataStub& data = *DataStub::getInstance();
    Player* player = data.player;
    // Without a hero attached to a parent and a tile map, the defaults go back with playing false,
    // so check playing before reading the rest.
    if (player == nullptr || data.tileMapLayer == nullptr || player->parent() == nullptr) return o;
    o.playing = true;
    o.paused = data.paused;
    o.dying = player->isDying;
    o.x = player->position().x;
    o.y = player->position().y;
    o.vx = player->velocity.x;
    o.vy = player->velocity.y;
    o.onSolid = player->onSolid();
    o.atGate = o.x >= data.tileMapLayer->goalPosition.x;
    o.blood = data.bloodNum;
    o.coins = data.coinNum;
    for (int g = 0; g < 3; ++g) {
        o.gems += data.gemPicked[g] ? 1 : 0;
        // gemPicked counts from 0 but gems from 1: gemPicked[2] sets gemBit(3).
        o.gemMask |= data.gemPicked[g] ? gemBit(g + 1) : 0;
    }
    // A gemIndex of 3 gives 2 gems; 5 is capped at 3.
    o.gemsPlaced = std::min(3, data.tileMapLayer->gemIndex - 1);
    for (Character* c : data.characters) {
        if (c->tag() != toTag(SpriteType::Gem) || c->toRemove) continue;
        const std::string& name = c->name();
        // "gem2" gives 2 and fills slot 1; "gem10" gives 0 and is skipped below, which keeps g - 1
        // inside the arrays.
        const int g = name.size() == 4 && name.compare(0, 3, "gem") == 0 ? name[3] - '0' : 0;
        if (g < 1 || g > 3) continue;
        o.gemThere[g - 1] = true;
        o.gemX[g - 1] = c->position().x;
        o.gemY[g - 1] = c->position().y;
    }
    o.timeLeft = data.timeLeft;
    return o;
}

void queueButton(Button button, bool pressed) { engine::SceneDirector::instance()->queueKey(keyOf(button), pressed); }

void pressButtons(bool (&held)[4], const bool (&wanted)[4], long frame, std::vector<RouteEvent>* record) {
    for (int b = 0; b < 4; ++b) {
        // Only changes are queued, so a button held over many frames yields one press and later
        // one release.
        if (held[b] == wanted[b]) continue;
        held[b] = wanted[b];
        queueButton(Button(b), wanted[b]);
        if (record != nullptr) record->push_back({frame, Button(b), wanted[b]});
    }
}

int runLevel(const LevelRun& run) {
    // install takes ownership; app is only borrowed, and not used after the install(nullptr)
    // below.
    QuarnApplication* app = QuarnApplication::install(std::make_unique<QuarnApplication>());
    engine::setSaveFolderOption(run.saveDir);
    engine::FileAccess::instance().setResourceRoot(engine::resolveResourceRoot(run.dataDir));
    app->setFirstLevel(run.level);
    engine::PlatformOptions platform;
    platform.headless = true;
    platform.mute = true;
    platform.maxFrames = run.maxFrames;
    platform.onFrameResized = applyDesignResolution;
    platform.beforeFrame = run.beforeFrame;
    const int code = engine::runPlatform(*app, platform);
    engine::SettingsStore::closeShared();
    QuarnApplication::install(nullptr);
    return code;
}

std::string defaultDataDir() { return QUARN_ROUTES_RES_DIR; }

}  // namespace quarn::routes
