#include "characters/enemies/stomp.h"

#include <cassert>

#include "app/data_stub.h"
#include "characters/armature_character.h"
#include "characters/player.h"
#include "engine/resources/armature.h"

namespace {

// A stomped enemy's death animation runs this many times faster than its
// armature's usual 0.4, so it is over well before the enemy is removed.
constexpr float kDeathAnimationSpeedScale = 5.f;
const char* const kDeathAnimation = "death1";
constexpr int kCoinsPerStomp = 1;

Player* player() {
    Player* p = DataStub::getInstance()->player;
    assert(p && "enemies meet the player only while a level runs");
    return p;
}

}  // namespace

namespace stomp {

void killOrHurt(ArmatureCharacter& enemy) {
    Player* hero = player();
    if (!hero) return;
    if (!enemy.stepOnTopWithSound()) {
        hero->hurt();
        return;
    }
    // Enemies ignore the stage; the argument only matters to the player.
    enemy.letDying(StageType::Failed);
    hero->bounce();
    if (enemy.armature) enemy.armature->setSpeedScale(kDeathAnimationSpeedScale);
    enemy.playOnce(kDeathAnimation);
    enemy.riseCoin(kCoinsPerStomp);
}

void knockOutOrHurt(ArmatureCharacter& enemy) {
    Player* hero = player();
    if (!hero) return;
    if (!enemy.stepOnTopWithSound()) {
        hero->hurt();
        return;
    }
    enemy.letDying(StageType::Failed);
    hero->bounce();
    enemy.hit(enemy.playerVelocity);
    enemy.riseCoin(kCoinsPerStomp);
}

void hurtPlayer() {
    if (Player* hero = player()) hero->hurt();
}

}  // namespace stomp
