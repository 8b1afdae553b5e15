/*
 * Builds spawn requests that store the kind as its integer tag; being autoreleased, a request must
 * be retained to be kept.
 */
#include "level/sp_info.h"

SpInfo* SpInfo::create(SpriteType kind, const engine::Vec2& position_, const engine::Vec2& velocity_) {
    return engine::makeAutoreleased<SpInfo>(kind, position_, velocity_);
}

bool SpInfo::init(SpriteType kind, const engine::Vec2& position_, const engine::Vec2& velocity_) {
    spriteType = toTag(kind);
    position = position_;
    velocity = velocity_;
    return true;
}
