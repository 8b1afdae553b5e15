// Shipped levels played from the input scripts in scripts/, the way
// `quarn --headless --level N --input FILE` plays them: the pre-level screen,
// on level 1 the tutorial (dismissed by the script's first keys), then the
// level. The scripts were found by tools/playscript (quarn-script-search)
// playing the game, each one's first line saying by which frame it reaches its
// goal; the runs to the gate are the levels' recorded routes
// (tests/routes/levels), whose result line gives the frame of the gate.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/player_settings.h"
#include "app/scripted_input.h"
#include "game/level_playback.h"
#include "game_world.h"

namespace {

using game_test::GameWorld;

constexpr int kFirstLevel = 1;
// stateHash() after level1_coins.txt.
const char* const kRecordedCoinsRunHash = "5c41348b322503c3";
constexpr long kMostStartFrames = 600;

std::string scriptPath(const std::string& name) {
    return std::string(QUARN_SOURCE_DIR) + "/tests/game/scripts/" + name;
}

std::string routePath(int level) {
    return std::string(QUARN_SOURCE_DIR) + "/tests/routes/levels/" + std::to_string(level) + ".txt";
}

// The frame by which the script's header says it reaches its goal: "reached
// by frame N" in a script's first line, "# result frames=N" in a route's.
long goalFrame(const std::string& path) {
    std::ifstream in(path);
    std::string header;
    // std::regex trips a false -Wmaybe-uninitialized in GCC 12 sanitizer builds.
    while (std::getline(in, header) && header.rfind("#", 0) == 0) {
        for (const std::string marker : {"reached by frame ", "# result frames="}) {
            const std::size_t at = header.find(marker);
            if (at == std::string::npos) continue;
            const std::size_t digits = at + marker.size();
            if (digits >= header.size() || !std::isdigit(static_cast<unsigned char>(header[digits]))) return -1;
            return std::atol(header.c_str() + digits);
        }
    }
    return -1;
}

struct Played {
    RunSummary summary;
    int blocksBroken = 0;
    int reachLevel = 0;
    std::string hash;
};

class ScriptedRunTest : public GameWorld {
protected:
    Played play(const std::string& path, long extraFrames = 0, int level = kFirstLevel) {
        Played out;
        freshSettings();
        ScriptedInput script;
        std::string error;
        EXPECT_TRUE(script.load(path, error)) << error;
        const long frames = goalFrame(path);
        EXPECT_GT(frames, 0) << path;
        LevelPlayback playback(level);
        EXPECT_GE(playback.runUntilPlaying(kMostStartFrames), 0);
        const int blocksAtStart = static_cast<int>(data->blocksByTile.size());
        out.summary = playback.run(script, frames + extraFrames - playback.frames());
        out.blocksBroken = blocksAtStart - static_cast<int>(data->blocksByTile.size());
        data->initReachLevelNum();
        out.reachLevel = data->reachLevelNum;
        out.hash = playback.stateHash();
        return out;
    }
};

TEST_F(ScriptedRunTest, WalksRightFromTheStart) {
    const Played p = play(scriptPath("level1_walk.txt"));
    EXPECT_GT(p.summary.playerPosition.x, 1200.f);
    EXPECT_EQ(p.summary.blood, 2);
    EXPECT_EQ(p.summary.outcome, "none");
}

TEST_F(ScriptedRunTest, JumpsOverTheFirstWall) {
    // Walking alone stops against the first step up, at about x = 1850.
    const Played p = play(scriptPath("level1_jump.txt"));
    EXPECT_GT(p.summary.playerPosition.x, 2000.f);
    EXPECT_EQ(p.summary.outcome, "none");
}

TEST_F(ScriptedRunTest, BreaksABlockFromBelow) {
    const Played p = play(scriptPath("level1_block.txt"));
    EXPECT_GE(p.blocksBroken, 1);
    EXPECT_EQ(p.summary.outcome, "none");
}

TEST_F(ScriptedRunTest, CollectsCoins) {
    const Played p = play(scriptPath("level1_coins.txt"));
    EXPECT_GE(p.summary.coins, 5);
    EXPECT_EQ(p.summary.blood, 2);
}

// The result is shown 1.5 s after the gate.
TEST_F(ScriptedRunTest, ReachesTheGate) {
    for (const int level : {1, 3}) {
        SCOPED_TRACE(routePath(level));
        const Played p = play(routePath(level), 100, level);
        EXPECT_EQ(p.summary.outcome, "FirstCompleted");
        EXPECT_EQ(p.reachLevel, level + 1);
    }
}

// The same script gives the same final state, bit for bit, run after run and
// build after build. A deliberate change of the game's behaviour changes the
// recorded hash: then check the run still does what the script is for and
// record the new value.
TEST_F(ScriptedRunTest, SameScriptSameFinalState) {
    const Played first = play(scriptPath("level1_coins.txt"));
    const Played second = play(scriptPath("level1_coins.txt"));
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.hash, kRecordedCoinsRunHash);
}

// Assist at 50 %: the same route, its presses given at the same steps of the
// game, takes twice the frames from the level's start and ends in the very
// same state.
TEST_F(ScriptedRunTest, AtHalfSpeedARouteTakesTwiceTheFramesToTheSameEnd) {
    constexpr int kLevel = 3;
    struct Result {
        long entered = 0, frames = 0;
        std::string outcome, hash;
    };
    auto playAt = [this](int speed) {
        Result r;
        freshSettings();
        PlayerSettings::setGameSpeed(speed);
        LevelPlayback playback(kLevel);
        r.entered = playback.runUntilPlaying(kMostStartFrames);
        std::ifstream in(routePath(kLevel));
        std::ostringstream text;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const long f = std::atol(line.c_str());
            const long at = f <= r.entered ? f : r.entered + (f - r.entered) * PlayerSettings::kFullGameSpeed / speed;
            text << at << line.substr(line.find(' ')) << "\n";
        }
        ScriptedInput script;
        std::string error;
        EXPECT_TRUE(script.parse(text.str(), "route", error)) << error;
        const RunSummary summary = playback.run(script, 4 * goalFrame(routePath(kLevel)));
        r.frames = playback.frames();
        r.outcome = summary.outcome;
        r.hash = playback.stateHash();
        return r;
    };
    const Result full = playAt(PlayerSettings::kFullGameSpeed);
    const Result half = playAt(50);
    EXPECT_EQ(full.outcome, "FirstCompleted");
    EXPECT_EQ(half.outcome, full.outcome);
    EXPECT_EQ(half.entered, full.entered) << "the screens before the level run at full speed";
    EXPECT_EQ(half.frames - half.entered, 2 * (full.frames - full.entered));
    EXPECT_EQ(half.hash, full.hash);
    PlayerSettings::setGameSpeed(PlayerSettings::kFullGameSpeed);
}

}  // namespace
