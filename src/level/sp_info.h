#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"
#include "level/sprite_type.h"

// A spawn request: an object of this kind is created at the start of the next
// frame, so nothing is added to the object lists while they are walked.
class SpInfo : public engine::RefCounted {
public:
    /// A new autoreleased request. position is in map points; velocity in
    /// points per frame (only Normal1 uses it; others pass (0, 0)).
    static SpInfo* create(SpriteType kind, const engine::Vec2& position, const engine::Vec2& velocity);
    bool init(SpriteType kind, const engine::Vec2& position, const engine::Vec2& velocity);

    int spriteType = toTag(SpriteType::None);
    engine::Vec2 position;
    engine::Vec2 velocity;
};
