#pragma once

#include "characters/character.h"
#include "engine/geometry.h"

namespace engine {
class Armature;
}

// The hero's tuning. Speeds are points per frame, accelerations points per
// frame per frame, times in frames or seconds as named.
namespace player_tuning {
inline constexpr float kRunSpeed = 5.f;              // top running speed
inline constexpr float kRunAcceleration = 0.25f;     // pushing a direction button
inline constexpr float kStandstillPushFactor = 4.f;  // the first push from standstill
inline constexpr float kFriction = 0.125f;           // no button held, or above kRunSpeed
inline constexpr float kJumpSpeed = 12.f;            // set every frame the jump is held
inline constexpr float kBounceSpeed = 12.5f;         // after stomping an enemy
inline constexpr float kRunningJumpSpeed = 1.f;      // |vx| above this gives the long hold
inline constexpr int kJumpKeepFramesRunning = 18;
inline constexpr int kJumpKeepFramesStanding = 13;
inline constexpr float kAirJumpLostFallSpeed = -2.f;  // falling faster loses the air jump
inline constexpr int kRevivePositionPeriodFrames = 60;
inline constexpr int kProtectSeconds = 2;       // at level start, after a hit, after revival
inline constexpr int kHurtBlinks = 10;          // over kProtectSeconds
inline constexpr float kInvincibleSeconds = 10.f;        // the star, 600 frames
inline constexpr float kInvincibleTintSeconds = 0.125f;  // one way of a red flash
inline constexpr float kDeathDelaySeconds = 0.5f;  // before the revive offer or result
}  // namespace player_tuning

// The hero, steered through DataStub's input flags. Anchored at the middle of
// its feet; its look is the "hero" armature, which faces right.
class Player : public Character {
public:
    /// The hero, autoreleased; null when the sprite cannot be initialised.
    static Player* create();
    bool init() override;

    void letDying(StageType stage) override;
    using Character::meetBottom;
    using Character::meetLeft;
    using Character::meetRight;
    using Character::meetTop;
    void meetTop(TileInfo* tile) override;
    void meetBottom(TileInfo* tile) override;
    void touchBottom(TileInfo* tile) override;
    void meetLeft(TileInfo* tile) override;
    void meetRight(TileInfo* tile) override;
    void step() override;
    void hurt() override;
    void setDirection() override;
    bool strikesHiddenBlocks() const override { return true; }

    /// Called by the HUD every frame the jump is held: upward speed kJumpSpeed.
    void jumpKeep();
    /// A stomp asks the frame loop for a bounce.
    void bounce() { bounceRequested = true; }
    /// Throws a bullet if one is in stock.
    void fire();
    /// Damage is ignored for that many seconds from now.
    void protect_for_time(int seconds);
    /// Star power: 10 s of red flashing during which damage is ignored and
    /// touched enemies are knocked out.
    void invincible();
    /// Back to life at revivePosition, protected for kProtectSeconds.
    void revive();
    /// 1 facing right, 0 facing left.
    int getDirection() const { return direction; }
    /// A block struck from below: power-up, rising coin, reveal or debris.
    void meetTile(Character* block);

    engine::Armature* heroSkeleton = nullptr;  // a child when present
    bool airJumpAllowed = false;
    bool jumpUpShown = false;
    bool jumpDownShown = false;
    bool bounceRequested = false;
    engine::Vec2 revivePosition;
    int frameCounter = 0;
    bool isInvincible = false;
    int direction = 1;

private:
    void runWithButtons();
    void bumpBlock(const engine::Vec2& centre);
    void breakBlock(Character* block, const engine::Rect& blockBox, const engine::Vec2& centre);
    void playHero(const std::string& animation, bool loop, int transitionFrames);
};
