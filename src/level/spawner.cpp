// What each object kind creates, for map markers at load and for spawn
// requests during play. One row per kind in createSpAtPos; a kind without a
// row is not handled (false) and its marker stays in the map.
#include <new>
#include <string>

#include "app/data_stub.h"
#include "app/game_constants.h"
#include "characters/battery_attack_bullet.h"
#include "characters/bullet.h"
#include "characters/character.h"
#include "characters/enemies/battery_attack.h"
#include "characters/enemies/fly.h"
#include "characters/enemies/fly2.h"
#include "characters/enemies/ghost.h"
#include "characters/enemies/jump_fire.h"
#include "characters/enemies/jump_water.h"
#include "characters/enemies/mather.h"
#include "characters/enemies/normal1.h"
#include "characters/enemies/normal_attack.h"
#include "characters/enemies/normal_attack2.h"
#include "characters/enemies/prick.h"
#include "characters/enemies/sewer.h"
#include "characters/enemies/sword.h"
#include "characters/platforms/bridge.h"
#include "characters/platforms/drop_lift.h"
#include "characters/platforms/lift.h"
#include "characters/platforms/side_lift.h"
#include "characters/unlimited_bullet_powerup.h"
#include "engine/actions.h"
#include "engine/resources/armature.h"
#include "engine/resources/tile_map.h"
#include "level/tile_map_layer.h"

namespace {

using engine::Vec2;

// Markers are placed from the tile's bottom-left corner: objects stand on the
// middle of its bottom edge, or sit at its centre.
constexpr float kTile = tileSide;
constexpr float kHalfTile = kTile / 2.f;
const Vec2 kToBottomMiddle(kHalfTile, 0.f);
const Vec2 kToCentre(kHalfTile, kHalfTile);

const char* const kGoalArmature = "end";
const char* const kGoalAnimation = "run";
constexpr float kGoalAnimationSpeed = 0.4f;

const char* const kPickupAnimation = "live";
constexpr float kPickupSecondsPerFrame = 0.1f;

// ---- Enemies and platforms ----

// Lifts hang from the top-left corner of their marker tile, and their picture
// covers the three tiles to its right, which the editor fills with markers.
const Vec2 kTopLeftAnchor(0.f, 1.f);
const Vec2 kToTopLeft(0.f, kTile);
constexpr int kTilesUnderLift = 3;
const Vec2 kBottomMiddleAnchor(0.5f, 0.f);

// The enemy classes without a factory of their own, built the same way.
template <class T>
T* makeCharacter() {
    auto* character = new (std::nothrow) T();
    if (!character || !character->init()) {
        delete character;
        return nullptr;
    }
    character->autorelease();
    return character;
}

// Puts a new character on the layer; false when it could not be created.
bool addAt(TileMapLayer& layer, Character* character, const Vec2& at) {
    if (character == nullptr) return false;
    character->setPosition(at);
    layer.addChild(character);
    return true;
}

// The class defaults already hold the spawner's values (gravity, first leap,
// periods); only what depends on the place is filled in here.

bool spawnWalker(TileMapLayer& layer, const Vec2& bottomMiddle, const Vec2& velocity) {
    Normal1* walker = makeCharacter<Normal1>();
    // Thrown walkers come with a velocity; markers leave the default walk.
    if (walker && velocity != Vec2()) walker->velocity = velocity;
    return addAt(layer, walker, bottomMiddle);
}

bool spawnGhost(TileMapLayer& layer, const Vec2& bottomMiddle) {
    Ghost* ghost = Ghost::create();
    if (ghost == nullptr) return false;
    ghost->orbitCenter = bottomMiddle;
    return addAt(layer, ghost, bottomMiddle + Vec2(0.f, static_cast<float>(ghost->orbitRadius)));
}

bool spawnFly2(TileMapLayer& layer, const Vec2& bottomMiddle) {
    Fly2* fly = Fly2::create();
    if (fly) fly->hoverBase = bottomMiddle;
    return addAt(layer, fly, bottomMiddle);
}

template <class Leaper>
bool spawnLeaper(TileMapLayer& layer, const Vec2& bottomMiddle) {
    Leaper* leaper = makeCharacter<Leaper>();
    if (leaper) leaper->spawnPoint = bottomMiddle;
    return addAt(layer, leaper, bottomMiddle);
}

bool spawnBridge(TileMapLayer& layer, const Vec2& bottomMiddle) {
    Bridge* bridge = Bridge::create();
    if (bridge) bridge->setAnchor(kBottomMiddleAnchor);
    return addAt(layer, bridge, bottomMiddle);
}

template <class Platform>
bool spawnLift(TileMapLayer& layer, const Vec2& corner) {
    Platform* lift = Platform::create();
    if (lift == nullptr) return false;
    lift->setAnchor(kTopLeftAnchor);
    lift->homePosition = corner + kToTopLeft;
    addAt(layer, lift, lift->homePosition);
    // Whatever lies under the picture goes, in both layers; the scan removes
    // the marker itself.
    for (int k = 1; k <= kTilesUnderLift; ++k) {
        const Vec2 coord =
            layer.tileCoordForPosition(corner + kToCentre + Vec2(kTile * static_cast<float>(k), 0.f));
        for (engine::TileLayer* tiles : {layer.itemsLayer, layer.infoLayer})
            if (tiles) tiles->removeTileAt(coord);
    }
    return true;
}

// ---- Shots and the bullet pick-up ----

const Vec2 kCentreAnchor(0.5f, 0.5f);
// The pick-up floats this far above the middle of its tile's bottom edge and
// turns once every few seconds.
const Vec2 kToPowerupSpot(kHalfTile, 30.f);
constexpr float kPowerupTurnSeconds = 4.f;
constexpr float kPowerupTurnDegrees = 360.f;

bool spawnCannonShot(TileMapLayer& layer, const Vec2& bottomMiddle) {
    BatteryAttackBullet* shot = BatteryAttackBullet::create();
    if (shot) shot->spawnPoint = bottomMiddle;
    return addAt(layer, shot, bottomMiddle);
}

bool spawnBullet(TileMapLayer& layer, const Vec2& bottomMiddle) {
    Bullet* bullet = Bullet::create();
    if (bullet) bullet->setAnchor(kCentreAnchor);
    if (!addAt(layer, bullet, bottomMiddle)) return false;
    // Over the objects added before it at the default order.
    bullet->setLocalZOrder(bullet->localZOrder() + 1);
    return true;
}

bool spawnBulletPowerup(TileMapLayer& layer, const Vec2& corner) {
    UnlimitedBulletPowerup* powerup = UnlimitedBulletPowerup::create();
    if (!addAt(layer, powerup, corner + kToPowerupSpot)) return false;
    powerup->runAction(
        engine::RepeatAction::forever(engine::RotateAction::by(kPowerupTurnSeconds, kPowerupTurnDegrees)));
    return true;
}


// ---- Signs, coins and pick-ups ----

// Pick-ups freed from a block stand on the middle of the block's top edge (the
// request comes at the block's centre + half a tile both ways) and pop up and
// to the right.
const Vec2 kToBlockTop(-kHalfTile, 0.f);
const Vec2 kPopVelocity(2.f, 5.f);
constexpr int kCoinFrames = 6;
constexpr int kPowerupFrames = 6;
constexpr int kLifeHeartFrames = 1;
constexpr int kGemFrames = 7;
constexpr int kGemsNumbered = 3;
// A coin struck out of a block hops up a little, spinning twice as fast, and
// is gone when it lands.
constexpr float kRisingCoinSecondsPerFrame = 0.05f;
constexpr float kRisingCoinSeconds = 0.5f;
const Vec2 kRisingCoinHop(0.f, 80.f);
constexpr float kRisingCoinHeight = 80.f;
// The bullet pick-up turns like the respawning one.
const char* const kBulletPickupFrame = "bullet_powerup.png";

const char* arrowFrame(SpriteType kind) {
    switch (kind) {
        case SpriteType::ArrowUpRight:
            return "mark/right_up.png";
        case SpriteType::ArrowDownRight:
            return "mark/right_down.png";
        default:
            return "mark/right.png";
    }
}

bool spawnStill(TileMapLayer& layer, SpriteType kind, const char* frame, const Vec2& centre) {
    Character* sign = Character::createWithCache(kind, frame, centre, kCentreAnchor, Vec2());
    if (sign == nullptr) return false;
    layer.addChild(sign);
    return true;
}

bool spawnBulletPickup(TileMapLayer& layer, const Vec2& centre) {
    Character* pickup =
        Character::createWithCache(SpriteType::BulletPickup, kBulletPickupFrame, centre, kCentreAnchor, Vec2());
    if (pickup == nullptr) return false;
    layer.addChild(pickup);
    pickup->runAction(
        engine::RepeatAction::forever(engine::RotateAction::by(kPowerupTurnSeconds, kPowerupTurnDegrees)));
    return true;
}

bool spawnRisingCoin(TileMapLayer& layer, const Vec2& centre) {
    DataStub& data = *DataStub::getInstance();
    // Counted at once; it is never touched like a map coin, so a full purse
    // stays full here.
    data.addCoinNum(1);
    data.playSound("Coin");
    Character* coin = Character::createWithCache(SpriteType::RisingCoin, "gold/gold0001.png", centre, kCentreAnchor,
                                                 Vec2());
    if (coin == nullptr) return false;
    coin->addActionWithCache(kPickupAnimation, "gold/gold", kCoinFrames, kRisingCoinSecondsPerFrame);
    coin->play(kPickupAnimation);
    coin->runAction(engine::ActionSequence::create({
        engine::JumpAction::by(kRisingCoinSeconds, kRisingCoinHop, kRisingCoinHeight, 1),
        engine::CallbackAction::create([coin] { coin->toRemove = true; }),
    }));
    layer.addChild(coin);
    return true;
}

// A pick-up that pops out moving; some stop where they land.
bool launch(Character* pickup, const Vec2& velocity, bool stopOnLanding) {
    if (pickup == nullptr) return false;
    pickup->velocity = velocity;
    pickup->stopOnLanding = stopOnLanding;
    return true;
}

}  // namespace

bool TileMapLayer::createSpAtPos(SpriteType kind, Vec2 position, Vec2 velocity, Vec2 offset) {
    const Vec2 corner = position + offset;
    const Vec2 bottomMiddle = corner + kToBottomMiddle;
    const Vec2 centre = corner + kToCentre;
    switch (kind) {
        case SpriteType::HeroStart:
            heroStart = bottomMiddle;
            return true;
        case SpriteType::Goal:
            return spawnGoal(bottomMiddle);
        case SpriteType::Bridge:
            return spawnBridge(*this, bottomMiddle);
        case SpriteType::BatteryAttack:
            return addAt(*this, BatteryAttack::create(), bottomMiddle);
        case SpriteType::Normal1:
            return spawnWalker(*this, bottomMiddle, velocity);
        case SpriteType::Ghost:
            return spawnGhost(*this, bottomMiddle);
        case SpriteType::NormalAttack:
            return addAt(*this, makeCharacter<NormalAttack>(), bottomMiddle);
        case SpriteType::NormalAttack2:
            return addAt(*this, makeCharacter<NormalAttack2>(), bottomMiddle);
        case SpriteType::Fly2:
            return spawnFly2(*this, bottomMiddle);
        case SpriteType::Prick:
            return addAt(*this, makeCharacter<Prick>(), bottomMiddle);
        case SpriteType::Fly:
            return addAt(*this, makeCharacter<Fly>(), bottomMiddle);
        case SpriteType::JumpWater:
            return spawnLeaper<JumpWater>(*this, bottomMiddle);
        case SpriteType::Mather:
            return addAt(*this, makeCharacter<Mather>(), bottomMiddle);
        case SpriteType::Sewer:
            // The pipe's plant stands on the corner, not on the middle.
            return addAt(*this, makeCharacter<Sewer>(), corner);
        case SpriteType::JumpFire:
            return spawnLeaper<JumpFire>(*this, bottomMiddle);
        case SpriteType::Sword:
            return addAt(*this, makeCharacter<Sword>(), centre);
        case SpriteType::Lift:
            return spawnLift<Lift>(*this, corner);
        case SpriteType::SideLift:
            return spawnLift<SideLift>(*this, corner);
        case SpriteType::DropLift:
            return spawnLift<DropLift>(*this, corner);
        case SpriteType::BatteryAttackBullet:
            return spawnCannonShot(*this, bottomMiddle);
        case SpriteType::Bullet:
            return spawnBullet(*this, bottomMiddle);
        case SpriteType::UnlimitedBulletPowerup:
            return spawnBulletPowerup(*this, corner);
        case SpriteType::ArrowRight:
        case SpriteType::ArrowUpRight:
        case SpriteType::ArrowDownRight:
            return spawnStill(*this, kind, arrowFrame(kind), centre);
        case SpriteType::BulletPickup:
            return spawnBulletPickup(*this, centre);
        case SpriteType::Coin:
            return spawnAnimatedPickup(kind, "gold/gold", kCoinFrames, centre, kCentreAnchor) != nullptr;
        case SpriteType::RedCoin:
            return spawnRedCoin(centre);
        case SpriteType::RisingCoin:
            return spawnRisingCoin(*this, centre);
        case SpriteType::Heart:
            return launch(spawnAnimatedPickup(kind, "heart/heart", kPowerupFrames, corner + kToBlockTop,
                                              kBottomMiddleAnchor),
                          kPopVelocity, true);
        case SpriteType::LifeHeart:
            return launch(spawnAnimatedPickup(kind, "life_heart/life_heart", kLifeHeartFrames, corner + kToBlockTop,
                                              kBottomMiddleAnchor),
                          kPopVelocity, true);
        case SpriteType::Gem:
            return spawnGem(bottomMiddle);
        case SpriteType::Star:
            return launch(spawnAnimatedPickup(kind, "star/star", kPowerupFrames, corner + kToBlockTop,
                                              kBottomMiddleAnchor),
                          kPopVelocity, false);
        case SpriteType::Clock:
            return launch(spawnAnimatedPickup(kind, "clock/clock", kPowerupFrames, corner + kToBlockTop,
                                              kBottomMiddleAnchor),
                          kPopVelocity, true);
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

bool TileMapLayer::spawnRedCoin(const Vec2& centre) {
    Character* coin = spawnAnimatedPickup(SpriteType::RedCoin, "gold_red/gold_red", kCoinFrames, centre, kCentreAnchor);
    if (coin != nullptr) coin->setName("coin_red" + std::to_string(redCoinIndex));
    ++redCoinIndex;
    return coin != nullptr;
}

// Gems are numbered in scan order. One of the level's three already taken in
// this run of attempts is not placed again, but keeps its number.
bool TileMapLayer::spawnGem(const Vec2& bottomMiddle) {
    const int number = gemIndex++;
    if (number >= 1 && number <= kGemsNumbered && DataStub::getInstance()->gemPicked[number - 1]) return true;
    Character* gem = spawnAnimatedPickup(SpriteType::Gem, "gem/gem", kGemFrames, bottomMiddle, kBottomMiddleAnchor);
    if (gem == nullptr) return false;
    gem->setName("gem" + std::to_string(number));
    // A gem hangs where the level puts it, as a collectible should: one
    // placed in the air must not fall out of reach.
    gem->velocity = Vec2();
    gem->acceleration = Vec2();
    return true;
}
