// quarn-script-search: finds an input script that plays a level to a goal, by
// running the real game headless over and over. Right is held throughout;
// every few frames the search tries a handful of moves (nothing, a short,
// medium or full jump, a pause, a shot, a run-up) and ranks them by a
// look-ahead: living beats losing, then the further right and the closer to
// the goal, the better. It keeps the best few scripts at each decision (a
// beam), so a move that looked best but leads nowhere can be dropped later.
// The result is a script for `quarn --headless --input`.
//
//   quarn-script-search --level N --goal gate|coins:K|block|x:X [--frames MAX]
//                       [--out FILE] [--data DIR] [--beam N] [--verbose]
//
// Goals: gate = reach the gate; coins:K = hold at least K coins; block = break
// a block (one fewer block left in the map); x:X = get past x = X points.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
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
constexpr long kLookAheadFrames = 240;
// A loss this soon after a decision rules its move out, frames.
constexpr long kSoonFrames = 30;
constexpr long kDyingFrames = 30;
constexpr long kDefaultMaxFrames = 60 * 150;
// Jumps held for this many frames (the hold ends by itself after 14 or 19).
constexpr long kJumpHolds[] = {4, 9, 20};
constexpr long kPauseFrames = 12;
constexpr long kBackOffFrames = 30;
// Tutorial keys: the first this many frames after the level starts, then one
// every gap (each step's text takes at most 0.35 s to show).
constexpr int kTutorialSteps = 3;
constexpr long kTutorialFirstKey = 5;
constexpr long kTutorialKeyGap = 30;
// The pre-level screen and the fade take about 3 s.
constexpr long kMostStartFrames = 600;
// A hit point is worth this much progress, points: a hurt hero has less room
// for the mistakes still to come, but valued much higher the search stands
// still rather than pass an enemy.
constexpr double kHitPointValue = 50.0;
// Scripts kept at each decision, unless --beam says otherwise.
constexpr std::size_t kDefaultBeamWidth = 4;
// Scores at or below this rule a move out.
constexpr double kRuledOut = -1e8;

enum class GoalKind { Gate, Coins, Block, PastX };

struct Goal {
    GoalKind kind = GoalKind::Gate;
    int coins = 0;
    float x = 0.f;
};

struct Outcome {
    bool lost = false;
    long lostAt = 0;  // about the frame the hero started dying, when lost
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
    std::size_t beamWidth = kDefaultBeamWidth;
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
    const RunSummary summary = playback.run(input, frames);
    if (playback.scene() == nullptr) {
        o.lost = true;
        return o;
    }
    DataStub& data = *DataStub::getInstance();
    o.x = summary.playerPosition.x;
    o.coins = summary.coins;
    o.blood = summary.blood;
    o.blocksBroken = s.blocksAtStart - static_cast<int>(data.blocksByTile.size());
    // Below the map's bottom nothing can catch the hero any more.
    const bool died = data.player == nullptr || data.player->isDying || data.player->position().y < 0.f;
    o.lost = died || summary.outcome == "Failed" || summary.outcome == "TimeUp";
    // The outcome comes half a second after the hero starts dying.
    o.lostAt = summary.outcome == "none" ? playback.frames() : playback.frames() - kDyingFrames;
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

// A loss soon after the decision is worse than anything else. A later loss
// is not held against the move: the decisions still to come can avoid it,
// and holding back only puts it off past the look-ahead.
double score(const Search& s, const Outcome& o, long decisionFrame) {
    if (o.lost && o.lostAt <= decisionFrame + kSoonFrames) return -1e9 + o.x;
    double value = o.x + kHitPointValue * o.blood;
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
    // A run-up: back off, then come again at full speed.
    options.push_back(event(frame, "release", "right") + event(frame, "press", "left") +
                      event(frame + kBackOffFrames, "release", "left") + event(frame + kBackOffFrames, "press", "right"));
    return options;
}

// Moves overlap (a run-up lasts longer than a decision); the file lists the
// events by frame, as the game delivers them.
std::string inFrameOrder(const std::string& script) {
    std::vector<std::pair<long, std::string>> lines;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) lines.emplace_back(std::atol(line.c_str()), line);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& entry : lines) out += entry.second + "\n";
    return out;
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
                 "[--data DIR] [--beam N] [--verbose]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Search s;
    std::string dataDir = QUARN_RES_DIR;
    std::string goalText = "gate";
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--level" && hasValue) {
            s.level = std::atoi(argv[++i]);
        } else if (arg == "--goal" && hasValue) {
            goalText = argv[++i];
            if (!parseGoal(goalText, s.goal)) return usage();
        } else if (arg == "--frames" && hasValue) {
            s.maxFrames = std::atol(argv[++i]);
        } else if (arg == "--out" && hasValue) {
            s.out = argv[++i];
        } else if (arg == "--beam" && hasValue) {
            s.beamWidth = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--verbose") {
            verbose = true;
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

    long playing = 0;
    {
        freshSettings(s);
        LevelPlayback first(s.level);
        playing = first.runUntilPlaying(kMostStartFrames);
        if (playing < 0) {
            std::cerr << "level " << s.level << " cannot be played\n";
            return 1;
        }
        s.blocksAtStart = static_cast<int>(DataStub::getInstance()->blocksByTile.size());
    }

    // Level 1 starts with the tutorial, which any game key advances once its
    // step is shown; elsewhere the keys do nothing while the level is paused.
    std::string start;
    long firstDecision = playing + 1;
    for (int step = 0; step < kTutorialSteps; ++step) {
        const long at = playing + kTutorialFirstKey + step * kTutorialKeyGap;
        start += event(at, "press", "left") + event(at + 1, "release", "left");
        firstDecision = at + kTutorialKeyGap;
    }
    start += event(firstDecision, "press", "right");

    // A beam of the best few scripts so far. At each decision every script
    // of the beam is tried with every move, and the best few that do not
    // lose soon go on.
    struct Candidate {
        std::string script;
        double value = 0.0;
        Outcome outcome;
    };
    std::vector<Candidate> beam(1);
    beam[0].script = start;
    std::string found;
    long lastFrame = 0;
    for (long frame = firstDecision; frame < s.maxFrames && found.empty(); frame += kDecisionFrames) {
        std::vector<Candidate> next;
        for (const Candidate& parent : beam) {
            for (const std::string& move : candidates(frame)) {
                Candidate child;
                child.script = parent.script + move;
                child.outcome = simulate(s, child.script, frame + kLookAheadFrames);
                child.value = score(s, child.outcome, frame);
                if (verbose) {
                    std::cerr << "  move [" << move.substr(0, move.find('\n')) << "]: lost " << child.outcome.lost
                              << " at " << child.outcome.lostAt << ", x " << child.outcome.x << ", score "
                              << child.value << "\n";
                }
                if (child.value > kRuledOut) next.push_back(child);
            }
        }
        if (next.empty()) {
            std::cerr << "every move loses at frame " << frame << "; the best script so far:\n"
                      << inFrameOrder(beam.front().script);
            return 1;
        }
        std::stable_sort(next.begin(), next.end(), [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
        if (next.size() > s.beamWidth) next.resize(s.beamWidth);
        beam = std::move(next);
        const Outcome& best = beam.front().outcome;
        lastFrame = frame + kLookAheadFrames;
        if (best.reached) found = beam.front().script;
        std::cerr << "frame " << frame << ": best x " << best.x << ", coins " << best.coins << ", blocks "
                  << best.blocksBroken << "\n";
    }
    if (found.empty()) {
        std::cerr << "goal not reached within " << s.maxFrames << " frames; the best script so far:\n"
                  << inFrameOrder(beam.front().script);
        return 1;
    }
    const std::string script = inFrameOrder(found);
    std::ostringstream text;
    text << "# Found by quarn-script-search --level " << s.level << " --goal " << goalText << "; the level starts at frame "
         << playing << " and the goal is reached by frame " << lastFrame << ".\n"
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
