// What a frame of a shipped level costs to draw, counted the way the SDL
// renderer submits it (engine/draw_cost.h): few geometry calls, little
// blended fill and no clear under the opaque far background.
#include <gtest/gtest.h>

#include "app/scripted_input.h"
#include "engine/draw_cost.h"
#include "engine/scene_director.h"
#include "game/level_playback.h"
#include "game_world.h"

namespace {

using game_test::GameWorld;

constexpr long kMostStartFrames = 600;
constexpr long kPlayedFrames = 240;
constexpr uint64_t kMostDrawCalls = 10;
constexpr double kMostBlendedScreens = 2.0;

class DrawCostTest : public GameWorld {
protected:
    // The level played from its start, standing or walking right, then one
    // frame counted.
    engine::DrawStats frameOf(int level, bool walk) {
        freshSettings();
        LevelPlayback playback(level);
        EXPECT_GE(playback.runUntilPlaying(kMostStartFrames), 0);
        ScriptedInput script;
        std::string error;
        EXPECT_TRUE(script.parse(walk ? "1 press right\n" : "", "walk", error)) << error;
        playback.run(script, kPlayedFrames);
        engine::CountingRenderer counter;
        engine::SceneDirector::instance()->drawFrame(counter);
        return counter.stats();
    }
};

TEST_F(DrawCostTest, ALevelFrameTakesFewCallsBlendsLittleAndClearsNothing) {
    for (int level : {2, 5, 9}) {
        for (bool walk : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (walk ? " walking" : " standing"));
            const engine::DrawStats stats = frameOf(level, walk);
            EXPECT_LE(stats.drawCalls, kMostDrawCalls);
            EXPECT_LE(stats.blendedScreens(), kMostBlendedScreens);
            EXPECT_TRUE(stats.clearSkipped) << "the far background covers the screen";
        }
    }
}

}  // namespace
