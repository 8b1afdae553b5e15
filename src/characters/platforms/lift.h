#pragma once

#include <string>

#include "characters/character.h"
#include "engine/geometry.h"

// A platform patrolling up and down around the place it was put, and the
// base of every platform. Platforms are one-way: only landing from above
// counts, nothing moves them, and they never stand on one another. They
// never accelerate, so their vertical velocity stays 0.
class Lift : public Character {
public:
    /// A vertical lift showing "lift.png", registered in DataStub's
    /// `characters`; autoreleased, null when the picture is not cached. The
    /// spawner anchors it and sets homePosition.
    static Lift* create();

    void hit(const engine::Vec2& v) override;
    bool isLift() override;
    bool canOnLift() override;
    using Character::meetBottom;
    using Character::meetLeft;
    using Character::meetRight;
    using Character::meetTop;
    void meetTop(TileInfo* tile) override;
    void meetBottom(TileInfo* tile) override;
    void meetLeft(TileInfo* tile) override;
    void meetRight(TileInfo* tile) override;
    void step() override;
    /// Lands the player on top when it comes down onto the platform and is
    /// not already standing on a tile.
    void meet() override;

    engine::Vec2 homePosition;        // points; the patrol is measured from here
    float travelRange = 130.f;        // points from home before turning
    float travelOffset = 0.f;         // points from home along the patrol axis
    float travelSpeed = 1.4444444f;   // points per frame (13/9); the sign is the direction

protected:
    /// The platform's picture and tag, then registration.
    bool initPlatform(const std::string& picture, SpriteType tag);
    /// Turns once the offset has passed the range, then moves one step:
    /// the offset swings between just over +range and just under -range.
    void advancePatrol();
};
