#pragma once

#include "engine/geometry.h"

class TileMapLayer;

// Moves a collision box through the tile map, first across, then up or down,
// stopping it flush against the first solid face in its way. Every tile row
// and column the box overlaps is looked at, so nothing shorter or narrower
// than the box slips between probes, and a whole frame's motion is swept, so
// nothing thinner than one frame's motion is stepped over. A tile the box
// already overlaps when it starts does not hold it back, so a box put inside
// a wall (a block revealed around it) can leave it.

// The tile a side of the box met.
struct TileContact {
    bool met = false;
    engine::Rect rect;       // map points
    engine::Vec2 tileCoord;  // (column, row), row 0 at the top
    int tag = 0;             // the tile's SpriteType value
};

struct SweepRules {
    // Hidden blocks stop the head coming up from below; for everything else
    // they are not there.
    bool headStrikesHiddenBlocks = false;
    // Moving across, a face whose top is at most a few points above the feet
    // is climbed instead of stopping the box: the far edge of a narrow gap
    // is ground, not wall.
    bool climbsSmallSteps = true;
};

struct SweepOutcome {
    engine::Vec2 moved;  // how far the box went, points
    TileContact left, right, head;
    // The floor under the feet at the end: landed on this step or stood on.
    TileContact feet;
};

/// Moves `box` (map points) by `delta` (points) through the solid tiles of
/// `layer`.
SweepOutcome sweepBox(const TileMapLayer& layer, const engine::Rect& box, const engine::Vec2& delta,
                      const SweepRules& rules);
