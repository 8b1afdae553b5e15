#pragma once

#include <memory>
#include <string>

#include "app/run_summary.h"

namespace engine {
class HeadlessDriver;
}

class GameScene;
class ScriptedInput;

// Plays one level with no window, in this process, the way a headless run of
// the game with --level does: the pre-level screen, then the level's game
// scene; the script's input is queued at the start of each frame, and the run
// stops at the level's outcome or after a number of frames. For tests, benchmarks and the
// script search tool. The caller chooses the settings folder, so the
// counters start from whatever is stored there.
class LevelPlayback {
public:
    /// Forgets what DataStub has loaded, pressed and queued, then runs the
    /// first scene of the level (not stepped yet).
    explicit LevelPlayback(int level);
    /// Resets the director (the scene goes).
    ~LevelPlayback();
    LevelPlayback(const LevelPlayback&) = delete;
    LevelPlayback& operator=(const LevelPlayback&) = delete;

    /// Steps up to maxFrames more frames, delivering the script's events as
    /// they fall due; stops after the frame in which an outcome is recorded.
    /// Returns the state then.
    RunSummary run(ScriptedInput& script, long maxFrames);

    /// A hash of what the run has left: the counters, the outcome, the hero
    /// and every character (kind, position, velocity, flags, bit for bit) and
    /// the blocks still in the map. Hex text.
    std::string stateHash() const;

    /// Steps without input until the level's scene has entered (its frame
    /// loop runs from the next frame on); returns the frames stepped so far,
    /// or -1 when that did not happen within maxFrames or the level cannot
    /// be used.
    long runUntilPlaying(long maxFrames);

    /// The level's layer while its scene is the running one, else null.
    GameScene* scene() const;
    /// Whether the level's file could not be used.
    bool unusable() const;
    /// Frames stepped so far.
    long frames() const { return frames_; }

    /// What DataStub has loaded, pressed and queued is forgotten, so that a
    /// run starts as a new process would.
    static void forgetRunState();

private:
    int level_;
    long frames_ = 0;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};
