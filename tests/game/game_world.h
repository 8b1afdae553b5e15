#pragma once

// A tiny world for the game-scene tests: the shipped content, a level of a few
// tiles written as a level file into a scratch folder searched first, the real
// GameScene running in the headless director, an empty settings store and a
// silent audio engine that records the sounds asked for.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/data_stub.h"
#include "characters/character.h"
#include "characters/character_world.h"
#include "characters/player.h"
#include "engine/headless.h"
#include "engine/ref.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/texture_archive.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "game/game_scene.h"
#include "game/hud_layer.h"
#include "level/level_error.h"
#include "level/tile_map_layer.h"
#include "screens/menu_focus.h"
#include "support/map_text.h"
#include "support/test_world.h"

namespace game_test {

using test_support::MapText;
namespace gid = test_support::gid;
using test_support::kTile;

// A flat level `width` tiles wide and `height` high: ground on the bottom row,
// the hero starting on it in column 2, the gate in the last column.
inline MapText flatLevel(int width = 60, int height = 12) {
    MapText map(width, height);
    map.ground(0, width - 1);
    map.infoTile(2, height - 2, gid::kHeroStart);
    map.infoTile(width - 1, height - 2, gid::kGoal);
    return map;
}

class GameWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.open()) << "cannot make the test's scratch folder";
        audio = &world.audio();
        driver = std::make_unique<engine::HeadlessDriver>();
        data = DataStub::getInstance();
        forgetState();
    }

    void TearDown() override {
        driver.reset();
        forgetState();
        engine::ReleasePool::drain();
        world.close();
    }

    // Nothing loaded, nothing pressed, as a new process would start.
    void forgetState() {
        test_support::clearLevelObjects(*data);
        data->bloodNumLoaded = data->bulletNumLoaded = data->coinNumLoaded = data->gemNumLoaded = false;
        data->currentLevelNumLoaded = data->reachLevelNumLoaded = false;
        data->playSoundOnLoaded = data->playMusicOnLoaded = false;
        data->tutorialShowedLoaded = false;
        data->currentMusicName.clear();
        data->currentMusicId = engine::AudioEngine::kInvalidId;
        for (bool& g : data->gemPicked) g = false;
        data->assistedAttempt = data->assistedRun = false;
        // The last input was no key: the touch buttons show, the tutorial
        // speaks of them.
        MenuFocus::noteInput(false);
        MenuFocus::noteKeySource(engine::KeyCode::None);
        scene = nullptr;
    }

    // A new, empty settings folder, as on the first start of the game.
    void freshSettings() { world.freshSaveFolder(); }

    void writeLevel(int level, const std::string& fileText) { world.writeLevelFile(level, fileText); }

    // Writes the map as that level, runs its scene and steps the first frame
    // (the scene enters at once, without a fade). Null when it did not build.
    GameScene* play(const MapText& map, int level = kScratchLevel) {
        writeLevel(level, data->getCode64(map.text()));
        engine::Scene* root = GameScene::createScene(level);
        EXPECT_NE(root, nullptr);
        if (root == nullptr) return nullptr;
        engine::SceneDirector::instance()->runScene(root);
        frame();
        scene = gameSceneOf(root);
        EXPECT_NE(scene, nullptr) << quarn::level::lastLevelError();
        return scene;
    }

    static GameScene* gameSceneOf(engine::Node* root) {
        if (root == nullptr) return nullptr;
        for (engine::Node* child : root->children()) {
            if (auto* layer = dynamic_cast<GameScene*>(child)) return layer;
        }
        return nullptr;
    }

    void frame(int count = 1) { driver->run(static_cast<std::uint64_t>(count)); }

    // Ends the protection the hero gets when the level starts.
    void unprotect() { scene->player->isProtected = false; }

    // A registered character showing a picture of the shipped sheets, added
    // to the map layer at `position` (level points).
    Character* addCharacter(SpriteType kind, const engine::Vec2& position,
                            const std::string& frameName = "gold/gold0001.png") {
        Character* c = Character::createWithCache(kind, frameName, position, engine::Vec2(0.5f, 0.5f), engine::Vec2());
        EXPECT_NE(c, nullptr);
        if (c != nullptr) data->tileMapLayer->addChild(c);
        return c;
    }

    int soundCount(const std::string& name) const { return world.soundCount(name); }

    // Levels 1..70 are searched in the scratch folder first; the shipped ones
    // stop at 10.
    static constexpr int kScratchLevel = 60;

    test_support::TestWorld world;
    DataStub* data = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::unique_ptr<engine::HeadlessDriver> driver;
    GameScene* scene = nullptr;
    std::vector<std::string>& warnings = world.warnings;
};

}  // namespace game_test
