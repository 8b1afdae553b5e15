#pragma once

#include <string>

#include "characters/acceleratable.h"
#include "characters/tile_sweep.h"
#include "engine/frame_animation.h"
#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "level/sprite_type.h"
#include "level/tile_info.h"
#include "screens/stage_type.h"

namespace engine {
class Armature;
}

// Every object that moves or reacts in a level: a sprite with a point-mass
// integrator, a one-frame motion step with tile collision, and hooks that
// subclasses override. The frame loop decides each frame which hook a
// character receives. Positions in level points, motion per frame.
class Character : public engine::Sprite, public Acceleratable {
public:
    /// A character showing the cached frame `frameName`, tagged with `type`,
    /// anchored at `anchor` (fractions of its size), placed at position +
    /// offset (points). Autoreleased; null when the frame is not cached. The
    /// character is not registered anywhere.
    static Character* createWithCacheNotAdd(SpriteType type, const std::string& frameName,
                                            const engine::Vec2& position, const engine::Vec2& anchor,
                                            const engine::Vec2& offset);
    /// The same, then appended to DataStub's `characters` (one reference).
    static Character* createWithCache(SpriteType type, const std::string& frameName, const engine::Vec2& position,
                                      const engine::Vec2& anchor, const engine::Vec2& offset);

    Character();
    ~Character() override;

    // ---- Hooks, in this order ----
    /// Starts dying: frozen, removed 1 s later. The stage matters only to the
    /// player.
    virtual void letDying(StageType stage);
    /// Knocked out by an impact moving along v: spins away and falls through
    /// everything, removed 4 s later. A second call does nothing.
    virtual void hit(const engine::Vec2& v);
    virtual bool isArmor();
    virtual bool isLift();
    virtual bool canOnLift();
    virtual void meetTop(TileInfo* tile);
    virtual void meetBottom(TileInfo* tile);
    /// Every frame the character stands on a floor tile.
    virtual void touchBottom(TileInfo* tile);
    virtual void meetLeft(TileInfo* tile);
    virtual void meetRight(TileInfo* tile);
    // The rectangle forms wrap the rectangle into a TileInfo (coordinates and
    // tag 0) and call the TileInfo form; platforms land riders through these.
    virtual void meetTop(const engine::Rect& rect);
    virtual void meetBottom(const engine::Rect& rect);
    virtual void meetLeft(const engine::Rect& rect);
    virtual void meetRight(const engine::Rect& rect);
    /// One frame of motion with tile collision.
    virtual void step();
    /// One frame of motion while knocked out (no tiles).
    virtual void hit_step();
    /// Asks for one rising coin at the position; the argument has no effect.
    virtual void riseCoin(int count);
    /// The reaction when the player touches this character.
    virtual void meet();
    virtual void hurt();
    /// Turns the look along the motion (armature art faces left).
    virtual void setDirection();
    /// Whether the head strikes hidden blocks from below (the hero's does).
    virtual bool strikesHiddenBlocks() const { return false; }

    // ---- Frame animations ----
    /// Registers the animation of frames "<prefix>0001.png" .. count, `delay`
    /// seconds each, played once, under `name` (replacing an earlier one).
    void addActionWithCache(const std::string& name, const std::string& prefix, int count, float delay);
    /// Loops the animation `name` unless it is already the current one.
    void play(const std::string& name);
    /// Runs the animation `name` once; `currentAction` is untouched.
    void playOnce(const std::string& name);

    void active() { isActive = true; }
    void inactive() { isActive = false; }

    /// Whether `other` has just landed on top of this character.
    bool stepOnTop(Character* other);
    /// stepOnTop with the player, with the "Step On" sound when true.
    bool stepOnTopWithSound();
    /// The player's box touches this character: the star knocks it out, then
    /// meet() runs.
    void beforeMeet();
    /// Lands on a platform's box: meetBottom with it, then up or down onto
    /// its top, stopping flush under a ceiling on the way.
    void landOn(const engine::Rect& platform);

    bool isActive = false;
    bool stopOnLanding = false;
    bool isDying = false;
    bool isHit = false;
    bool isProtected = false;
    engine::Vec2 carryOffset;
    engine::Vec2 playerPosition;
    engine::Vec2 playerVelocity;
    engine::Rect playerRect;
    engine::Rect bodyRect;
    engine::Armature* armature = nullptr;  // a child when present
    std::string currentAction;
    bool toRemove = false;
    engine::Vec2 nextPosition;
    engine::Rect nextRect;
    engine::RetainMap<std::string, engine::FrameAnimate> actions;

protected:
    /// Initialises the sprite with the cached frame of that name; false when
    /// the frame is not cached.
    bool initWithFrameName(const std::string& frameName);
    /// nextRect at nextPosition: feet at the bottom (armature or bottom-middle
    /// anchor) or centred (centre anchor).
    void computeNextRect();

    /// Sweeps the collision box from the position by delta (points) through
    /// the solid tiles; leaves nextRect at the position.
    SweepOutcome moveThroughTiles(const engine::Vec2& delta);

private:
    // The tile hooks for what the sweep met: head, feet, then sides.
    void reactToTiles(const SweepOutcome& moved);
    static TileInfo* tileInfoOf(const TileContact& contact);
};
