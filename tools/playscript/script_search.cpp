// quarn-script-search: finds an input script that plays a level to a goal, by
// running the real game headless over and over. Right is held throughout;
// every few frames the search tries a handful of moves (nothing, a short,
// medium or full jump, a pause, a shot) and keeps the one whose look-ahead
// scores best. The result is a script for `quarn --headless --input`.
//
//   quarn-script-search --level N --goal gate|coins:K|block|x:X [--frames MAX]
//                       [--out FILE] [--data DIR]
//
// Goals: gate = reach the gate; coins:K = hold at least K coins; block = break
// a block (one fewer block left in the map); x:X = get past x = X points.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/data_stub.h"
#include "app/scripted_input.h"
#include "characters/player.h"
#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"
#include "engine/resources/texture_archive.h"
#include "game/game_scene.h"
#include "game/level_playback.h"
#include "screens/stage_type.h"

namespace {

// Decisions are taken this often, frames.
constexpr long kDecisionFrames = 12;
// Each candidate is judged this far ahead of its decision, frames.
constexpr long kLookAheadFrames = 150;
constexpr long kDefaultMaxFrames = 60 * 150;
// Jumps held for this many frames (the hold ends by itself after 14 or 19).
constexpr long kJumpHolds[] = {4, 9, 20};
constexpr long kPauseFrames = 12;

enum class GoalKind { Gate, Coins, Block, PastX };

struct Goal {
    GoalKind kind = GoalKind::Gate;
    int coins = 0;
    float x = 0.f;
};

struct Outcome {
    bool lost = false;
    bool reached = false;
    float x = 0.f;
    int coins = 0;
    int blocksBroken = 0;
    int blood = 0;
};

struct Search {
    int level = 1;
    Goal goal;
    long maxFrames = kDefaultMaxFrames;
    std::string out;
    std::string saveDir;
    int blocksAtStart = 0;
};

std::string event(long frame, const char* what, const char* action) {
    return std::to_string(frame) + " " + what + " " + action + "\n";
}

// A fresh settings folder per run, so every run starts from the defaults.
void freshSettings(const Search& s) {
    engine::SettingsStore::closeShared();
    std::error_code ignored;
    std::filesystem::remove_all(s.saveDir, ignored);
    engine::setSaveFolderOption(s.saveDir);
}

Outcome simulate(const Search& s, const std::string& script, long frames) {
    freshSettings(s);
    ScriptedInput input;
    std::string error;
    if (!input.parse(script, "candidate", error)) {
        std::cerr << error << "\n";
        std::exit(1);
    }
    LevelPlayback playback(s.level);
    Outcome o;
    if (playback.scene() == nullptr) {
        o.lost = true;
        return o;
    }
    const RunSummary summary = playback.run(input, frames);
    DataStub& data = *DataStub::getInstance();
    o.x = summary.playerPosition.x;
    o.coins = summary.coins;
    o.blood = summary.blood;
    o.blocksBroken = s.blocksAtStart - static_cast<int>(data.blocksByTile.size());
    const bool died = data.player == nullptr || data.player->isDying;
    o.lost = died || summary.outcome == "Failed" || summary.outcome == "TimeUp";
    switch (s.goal.kind) {
        case GoalKind::Gate:
            o.reached = data.lastOutcome == static_cast<int>(StageType::FirstCompleted) ||
                        data.lastOutcome == static_cast<int>(StageType::Completed) || playback.scene()->exiting;
            break;
        case GoalKind::Coins:
            o.reached = o.coins >= s.goal.coins;
            break;
        case GoalKind::Block:
            o.reached = o.blocksBroken > 0;
            break;
        case GoalKind::PastX:
            o.reached = o.x > s.goal.x;
            break;
    }
    if (o.reached) o.lost = false;
    return o;
}

double score(const Search& s, const Outcome& o) {
    if (o.lost) return -std::numeric_limits<double>::infinity();
    double value = o.x + 50.0 * o.blood;
    if (s.goal.kind == GoalKind::Coins) value += 400.0 * o.coins;
    if (s.goal.kind == GoalKind::Block) value += 2000.0 * o.blocksBroken;
    if (o.reached) value += 1e9;
    return value;
}

std::vector<std::string> candidates(long frame) {
    std::vector<std::string> options = {""};
    for (long hold : kJumpHolds) options.push_back(event(frame, "press", "jump") + event(frame + hold, "release", "jump"));
    options.push_back(event(frame, "release", "right") + event(frame + kPauseFrames, "press", "right"));
    options.push_back(event(frame, "press", "fire") + event(frame + 1, "release", "fire"));
    return options;
}

bool parseGoal(const std::string& text, Goal& goal) {
    if (text == "gate") {
        goal.kind = GoalKind::Gate;
    } else if (text == "block") {
        goal.kind = GoalKind::Block;
    } else if (text.rfind("coins:", 0) == 0) {
        goal.kind = GoalKind::Coins;
        goal.coins = std::atoi(text.c_str() + 6);
    } else if (text.rfind("x:", 0) == 0) {
        goal.kind = GoalKind::PastX;
        goal.x = static_cast<float>(std::atof(text.c_str() + 2));
    } else {
        return false;
    }
    return true;
}

int usage() {
    std::cerr << "usage: quarn-script-search --level N --goal gate|coins:K|block|x:X [--frames MAX] [--out FILE] "
                 "[--data DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Search s;
    std::string dataDir = QUARN_RES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--level" && hasValue) {
            s.level = std::atoi(argv[++i]);
        } else if (arg == "--goal" && hasValue) {
            if (!parseGoal(argv[++i], s.goal)) return usage();
        } else if (arg == "--frames" && hasValue) {
            s.maxFrames = std::atol(argv[++i]);
        } else if (arg == "--out" && hasValue) {
            s.out = argv[++i];
        } else if (arg == "--data" && hasValue) {
            dataDir = argv[++i];
        } else {
            return usage();
        }
    }
    engine::setResourceLogSink([](const std::string&) {});
    engine::FileAccess::instance().setResourceRoot(dataDir);
    engine::TextureArchiveReader::instance().setKeyPart(0, engine::buildTextureKeyPart(0));
    s.saveDir = (std::filesystem::temp_directory_path() / ("quarn-script-search-" + std::to_string(::getpid()))).string();

    {
        freshSettings(s);
        LevelPlayback first(s.level);
        if (first.scene() == nullptr) {
            std::cerr << "level " << s.level << " cannot be played\n";
            return 1;
        }
        s.blocksAtStart = static_cast<int>(DataStub::getInstance()->blocksByTile.size());
    }

    std::string script = event(1, "press", "right");
    bool reached = false;
    long lastFrame = 0;
    for (long frame = 1; frame < s.maxFrames && !reached; frame += kDecisionFrames) {
        double best = -std::numeric_limits<double>::infinity();
        std::string bestMove;
        for (const std::string& move : candidates(frame)) {
            const Outcome o = simulate(s, script + move, frame + kLookAheadFrames);
            const double value = score(s, o);
            if (value > best) {
                best = value;
                bestMove = move;
            }
        }
        if (best == -std::numeric_limits<double>::infinity()) {
            std::cerr << "no move survives at frame " << frame << "\n";
            return 1;
        }
        script += bestMove;
        // Played up to the decision point only, so later moves are judged on
        // what has really happened.
        const Outcome now = simulate(s, script, frame + kDecisionFrames);
        reached = now.reached;
        lastFrame = frame + kDecisionFrames;
        std::cerr << "frame " << lastFrame << ": x " << now.x << ", coins " << now.coins << ", blocks "
                  << now.blocksBroken << "\n";
    }
    if (!reached) {
        std::cerr << "goal not reached within " << s.maxFrames << " frames\n";
        return 1;
    }
    std::ostringstream text;
    text << "# Found by quarn-script-search --level " << s.level << "; reaches its goal by frame " << lastFrame
         << ".\n"
         << script;
    if (s.out.empty()) {
        std::cout << text.str();
    } else {
        std::ofstream(s.out) << text.str();
    }
    engine::SettingsStore::closeShared();
    std::error_code ignored;
    std::filesystem::remove_all(s.saveDir, ignored);
    return 0;
}
