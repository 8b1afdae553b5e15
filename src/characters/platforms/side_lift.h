#pragma once

#include "characters/platforms/lift.h"

// A platform patrolling left and right, starting to the right. The frame
// loop carries whoever stands on it by its travelSpeed.
class SideLift : public Lift {
public:
    /// A side lift showing "lift.png", registered in DataStub's
    /// `characters`; autoreleased, null when the picture is not cached.
    static SideLift* create();

    void step() override;
};
