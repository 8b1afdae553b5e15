#pragma once

// A tiny world for the character tests: the shipped sprite sheets and
// armatures, a level of a few tiles written as a level file into a scratch
// folder searched first, the layer running in a headless scene so that timed
// actions advance, an empty settings store and a silent audio engine that
// records the sounds asked for. Characters are stepped by the tests
// themselves, one call per frame, the way the frame loop would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/data_stub.h"
#include "characters/broken_brick.h"
#include "characters/character.h"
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
#include "level/level_error.h"
#include "level/sp_info.h"
#include "level/tile_info.h"
#include "level/tile_map_layer.h"
#include "support/map_text.h"
#include "support/test_world.h"

namespace characters_test {

namespace gid = test_support::gid;
using test_support::cornerOf;
using test_support::kTile;
using test_support::MapText;

class CharacterWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.open()) << "cannot make the test's scratch folder";
        audio = &world.audio();

        driver_ = std::make_unique<engine::HeadlessDriver>();
        scene_ = engine::Scene::create();
        engine::SceneDirector::instance()->runScene(scene_.get());
        driver_->run(1);

        data = DataStub::getInstance();
        resetLevelState();
        audio->clearRequests();
    }

    void TearDown() override {
        resetLevelState();
        scene_.reset();
        driver_.reset();
        engine::ReleasePool::drain();
        world.close();
    }

    // What a new level attempt starts from, and persisted values forgotten.
    void resetLevelState() {
        test_support::clearLevelObjects(*data);
        data->jumpKeepFrames = 0;
        data->timeLeft = data->levelTime;
        data->bloodNumLoaded = data->bulletNumLoaded = data->coinNumLoaded = false;
        data->playSoundOnLoaded = false;
        layer_.reset();
        player_.reset();
    }

    // Loads the map as a level and runs its layer in the scene.
    TileMapLayer* load(const MapText& map) {
        EXPECT_TRUE(world.writeLevel(kScratchLevel, map.text()));
        TileMapLayer* layer = TileMapLayer::create(kScratchLevel);
        EXPECT_NE(layer, nullptr) << quarn::level::lastLevelError();
        if (!layer) return nullptr;
        layer_.reset(layer);
        scene_->addChild(layer);
        data->tileMapLayer = layer;
        return layer;
    }

    // The hero standing on whatever is under `feet`, published in DataStub.
    Player* addPlayer(const engine::Vec2& feet) {
        Player* player = Player::create();
        EXPECT_NE(player, nullptr);
        player->setPosition(feet);
        player_.reset(player);
        scene_->addChild(player);
        data->player = player;
        return player;
    }

    // One frame of the engine: actions and schedules advance.
    void frame(int count = 1) { driver_->run(static_cast<std::uint64_t>(count)); }

    // Steps a character once and advances the engine by one frame.
    void stepFrame(Character* c, int count = 1) {
        for (int i = 0; i < count; ++i) {
            c->step();
            frame();
        }
    }

    int soundCount(const std::string& name) const { return world.soundCount(name); }

    static constexpr int kScratchLevel = 951;

    test_support::TestWorld world;
    DataStub* data = nullptr;
    engine::SilentAudioEngine* audio = nullptr;
    std::vector<std::string>& warnings = world.warnings;

private:
    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<TileMapLayer> layer_;
    engine::RefPtr<Player> player_;
};

}  // namespace characters_test
