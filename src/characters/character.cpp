#include "characters/character.h"

#include <cassert>
#include <cstdio>
#include <new>
#include <vector>

#include "app/data_stub.h"
#include "app/game_constants.h"
#include "characters/player.h"
#include "engine/actions.h"
#include "engine/resource_hooks.h"
#include "engine/resources/armature.h"
#include "level/tile_map_layer.h"

namespace {

// Knock-out: the fling (points per frame), the spin and the wait before the
// character leaves play (seconds).
constexpr float kHitFlingSpeedX = 8.f;
constexpr float kHitFlingSpeedY = 12.f;
constexpr float kHitLimitFactor = 10.f;  // the first knocked-out frame only
constexpr float kHitSpinDegrees = 1800.f;
constexpr float kHitSpinSeconds = 2.f;
constexpr float kHitRemoveDelaySeconds = 2.f;

constexpr float kDyingRemoveDelaySeconds = 1.f;

// A relative vertical speed above this (points per frame) counts as landing on
// top whatever the overlap's shape.
constexpr float kStompSpeed = 10.f;

// Frames of a registered animation are "<prefix>0001.png" onwards.
constexpr const char* kFrameNameFormat = "%s%04d.png";

// The tag of the endless frame animation started by play(), so the next
// play() replaces it instead of running two loops on one sprite.
constexpr int kLoopingAnimationTag = 0x6c6f6f70;

const engine::Vec2 kCentreAnchor(0.5f, 0.5f);

DataStub& data() { return *DataStub::getInstance(); }

}  // namespace

Character::Character() = default;
Character::~Character() = default;

Character* Character::createWithCacheNotAdd(SpriteType type, const std::string& frameName,
                                             const engine::Vec2& position, const engine::Vec2& anchor,
                                             const engine::Vec2& offset) {
    auto* character = new (std::nothrow) Character();
    if (!character || !character->initWithFrameName(frameName)) {
        delete character;
        return nullptr;
    }
    character->autorelease();
    character->setTag(toTag(type));
    character->setAnchor(anchor);
    character->setPosition(position + offset);
    return character;
}

Character* Character::createWithCache(SpriteType type, const std::string& frameName, const engine::Vec2& position,
                                      const engine::Vec2& anchor, const engine::Vec2& offset) {
    Character* character = createWithCacheNotAdd(type, frameName, position, anchor, offset);
    if (character) data().characters.pushBack(character);
    return character;
}

bool Character::initWithFrameName(const std::string& frameName) {
    engine::SpriteFrame* frame = engine::spriteFrameLookup().findSpriteFrame(frameName);
    return frame && engine::Sprite::initWithFrame(frame);
}

// ---- Hooks ----

void Character::letDying(StageType /*stage*/) {
    isDying = true;
    runAction(engine::ActionSequence::create({engine::DelayAction::create(kDyingRemoveDelaySeconds),
                                              engine::CallbackAction::create([this] { toRemove = true; })}));
}

void Character::hit(const engine::Vec2& v) {
    if (isHit) return;
    isHit = true;
    data().playSound("Hit");
    readyFallSolid();
    if (armature) armature->stop();
    setAnchor(kCentreAnchor);
    velocity.x = v.x > 0.f ? kHitFlingSpeedX : -kHitFlingSpeedX;
    speedLimit = speedLimit * kHitLimitFactor;
    velocity.y = kHitFlingSpeedY;
    const float spin = v.x > 0.f ? kHitSpinDegrees : -kHitSpinDegrees;
    runAction(engine::ActionSequence::create({engine::RotateAction::by(kHitSpinSeconds, spin),
                                              engine::DelayAction::create(kHitRemoveDelaySeconds),
                                              engine::CallbackAction::create([this] { toRemove = true; })}));
}

bool Character::isArmor() { return false; }
bool Character::isLift() { return false; }
bool Character::canOnLift() { return true; }

// The sweep has already stopped the head flush under the tile.
void Character::meetTop(TileInfo* /*tile*/) { velocity.y = 0.f; }

void Character::meetBottom(TileInfo* tile) {
    velocity.y = 0.f;
    nextPosition.y = tile->rect.maxY();
    if (stopOnLanding) velocity.x = 0.f;
}

void Character::touchBottom(TileInfo* /*tile*/) {}

// Walkers turn back at walls, which the sweep has stopped them against.
void Character::meetLeft(TileInfo* /*tile*/) { velocity.x = -velocity.x; }
void Character::meetRight(TileInfo* /*tile*/) { velocity.x = -velocity.x; }

void Character::meetTop(const engine::Rect& rect) { meetTop(TileInfo::create(rect)); }
void Character::meetBottom(const engine::Rect& rect) { meetBottom(TileInfo::create(rect)); }
void Character::meetLeft(const engine::Rect& rect) { meetLeft(TileInfo::create(rect)); }
void Character::meetRight(const engine::Rect& rect) { meetRight(TileInfo::create(rect)); }

void Character::step() {
    setDirection();
    accelerate();
    const engine::Vec2 start = position();
    const SweepOutcome moved = moveThroughTiles(velocity + carryOffset);
    nextPosition = start + moved.moved;
    computeNextRect();
    reactToTiles(moved);
    onGroundFlag = moved.feet.met;
    setPosition(nextPosition);
}

void Character::hit_step() {
    setDirection();
    accelerate();
    nextPosition = position() + velocity;
    acceleration = gravity;
    speedLimit = hitSpeedLimit;
    readyFallSolid();
    setPosition(nextPosition);
}

void Character::riseCoin(int /*count*/) { data().addSp(SpriteType::RisingCoin, position(), engine::Vec2()); }

void Character::meet() {}
void Character::hurt() {}

void Character::setDirection() {
    if (!armature) return;
    if (velocity.x > 0.f)
        armature->setScaleX(-1.f);
    else if (velocity.x < 0.f)
        armature->setScaleX(1.f);
}

// ---- Motion helpers ----

void Character::computeNextRect() {
    const engine::Size box = boundingBox().size;
    const float halfWidth = box.width / 2.f;
    if (armature) {
        const engine::Rect a = armature->boundingBox();
        nextRect = engine::Rect(nextPosition.x + a.origin.x - halfWidth, nextPosition.y, a.size.width,
                                a.size.height + a.origin.y);
    } else if (anchor() == kCentreAnchor) {
        nextRect = engine::Rect(nextPosition.x - halfWidth, nextPosition.y - box.height / 2.f, box.width, box.height);
    } else {
        nextRect = engine::Rect(nextPosition.x - halfWidth, nextPosition.y, box.width, box.height);
    }
}

SweepOutcome Character::moveThroughTiles(const engine::Vec2& delta) {
    TileMapLayer* layer = data().tileMapLayer;
    assert(layer && "a character moves only while a level is loaded");
    nextPosition = position();
    computeNextRect();
    if (!layer) {
        SweepOutcome free;
        free.moved = delta;
        return free;
    }
    SweepRules rules;
    rules.headStrikesHiddenBlocks = strikesHiddenBlocks();
    return sweepBox(*layer, nextRect, delta, rules);
}

void Character::reactToTiles(const SweepOutcome& moved) {
    if (moved.head.met && velocity.y > 0.f) meetTop(tileInfoOf(moved.head));
    if (moved.feet.met) {
        TileInfo* floor = tileInfoOf(moved.feet);
        if (velocity.y < 0.f) meetBottom(floor);
        touchBottom(floor);
    }
    // Carried by a side lift, a character can be pushed into a wall it does
    // not walk towards: it reacts all the same.
    if (moved.left.met) meetLeft(tileInfoOf(moved.left));
    if (moved.right.met) meetRight(tileInfoOf(moved.right));
}

TileInfo* Character::tileInfoOf(const TileContact& contact) {
    return TileInfo::create(contact.rect, contact.tileCoord, contact.tag);
}

void Character::landOn(const engine::Rect& platform) {
    meetBottom(platform);
    const engine::Vec2 target = nextPosition;
    const SweepOutcome moved = moveThroughTiles(target - position());
    setPosition(position() + moved.moved);
    nextPosition = position();
}

// ---- Frame animations ----

void Character::addActionWithCache(const std::string& name, const std::string& prefix, int count, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    std::vector<char> frameName(prefix.size() + 16);
    for (int i = 1; i <= count; ++i) {
        std::snprintf(frameName.data(), frameName.size(), kFrameNameFormat, prefix.c_str(), i);
        // A missing frame (null) is left out of the animation.
        frames.push_back(engine::spriteFrameLookup().findSpriteFrame(frameName.data()));
    }
    actions.insert(name, engine::FrameAnimate::create(engine::FrameAnimation::create(frames, delay, 1)));
}

void Character::play(const std::string& name) {
    if (currentAction == name) return;
    currentAction = name;
    engine::FrameAnimate* animation = actions.find(name);
    if (!animation) return;
    stopActionByTag(kLoopingAnimationTag);
    engine::Action* loop = engine::RepeatAction::forever(animation->clone());
    loop->setTag(kLoopingAnimationTag);
    runAction(loop);
}

void Character::playOnce(const std::string& name) {
    if (engine::FrameAnimate* animation = actions.find(name)) runAction(animation->clone());
}

// ---- Meetings ----

bool Character::stepOnTop(Character* other) {
    assert(other);
    if (isHit || !other) return false;
    const engine::Rect otherBox = other->boundingBox();
    const float feetY = other->position().y;
    const engine::Rect overlap = data().getOverlapRect(otherBox, bodyRect);
    // A rider standing still on a platform has velocity.y 0, but its pending
    // value still holds the landing speed, which keeps the test true.
    const float rel = isLift() ? velocity.y - other->pendingVelocity.y : velocity.y - other->velocity.y;
    const bool fromAbove = rel > kStompSpeed || (rel > 0.f && overlap.size.width >= overlap.size.height);
    return fromAbove && overlap.minY() == feetY;
}

bool Character::stepOnTopWithSound() {
    const bool onTop = stepOnTop(data().player);
    if (onTop) data().playSound("Step On");
    return onTop;
}

void Character::beforeMeet() {
    if (isDying) return;
    const Player* player = data().player;
    // The star knocks enemies away in the player's direction; the enemy still
    // reacts below in the same frame.
    if (player && player->isInvincible && tag() != toTag(SpriteType::Bullet)) hit(player->velocity);
    meet();
}
