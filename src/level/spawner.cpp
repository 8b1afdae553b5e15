// What each object kind creates, for map markers at load and for spawn
// requests during play. One row per kind in createSpAtPos; a kind without a
// row is not handled (false) and its marker stays in the map.
#include <string>

#include "app/data_stub.h"
#include "characters/character.h"
#include "engine/resources/armature.h"
#include "level/tile_map_layer.h"

namespace {

using engine::Vec2;

// Markers are placed from the tile's bottom-left corner: objects stand on the
// middle of its bottom edge, or sit at its centre.
constexpr float kHalfTile = 26.f;
const Vec2 kToBottomMiddle(kHalfTile, 0.f);
const Vec2 kToCentre(kHalfTile, kHalfTile);

const char* const kGoalArmature = "end";
const char* const kGoalAnimation = "run";
constexpr float kGoalAnimationSpeed = 0.4f;

const char* const kPickupAnimation = "live";
constexpr float kPickupSecondsPerFrame = 0.1f;

}  // namespace

bool TileMapLayer::createSpAtPos(SpriteType kind, Vec2 position, Vec2 velocity, Vec2 offset) {
    const Vec2 corner = position + offset;
    const Vec2 bottomMiddle = corner + kToBottomMiddle;
    const Vec2 centre = corner + kToCentre;
    (void)velocity;
    (void)centre;
    switch (kind) {
        case SpriteType::HeroStart:
            heroStart = bottomMiddle;
            return true;
        case SpriteType::Goal:
            return spawnGoal(bottomMiddle);
        default:
            return false;
    }
}

bool TileMapLayer::spawnGoal(const Vec2& bottomMiddle) {
    goalPosition = bottomMiddle;
    // A missing armature is the content's fault and already reported by the
    // armature store; the level still ends at the gate's place.
    if (engine::Armature* gate = engine::Armature::create(kGoalArmature)) {
        gate->play(kGoalAnimation, engine::kOwnTransition, engine::AnimationLoop::Loop);
        gate->setSpeedScale(kGoalAnimationSpeed);
        gate->setPosition(bottomMiddle);
        addChild(gate);
    }
    return true;
}

Character* TileMapLayer::spawnAnimatedPickup(SpriteType kind, const std::string& framePrefix, int frameCount,
                                             const Vec2& position, const Vec2& anchor) {
    Character* pickup = Character::createWithCache(kind, framePrefix + "0001.png", position, anchor, Vec2());
    if (pickup == nullptr) return nullptr;
    pickup->addActionWithCache(kPickupAnimation, framePrefix, frameCount, kPickupSecondsPerFrame);
    pickup->play(kPickupAnimation);
    addChild(pickup);
    return pickup;
}
