#pragma once

// How a level ended. The integer values are stored and printed.
enum class StageType : int {
    FirstCompleted = 0,  // won, and the win unlocked the next level
    Completed = 1,       // won again
    TimeUp = 2,          // lost: the level clock reached 0
    Failed = 3,          // lost: the hero died, or a revive did not happen
};

const char* stageTypeName(StageType type);
