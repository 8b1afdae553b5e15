// The frame loop: once per engine frame the whole level advances. Requests
// from the previous frame are created, the camera moves, finished objects are
// retired, the player and then every character steps, and their meetings are
// resolved by node tag. Nothing is added to or removed from a list while it
// is walked: spawns wait for the next frame, removals are flagged and done at
// the start of the next one.
#include <cmath>
#include <cstddef>
#include <utility>

#include "app/data_stub.h"
#include "app/game_constants.h"
#include "app/player_settings.h"
#include "app/visible_rect.h"
#include "characters/broken_brick.h"
#include "characters/bullet.h"
#include "characters/character.h"
#include "characters/platforms/lift.h"
#include "characters/player.h"
#include "engine/actions.h"
#include "engine/resources/armature.h"
#include "game/game_scene.h"
#include "game/hud_layer.h"
#include "level/sp_info.h"
#include "level/tile_map_layer.h"
#include "screens/stage_type.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Below this height the hero has fallen out of the level, points.
constexpr float kFallDeathY = -5.f;
// A debris piece this far below the screen's bottom is dropped, points.
constexpr float kDebrisDropDepth = -100.f;
// Characters outside the visible area grown by these margins are hidden,
// points.
constexpr float kCullLeft = 150.f;
constexpr float kCullBelow = 250.f;
constexpr float kCullRight = 150.f;
constexpr float kCullAbove = 100.f;
// Characters further left of the screen than this stop; those closer to its
// right edge than this start, points.
constexpr float kDeactivateLeft = 600.f;
constexpr float kActivateRight = 150.f;
// A player bullet this far beyond either side of the design width is gone,
// points.
constexpr float kBulletEscape = 100.f;
// Feet within this distance of a platform's top stand on it, points.
constexpr float kStandTolerance = 1.f;
// Bullets slower than this are already knocked out when the gate is reached.
constexpr float kFlyingBulletSpeed = 1.f;
constexpr float kGateFadeSeconds = 1.5f;
constexpr float kFinishDelaySeconds = 1.5f;
const char* const kGateSound = "Reach Gate";
// After a stomp, points per frame upward.
constexpr float kBounceSpeed = player_tuning::kBounceSpeed;
// A harmful tile hurts only when the overlap is more than this share of it.
constexpr float kHazardShare = 1.f / 3.f;

constexpr int kCoinValue = 1;
constexpr int kRedCoinValue = 10;
constexpr int kHeartValue = 1;
// Four coins in a line from an arrow sign, one tile apart; offsets from the
// sign's position, points.
constexpr float kTile = 52.f;
constexpr float kHalfTile = kTile / 2.f;
constexpr int kArrowCoins = 4;

constexpr int tagOf(SpriteType type) { return static_cast<int>(type); }

bool standsOn(Character* rider, Character* lift) {
    if (!rider->canOnLift()) return false;
    const Rect riderBox = rider->boundingBox();
    const Rect liftBox = lift->boundingBox();
    return riderBox.intersects(liftBox) && std::fabs(riderBox.minY() - liftBox.maxY()) < kStandTolerance;
}

// Whether a character's feet went down through a platform's top during its
// step, from `startFeet` (points): a fall faster than the platform is thick
// must still land on it.
bool fellOnto(const Vec2& startFeet, Character* rider, const Rect& platform) {
    const float top = platform.maxY();
    const float y = rider->position().y;
    const Rect box = rider->boundingBox();
    return y < startFeet.y && startFeet.y >= top - kStandTolerance && y < top && box.maxX() > platform.minX() &&
           box.minX() < platform.maxX();
}

float travelSpeedOf(Character* lift) {
    if (lift->tag() != tagOf(SpriteType::SideLift)) return 0.f;
    auto* patrol = dynamic_cast<Lift*>(lift);
    return patrol != nullptr ? patrol->travelSpeed : 0.f;
}

// The rectangle of the bullet's size around its position (it is anchored at
// its middle).
Rect bulletBox(Character* bullet) {
    const engine::Size size = bullet->contentSize();
    const Vec2& p = bullet->position();
    return Rect(p.x - size.width / 2.f, p.y - size.height / 2.f, size.width, size.height);
}

// Whether a bullet passes through characters of this tag.
bool bulletPassesThrough(int tag) {
    return tag == tagOf(SpriteType::Ghost) || tag == tagOf(SpriteType::UnlimitedBulletPowerup) ||
           tag == tagOf(SpriteType::Gem) || TileMapLayer::ifPowerupTag(tag);
}

}  // namespace

// What the frame loop notes before anything moves.
struct GameScene::FrameStart {
    Vec2 layer;      // this layer's position
    Vec2 player;     // the player's position
    Rect playerBox;  // the player's bounding box
    Rect cull;       // characters outside it are hidden (screen points)
    float activeLeft = 0.f;   // screen x left of which characters stop
    float activeRight = 0.f;  // screen x left of which characters start
};

// One character's turn.
struct GameScene::CharacterTurn {
    Character* c = nullptr;
    int tag = 0;
    Vec2 start;  // its position before its step
    Rect body;   // its collision box before its step
};

void GameScene::update(float) {
    if (stopsBeforeFrame()) return;
    if (level != 0 && PlayerSettings::anyAssist()) {
        DataStub& data = *DataStub::getInstance();
        data.assistedAttempt = data.assistedRun = true;
    }
    // At the gate the clock no longer runs: reaching it wins over the clock
    // running out in the same frame.
    const bool atGate = player->position().x >= levelEndX;
    if (!exiting && !atGate && hud != nullptr) hud->step();

    FrameStart start;
    start.layer = position();
    start.player = player->position();
    start.playerBox = player->boundingBox();
    const Rect visible = VisibleRect::getVisibleRect();
    start.cull = Rect(visible.minX() - kCullLeft, visible.minY() - kCullBelow,
                      visible.size.width + kCullLeft + kCullRight, visible.size.height + kCullBelow + kCullAbove);
    start.activeLeft = visible.minX() - kDeactivateLeft;
    start.activeRight = visible.maxX() + kActivateRight;

    if (applyLeftWallAndFall(start)) return;
    createPendingSpawns();
    playerAtCenter();
    retireDebris();
    moveDebris(start);
    retireCharacters();
    sortLiftsAndBullets();
    if (!reachGate(start) && !exiting) {
        player->step();
        landPlayerOnLifts(start);
        stepCharacters(start);
        bouncePlayer();
    }
    lifts_.clear();
    bullets_.clear();
}

bool GameScene::stopsBeforeFrame() const {
    if (!entered || player == nullptr) return true;
    if (DataStub::getInstance()->paused) return true;
    // The whole level stands still while the hero dies.
    return player->isDying;
}

// Returns true when the hero fell out of the level: nothing else happens in
// that frame.
bool GameScene::applyLeftWallAndFall(const FrameStart& start) {
    if (start.player.x < 0.f && player->velocity.x < 0.f) player->setPositionX(0.f);
    if (start.player.y < kFallDeathY) {
        // The assist's invincible hero is put back where he last stood.
        if (PlayerSettings::invincible()) {
            player->setPosition(player->revivePosition);
            player->velocity = Vec2();
            DataStub::getInstance()->jumpHeld = false;
            return true;
        }
        player->letDying(StageType::Failed);
        return true;
    }
    return false;
}

void GameScene::createPendingSpawns() {
    DataStub& data = *DataStub::getInstance();
    if (data.pendingSpawns.empty() || data.tileMapLayer == nullptr) return;
    // Taken over first: whatever a creation asks for waits for the next frame.
    engine::RetainVector<SpInfo> requests = std::move(data.pendingSpawns);
    for (SpInfo* request : requests) {
        data.tileMapLayer->createSpAtPos(static_cast<SpriteType>(request->spriteType), request->position,
                                         request->velocity, Vec2());
    }
}

void GameScene::retireDebris() {
    DataStub& data = *DataStub::getInstance();
    for (BrokenBrick* piece : data.brokenBricks) {
        if (!piece->fallenOut) continue;
        piece->setVisible(false);
        data.brokenBricksToRemove.pushBack(piece);
    }
    if (data.brokenBricksToRemove.empty()) return;
    for (BrokenBrick* piece : data.brokenBricksToRemove) data.brokenBricks.eraseObject(piece);
    data.brokenBricksToRemove.clear();
}

// A piece flagged here is hidden and dropped by the next frame's retirement.
void GameScene::moveDebris(const FrameStart& start) {
    for (BrokenBrick* piece : DataStub::getInstance()->brokenBricks) {
        if (piece->position().y + start.layer.y < kDebrisDropDepth) {
            piece->fallenOut = true;
            continue;
        }
        piece->accelerate();
        piece->setPosition(piece->position() + piece->velocity);
    }
}

// A character flagged in the previous frame leaves the list now; it stays a
// hidden child of the map layer until the layer goes.
void GameScene::retireCharacters() {
    DataStub& data = *DataStub::getInstance();
    for (Character* c : data.characters) {
        if (!c->toRemove) continue;
        c->setVisible(false);
        data.charactersToRemove.pushBack(c);
    }
    if (data.charactersToRemove.empty()) return;
    engine::RetainVector<Character> kept;
    kept.reserve(data.characters.size());
    for (Character* c : data.characters) {
        if (!c->toRemove) kept.pushBack(c);
    }
    data.characters = std::move(kept);
    data.charactersToRemove.clear();
}

void GameScene::sortLiftsAndBullets() {
    for (Character* c : DataStub::getInstance()->characters) {
        if (c->isLift()) {
            lifts_.pushBack(c);
        } else if (c->tag() == tagOf(SpriteType::Bullet)) {
            bullets_.pushBack(c);
        }
    }
}

// Returns true at or past the gate. The hero stops moving there (exiting), so
// this repeats every frame; finish() acts once.
bool GameScene::reachGate(const FrameStart& start) {
    if (start.player.x < levelEndX) return false;
    if (player->heroSkeleton != nullptr) {
        player->heroSkeleton->stop();
        player->heroSkeleton->runAction(engine::FadeAction::out(kGateFadeSeconds));
    }
    for (Character* bullet : bullets_) {
        if (std::fabs(bullet->velocity.x) > kFlyingBulletSpeed) bullet->toRemove = true;
    }
    finish(kFinishDelaySeconds, kGateSound);
    return true;
}

void GameScene::landPlayerOnLifts(const FrameStart& start) {
    bool onLift = false;
    for (Character* lift : lifts_) {
        // Standing on a tile has priority over the platform.
        const Rect liftBox = lift->boundingBox();
        if (!player->onGroundFlag && fellOnto(start.player, player, liftBox)) player->landOn(liftBox);
    }
    for (Character* lift : lifts_) {
        if (standsOn(player, lift)) {
            onLift = true;
            break;
        }
    }
    player->onLiftFlag = onLift;
}

void GameScene::stepCharacters(const FrameStart& start) {
    DataStub& data = *DataStub::getInstance();
    // By index: the list does not change during the walk, but a reference
    // into it must not outlive a push.
    for (std::size_t i = 0; i < data.characters.size(); ++i) takeTurn(data.characters[i], start);
}

void GameScene::takeTurn(Character* c, const FrameStart& start) {
    CharacterTurn turn;
    turn.c = c;
    turn.tag = c->tag();
    turn.start = c->position();
    const Vec2 screen = start.layer + turn.start;

    // The respawning bullet pick-up keeps its own visibility.
    if (turn.tag != tagOf(SpriteType::UnlimitedBulletPowerup)) c->setVisible(start.cull.containsPoint(screen));
    if (screen.x < start.activeLeft) {
        c->inactive();
    } else if (screen.x < start.activeRight) {
        c->active();
    }
    if (!c->isActive) return;
    if (c->isHit) {
        c->hit_step();
        return;
    }
    if (c->isDying) return;

    turn.body = c->boundingBox();
    if (turn.tag == tagOf(SpriteType::Bullet) &&
        (screen.x < -kBulletEscape || screen.x > designSize.width + kBulletEscape)) {
        c->toRemove = true;
        return;
    }
    if (c->armature != nullptr) {
        const Rect a = c->armature->boundingBox();
        const float width = turn.body.size.width;
        turn.body = Rect(turn.start.x + a.minX() - width / 2.f, turn.start.y + a.minY(), a.size.width, a.size.height);
    }
    const bool moving = TileMapLayer::ifSpTag(turn.tag);
    if (moving) c->step();

    c->playerPosition = start.player;
    c->playerVelocity = player->velocity;
    c->playerRect = start.playerBox;
    c->bodyRect = turn.body;

    float carry = 0.f;
    if (moving) {
        if (turn.tag != tagOf(SpriteType::Bullet)) strikeWithBullets(turn);
        carry = landOnLifts(turn);
    }
    c->carryOffset = Vec2(carry, 0.f);
    carryPlayer();
    meetPlayer(turn, start);
}

void GameScene::strikeWithBullets(CharacterTurn& turn) {
    Character* c = turn.c;
    for (Character* bullet : bullets_) {
        if (bullet == c) continue;
        auto* shot = dynamic_cast<Bullet*>(bullet);
        if (shot != nullptr && shot->hitOnce) continue;
        const Rect box = bulletBox(bullet);
        if (!box.intersects(turn.body)) continue;
        if (c->armature != nullptr && !ifCollideWithBones(c, box)) continue;
        if (bulletPassesThrough(turn.tag) || c->isDying) continue;
        const Vec2 v = bullet->velocity;
        c->hit(v);
        bullet->hit(-v);
    }
}

// Returns the carry the character gets from the platform it stands on.
float GameScene::landOnLifts(CharacterTurn& turn) {
    Character* c = turn.c;
    if (c->isLift()) return 0.f;
    for (Character* lift : lifts_) {
        const Rect liftBox = lift->boundingBox();
        if (c->canOnLift() && !c->onGroundFlag && fellOnto(turn.start, c, liftBox)) {
            c->landOn(liftBox);
            continue;
        }
        if (!liftBox.intersects(turn.body)) continue;
        if (c->armature != nullptr && !ifCollideWithBones(c, liftBox)) continue;
        if (c->canOnLift() && lift->stepOnTop(c)) c->landOn(liftBox);
    }
    for (Character* lift : lifts_) {
        if (!standsOn(c, lift)) continue;
        c->onLiftFlag = true;
        return travelSpeedOf(lift);
    }
    c->onLiftFlag = false;
    return 0.f;
}

// Recomputed after every character, since platforms move during the walk;
// the last value is what the player's next step uses.
void GameScene::carryPlayer() {
    float speed = 0.f;
    for (Character* lift : lifts_) {
        if (lift->tag() == tagOf(SpriteType::SideLift) && standsOn(player, lift)) {
            speed = travelSpeedOf(lift);
            break;
        }
    }
    player->carryOffset = Vec2(speed, 0.f);
}

void GameScene::meetPlayer(CharacterTurn& turn, const FrameStart& start) {
    Character* c = turn.c;
    if (!start.playerBox.intersects(turn.body)) return;
    if (c->armature != nullptr && !ifCollideWithBones(c, start.playerBox)) return;
    switch (static_cast<SpriteType>(turn.tag)) {
        case SpriteType::ArrowRight:
        case SpriteType::ArrowUpRight:
        case SpriteType::ArrowDownRight:
        case SpriteType::BulletPickup:
        case SpriteType::Coin:
        case SpriteType::RedCoin:
        case SpriteType::Heart:
        case SpriteType::LifeHeart:
        case SpriteType::Gem:
        case SpriteType::Star:
        case SpriteType::Clock:
            collect(turn);
            return;
        case SpriteType::HarmfulTile: {
            const Rect overlap = DataStub::getInstance()->getOverlapRect(start.playerBox, turn.body);
            if (overlap.size.width > turn.body.size.width * kHazardShare ||
                overlap.size.height > turn.body.size.height * kHazardShare) {
                player->hurt();
            }
            return;
        }
        default:
            if (TileMapLayer::ifSpTag(turn.tag)) c->beforeMeet();
            return;
    }
}

void GameScene::collect(CharacterTurn& turn) {
    DataStub& data = *DataStub::getInstance();
    Character* c = turn.c;
    const float x = turn.start.x;
    const float y = turn.start.y;
    c->toRemove = true;
    switch (static_cast<SpriteType>(turn.tag)) {
        case SpriteType::ArrowRight:
            for (int k = 0; k < kArrowCoins; ++k)
                data.addSp(SpriteType::Coin, Vec2(x + kHalfTile + kTile * k, y - kHalfTile), Vec2());
            break;
        case SpriteType::ArrowUpRight:
            for (int k = 0; k < kArrowCoins; ++k)
                data.addSp(SpriteType::Coin, Vec2(x + kHalfTile + kTile * k, y + kHalfTile + kTile * k), Vec2());
            break;
        case SpriteType::ArrowDownRight:
            for (int k = 0; k < kArrowCoins; ++k) {
                data.addSp(SpriteType::Coin, Vec2(x + kHalfTile + kTile * k, y - kHalfTile - kTile * (k + 1)), Vec2());
            }
            break;
        case SpriteType::BulletPickup:
            data.pickUpBullet();
            break;
        case SpriteType::Coin:
        case SpriteType::RedCoin:
            data.addCoinNum(turn.tag == tagOf(SpriteType::Coin) ? kCoinValue : kRedCoinValue);
            data.playSound("Coin");
            exchangeCoins();
            break;
        case SpriteType::Heart:
            data.addBloodNum(kHeartValue);
            data.playSound("Gain Powerup");
            break;
        case SpriteType::LifeHeart:
            data.gainLife();
            break;
        case SpriteType::Gem:
            if (hud != nullptr) hud->showGem(c->name());
            data.playSound("Gain Powerup");
            break;
        case SpriteType::Star:
            player->invincible();
            data.playSound("Gain Powerup");
            break;
        case SpriteType::Clock:
            if (hud != nullptr) hud->addClock();
            data.playSound("Gain Powerup");
            break;
        default:
            break;
    }
}

// A full purse of coins becomes full hit points.
void GameScene::exchangeCoins() {
    DataStub& data = *DataStub::getInstance();
    if (data.coinNum < DataStub::coinNumMax) return;
    data.setCoinNum(data.coinNum - DataStub::coinNumMax);
    data.gainLife();
}

void GameScene::bouncePlayer() {
    if (!player->bounceRequested) return;
    player->velocity.y = kBounceSpeed;
    player->airJumpAllowed = true;
    player->bounceRequested = false;
}

bool GameScene::ifCollideWithBones(Character* c, const Rect& r) {
    if (c == nullptr || c->armature == nullptr) return false;
    static const char* const kBoneNames[] = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"};
    // The sewer's armature sits inside it; every other armature at its origin.
    const Vec2 base = c->tag() == tagOf(SpriteType::Sewer) ? c->armature->position() : Vec2();
    const Vec2& p = c->position();
    const bool mirrored = c->velocity.x > 0.f;
    for (const char* name : kBoneNames) {
        engine::ArmatureBone* bone = c->armature->bone(name);
        if (bone == nullptr || bone->displayNode() == nullptr) continue;
        const Rect d = bone->displayBoundingBox();
        const float x = mirrored ? p.x + base.x - d.minX() - d.size.width : p.x + base.x + d.minX();
        const Rect box(x, p.y + base.y + d.minY(), d.size.width, d.size.height);
        if (box.intersects(r)) return true;
    }
    return false;
}
