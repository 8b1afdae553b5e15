#pragma once

#include "app/game_constants.h"
#include "engine/geometry.h"

// A point mass stepped once per frame: velocities are points per frame,
// accelerations points per frame per frame. Mixed into every moving object.
class Acceleratable {
public:
    virtual ~Acceleratable() = default;

    /// One frame of integration: adds `acceleration` to `velocity` under the
    /// soft horizontal limit and the vertical fall clamp; no fall speed builds
    /// up while standing on something solid.
    virtual void accelerate();

    /// Standing on a floor tile or on a platform.
    bool onSolid() const { return onGroundFlag || onLiftFlag; }
    /// Standing on a floor tile.
    bool onGround() const { return onGroundFlag; }
    /// Clears both contact flags, so the next frame starts a fall.
    void readyFallSolid() {
        onGroundFlag = false;
        onLiftFlag = false;
    }

    engine::Vec2 acceleration = gravity;
    engine::Vec2 velocity = initialVelocity;
    // x: the last horizontal velocity the limit accepted; y: velocity.y plus
    // acceleration.y as last computed, before the fall clamp.
    engine::Vec2 pendingVelocity{0.f, 0.f};
    // x: speed above which speed-raising acceleration is refused; y: the
    // lowest vertical velocity (terminal fall speed, negative).
    engine::Vec2 speedLimit = characterSpeedLimit;
    bool onGroundFlag = false;  // a floor tile was met by the last step
    bool onLiftFlag = false;    // standing on a platform (set by the frame loop)
};
