#pragma once

#include "characters/platforms/lift.h"

// An invisible fixed platform laid over a bridge tile, which is not solid
// itself; riders land on it as on any platform.
class Bridge : public Lift {
public:
    /// A bridge showing "empty_tile.png", registered in DataStub's
    /// `characters`; autoreleased, null when the picture is not cached.
    static Bridge* create();

    void step() override;
};
