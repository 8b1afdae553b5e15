#pragma once

#include <string>

#include "engine/geometry.h"

// What a headless run reports at its end (--summary).
struct RunSummary {
    int level = 1;
    long frames = 0;
    engine::Vec2 playerPosition;  // level points; (0, 0) while there is no player
    int blood = 0;
    int coins = 0;
    int bullets = 0;
    int gems = 0;
    std::string outcome = "none";  // or the name of how the last level ended
    std::string screen = "none";   // on display: title, levels, pre-level, level, final
    bool assist = false;           // an assist was on in a level of the run, or is on
};

/// The game's state now, from DataStub (counters are loaded if need be).
RunSummary collectRunSummary(int level, long frames);

/// One JSON object on one line, without a line break.
std::string runSummaryJson(const RunSummary& summary);
