#pragma once

#include "characters/platforms/lift.h"

// A platform that holds still until the player has stood on it for dropDelay
// consecutive steps, then falls for ever, ridden or not.
class DropLift : public Lift {
public:
    /// A drop lift showing "lift2.png", registered in DataStub's
    /// `characters`; autoreleased, null when the picture is not cached.
    static DropLift* create();

    void step() override;

    int dropSpeed = 6;    // points per step once falling
    int dropDelay = 30;   // consecutive standing steps before it falls
    int standCount = 0;   // consecutive steps the player has stood on it

private:
    bool playerStandsOnIt();
};
