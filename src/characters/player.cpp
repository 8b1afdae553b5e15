/*
 * Runs the hero: movement from the buttons, choice of animation, block hitting, firing, damage,
 * the star, death and revival. step() sets the horizontal acceleration and then hands over to
 * Character::step(), while the meet methods answer tile contacts. A block hit from below goes from
 * meetTop() to meetTile(), and on to bumpBlock() or breakBlock(). Buttons, counters, the block
 * registry and sounds are shared through DataStub. isProtected and isInvincible gate hurt(),
 * isDying gates letDying(), and the timed states end in callbacks run as actions on the player.
 */
#include "characters/player.h"

#include <cassert>
#include <cmath>

#include "app/data_stub.h"
#include "app/player_settings.h"
#include "app/game_constants.h"
#include "characters/broken_brick.h"
#include "engine/actions.h"
#include "engine/resources/armature.h"
#include "engine/sprite.h"
#include "level/tile_map_layer.h"

using namespace player_tuning;

namespace {

const engine::Size kPlayerSize(45.f, 90.f);
const engine::Vec2 kFeetAnchor(0.5f, 0.f);
const engine::Vec2 kSkeletonOffset(26.f, 0.f);
constexpr int kSkeletonZ = 3;
constexpr int kAnimationBlendFrames = 2;  // into "jumpup" and "jumpdown"

// Bullets leave 49 points above the feet (the spawner adds 26 in x).
const engine::Vec2 kBulletOffset(-26.f, 49.f);

// Star flashing: the tint towards red, per channel.
constexpr int kInvincibleTintR = 0;
constexpr int kInvincibleTintG = -255;
constexpr int kInvincibleTintB = -255;
const engine::Color3 kUntinted{255, 255, 255};
// Tags the endless flashing so that the star's end can stop it.
constexpr int kInvincibleFlashTag = 0x73746172;

// Blocks. Power-ups are asked for at the companion's top-right corner and
// rising coins at its bottom-left corner; the spawner places them from there.
const engine::Vec2 kPowerupOffset(26.f, 26.f);
const engine::Vec2 kRisingCoinOffset(-26.f, -26.f);

// Debris: four quarters of the tile picture (pixels), speeds in points per
// frame, spin in degrees per second (positive = clockwise).
constexpr float kPieceSize = 26.f;
constexpr int kPieceZ = 6;
constexpr float kPieceSideSpeed = 5.f;
constexpr float kUpperPieceRiseSpeed = 12.f;
constexpr float kLowerPieceRiseSpeed = 8.f;
constexpr float kPieceSpinDegreesPerSecond = 720.f;

DataStub& data() { return *DataStub::getInstance(); }

}  // namespace

Player* Player::create() { return engine::makeAutoreleased<Player>(); }

bool Player::init() {
    if (!engine::Sprite::init()) return false;
    setContentSize(kPlayerSize);
    setAnchor(kFeetAnchor);
    heroSkeleton = engine::Armature::create("hero");
    // A missing skeleton is tolerated: the code that uses it checks for null, so the hero can
    // still move without one.
    if (heroSkeleton) {
        heroSkeleton->play("stand", engine::kOwnTransition, engine::AnimationLoop::Loop);
        heroSkeleton->setPosition(kSkeletonOffset);
        addChild(heroSkeleton, kSkeletonZ);
    }
    acceleration = gravity;
    // The x part is just a starting value; step() overwrites it with kRunSpeed on each call.
    speedLimit = playerSpeedLimit;
    return true;
}

// ---- Running ----

void Player::step() {
    // The counter restarts even when the hero is in the air, so the old revival place is kept and
    // the next try comes a full period later.
    if (++frameCounter >= kRevivePositionPeriodFrames) {
        frameCounter = 0;
        if (onGround()) revivePosition = position();
    }
    speedLimit.x = kRunSpeed;
    runWithButtons();
    Character::step();
}

void Player::runWithButtons() {
    const DataStub& d = data();
    // From exactly 0 the push is scaled by its own factor, so the first step of a run differs from
    // the rest.
    const float push = velocity.x == 0.f ? kRunAcceleration * kStandstillPushFactor : kRunAcceleration;
    // Right wins when both buttons are held.
    if (d.rightPressed)
        acceleration.x = velocity.x > kRunSpeed ? -kFriction : push;
    else if (d.leftPressed)
        acceleration.x = velocity.x < -kRunSpeed ? kFriction : -push;
    else if (velocity.x > 0.f)
        acceleration.x = -kFriction;
    else if (velocity.x < 0.f)
        acceleration.x = kFriction;
    else
        acceleration.x = 0.f;
}

void Player::jumpKeep() { velocity.y = kJumpSpeed; }

void Player::setDirection() {
    const DataStub& d = data();
    const std::string current = heroSkeleton ? heroSkeleton->currentAnimationName() : std::string();
    // Facing tests left first, so with both buttons held the hero faces left.
    if (d.leftPressed) {
        if (heroSkeleton) heroSkeleton->setScaleX(-1.f);
        direction = 0;
    } else if (d.rightPressed) {
        if (heroSkeleton) heroSkeleton->setScaleX(1.f);
        direction = 1;
    }

    if (velocity.y > 0.f) {
        // The flag starts the animation once per jump; without it each frame of the rise would
        // start it again. It is cleared when velocity.y is exactly 0.
        if (!jumpUpShown) {
            playHero("jumpup", false, kAnimationBlendFrames);
            jumpUpShown = true;
        }
    } else if (velocity.y < kAirJumpLostFallSpeed) {
        // A fall slower than this threshold matches none of the branches, so it keeps both the
        // current animation and the air jump.
        airJumpAllowed = false;
        if (!jumpDownShown) {
            playHero("jumpdown", false, kAnimationBlendFrames);
            jumpDownShown = true;
        }
    } else if (velocity.y == 0.f) {
        jumpUpShown = false;
        jumpDownShown = false;
        if (d.leftPressed || d.rightPressed) {
            if (current != "run" && onSolid()) playHero("run", true, engine::kOwnTransition);
        } else if (onSolid()) {
            // With no button held the hero may still be sliding, so "run" is kept until velocity.x
            // reaches 0.
            const char* wanted = velocity.x == 0.f ? "stand" : "run";
            if (current != wanted) playHero(wanted, true, engine::kOwnTransition);
        }
    }
}

void Player::playHero(const std::string& animation, bool loop, int transitionFrames) {
    if (!heroSkeleton) return;
    heroSkeleton->play(animation, transitionFrames, loop ? engine::AnimationLoop::Loop : engine::AnimationLoop::Once);
}

// ---- Tiles ----

void Player::meetTop(TileInfo* tile) {
    DataStub& d = data();
    if (TileMapLayer* layer = d.tileMapLayer) {
        const int index =
            layer->getTileIndex(static_cast<int>(tile->tileCoord.x), static_cast<int>(tile->tileCoord.y));
        if (Character* block = d.blocksByTile.find(index)) {
            // The registry may hold the last reference; keep the block alive
            // until it has reacted.
            engine::RefPtr<Character> keep(block);
            // Comes before removeFromParent(), so the block is still attached while its box and
            // position are read.
            meetTile(block);
            block->removeFromParent();
            d.blocksByTile.erase(index);  // each block reacts once
        }
    }
    Character::meetTop(tile);
}

void Player::meetBottom(TileInfo* tile) { Character::meetBottom(tile); }
void Player::touchBottom(TileInfo* tile) { Character::touchBottom(tile); }

// The hero stops flush against a wall instead of turning back.
void Player::meetLeft(TileInfo* tile) {
    velocity.x = 0.f;
    // The anchor is at the middle of the width, so adding half the box puts the hero's left edge
    // on the wall: a wall ending at x 104 and a width of 45 give 126.5.
    nextPosition.x = tile->rect.maxX() + boundingBox().size.width / 2.f;
}

void Player::meetRight(TileInfo* tile) {
    velocity.x = 0.f;
    nextPosition.x = tile->rect.minX() - boundingBox().size.width / 2.f;
}

// Looks for a power-up first and at the block's own kind second, so a coin block holding a
// power-up yields the power-up and no rising coin. Hidden blocks are shown with a bump; the others
// are broken.
void Player::meetTile(Character* block) {
    DataStub& d = data();
    TileMapLayer* layer = d.tileMapLayer;
    assert(layer && block);
    if (!layer || !block) return;
    const engine::Rect box = block->boundingBox();
    const engine::Vec2 centre = box.middle();
    const int tag = block->tag();
    const int powerup = layer->powerupTagForPosition(centre);

    if (TileMapLayer::ifPowerupTag(powerup)) {
        d.addSp(static_cast<SpriteType>(powerup), block->position() + kPowerupOffset, engine::Vec2());
        d.playSound("Powerup Appears");
        if (tag == toTag(SpriteType::HiddenBlock)) {
            layer->removeTileAtPostion(centre, SpriteType::None);
            bumpBlock(centre);
        } else {
            breakBlock(block, box, centre);
        }
        return;
    }
    if (tag == toTag(SpriteType::HiddenBlock)) {
        bumpBlock(centre);
        return;
    }
    if (tag == toTag(SpriteType::CoinBlock))
        d.addSp(SpriteType::RisingCoin, block->position() + kRisingCoinOffset, engine::Vec2());
    breakBlock(block, box, centre);
}

void Player::bumpBlock(const engine::Vec2& centre) {
    data().tileMapLayer->showHideTileAt(centre);
    data().playSound("Bump");
}

void Player::breakBlock(Character* block, const engine::Rect& blockBox, const engine::Vec2& centre) {
    DataStub& d = data();
    TileMapLayer* layer = d.tileMapLayer;
    engine::Sprite* tileSprite = layer->getTileSpAt(centre);
    if (!tileSprite) return;  // nothing to break: no debris, the tile stays
    engine::Texture* texture = tileSprite->texture();
    // The pieces need the sprite's texture and rectangle, so both are read before the tile is
    // removed at the end.
    const engine::Rect picture = tileSprite->textureRect();

    struct Piece {
        float column, row;  // quarter of the picture: 0 left / top, 1 right / bottom
        float riseSpeed;
    };
    const Piece pieces[] = {
        {1.f, 0.f, kUpperPieceRiseSpeed},
        {0.f, 0.f, kUpperPieceRiseSpeed},
        {1.f, 1.f, kLowerPieceRiseSpeed},
        {0.f, 1.f, kLowerPieceRiseSpeed},
    };
    // A quarter of the box is the distance from the edge of a half to its centre: in a block 52
    // points wide the pieces start 13 and 39 points from its left edge.
    const float quarterW = blockBox.size.width / 4.f;
    const float quarterH = blockBox.size.height / 4.f;
    for (const Piece& p : pieces) {
        // Column and row each pick an offset of 0 or 26 pixels inside the picture, so the four
        // cuts cover a 52 by 52 picture exactly.
        const engine::Rect cut(picture.origin.x + p.column * kPieceSize, picture.origin.y + p.row * kPieceSize,
                               kPieceSize, kPieceSize);
        BrokenBrick* piece = BrokenBrick::create(texture, cut);
        if (!piece) continue;
        const bool right = p.column > 0.f;
        const bool upper = p.row == 0.f;
        // Texture rows run downwards, map y upwards: the top quarter of the
        // picture is the upper half of the block.
        piece->setPosition((right ? blockBox.midX() : blockBox.minX()) + quarterW,
                           (upper ? blockBox.midY() : blockBox.minY()) + quarterH);
        piece->velocity = engine::Vec2(right ? kPieceSideSpeed : -kPieceSideSpeed, p.riseSpeed);
        const float spin = right ? kPieceSpinDegreesPerSecond : -kPieceSpinDegreesPerSecond;
        // Each rotation lasts one second, so 720 degrees makes two full turns a second, clockwise
        // on the right and anticlockwise on the left.
        piece->runAction(engine::RepeatAction::forever(engine::RotateAction::by(1.f, spin)));
        layer->addChild(piece, kPieceZ);
        d.brokenBricks.pushBack(piece);
    }
    layer->removeTileAtPostion(centre, static_cast<SpriteType>(block->tag()));
    d.jumpHeld = false;
    d.playSound("Break Block");
}

// ---- Firing ----

void Player::fire() {
    DataStub& d = data();
    d.initBulletNum();
    if (d.bulletNum < 1) return;
    d.subBulletNum();
    d.addSp(SpriteType::Bullet, position() + kBulletOffset, engine::Vec2());
    d.playSound("Fireball");
}

// ---- Damage, protection, star ----

void Player::hurt() {
    // A timed protection that ends during the star must not open a gap in it;
    // the assist's invincibility takes no hurt at all.
    if (isProtected || isInvincible || PlayerSettings::invincible()) return;
    // Set before the hit point is taken and left on when that was the last one, so a dying hero
    // takes no further hurt.
    isProtected = true;
    DataStub& d = data();
    d.initBloodNum();
    d.subBloodNum();
    if (d.bloodNum < 1) {
        letDying(StageType::Failed);
        return;
    }
    d.logEventForHurtPos();
    d.playSound("Hurt");
    runAction(engine::ActionSequence::create(
        {engine::BlinkAction::create(static_cast<float>(kProtectSeconds), kHurtBlinks),
         engine::CallbackAction::create([this] {
             isProtected = false;
             // Blinking works by hiding and showing the node, so visibility is set explicitly at
             // the end.
             setVisible(true);
         })}));
}

void Player::protect_for_time(int seconds) {
    isProtected = true;
    runAction(engine::ActionSequence::create({engine::DelayAction::create(static_cast<float>(seconds)),
                                              engine::CallbackAction::create([this] { isProtected = false; })}));
}

void Player::invincible() {
    // A second star during the first is ignored and does not extend its time.
    if (isInvincible) return;
    isInvincible = true;
    isProtected = true;
    // Red stays while green and blue drop by 255, so white goes to 255, 0, 0 and the reversed
    // action brings it back.
    engine::Action* towardsRed =
        engine::TintAction::by(kInvincibleTintSeconds, kInvincibleTintR, kInvincibleTintG, kInvincibleTintB);
    engine::Action* flashing =
        engine::RepeatAction::forever(engine::ActionSequence::create({towardsRed, towardsRed->reverse()}));
    flashing->setTag(kInvincibleFlashTag);
    // Tints the skeleton when there is one and the player node otherwise. The callback captures
    // the same node, so the flashing is stopped where it was started.
    engine::Node* target = heroSkeleton ? static_cast<engine::Node*>(heroSkeleton) : this;
    target->runAction(flashing);
    // The star's time is its own: the flashing only shows it, whatever its
    // steps round to.
    runAction(engine::ActionSequence::create({engine::DelayAction::create(kInvincibleSeconds),
                                              engine::CallbackAction::create([this, target] {
                                                  target->stopActionByTag(kInvincibleFlashTag);
                                                  // Stopping can leave the tint part of the way to
                                                  // red, so the colour is put back by hand.
                                                  target->setColor(kUntinted);
                                                  isInvincible = false;
                                                  isProtected = false;
                                              })}));
}

// ---- Death and revival ----

void Player::letDying(StageType stage) {
    // Further calls during the delay end here, which keeps a death to one sound, one logged
    // position and one result screen.
    if (isDying) return;
    isDying = true;
    velocity.x = 0.f;
    DataStub& d = data();
    d.logEventForDiePos();
    d.playSound("Player Dies");
    if (heroSkeleton) heroSkeleton->play("dead");
    runAction(engine::ActionSequence::create({engine::DelayAction::create(kDeathDelaySeconds),
                                              engine::CallbackAction::create([stage] {
                                                  DataStub& stub = data();
                                                  // Readiness is asked when the delay ends, not at the
                                                  // moment of death.
                                                  if (stub.ifRewardVideoReady())
                                                      stub.showRevive();
                                                  else
                                                      stub.showStage(stage, false);
                                              })}));
    // The next try's hit points are set now, not when the result appears.
    d.setBloodNum(d.bloodNumAfterDeath);
}

void Player::revive() {
    DataStub& d = data();
    isDying = false;
    // Raises a clock that is below the hurry time to one under it: with hurryTime at 100, 12
    // becomes 99 while 150 is kept.
    if (d.timeLeft < d.hurryTime) d.timeLeft = d.hurryTime - 1;
    playHero("stand", true, engine::kOwnTransition);
    setPosition(revivePosition);
    onGroundFlag = true;
    // Buttons held at death are forgotten, otherwise the hero could run off from the revival place
    // at once.
    d.rightPressed = false;
    d.leftPressed = false;
    d.firePressed = false;
    d.jumpHeld = false;
    d.paused = false;
    // The end of this timer also clears the isProtected that a fatal hurt() left on.
    protect_for_time(kProtectSeconds);
}
