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

// The part both stomps share: a touch that is not a stomp hurts the player;
// a stomp ends the enemy, bounces the player, runs the stomp's own ending and
// raises the coin.
template <typename Ending>
void stompOrHurt(ArmatureCharacter& enemy, Ending ending) {
    Player* hero = player();
    if (!hero) return;
    if (!enemy.stepOnTopWithSound()) {
        hero->hurt();
        return;
    }
    // Enemies ignore the stage; the argument only matters to the player.
    enemy.letDying(StageType::Failed);
    hero->bounce();
    ending();
    enemy.riseCoin(kCoinsPerStomp);
}

}  // namespace

namespace stomp {

void killOrHurt(ArmatureCharacter& enemy) {
    stompOrHurt(enemy, [&enemy] {
        if (enemy.armature) enemy.armature->setSpeedScale(kDeathAnimationSpeedScale);
        enemy.playOnce(kDeathAnimation);
    });
}

void knockOutOrHurt(ArmatureCharacter& enemy) {
    stompOrHurt(enemy, [&enemy] { enemy.hit(enemy.playerVelocity); });
}

void hurtPlayer() {
    if (Player* hero = player()) hero->hurt();
}

}  // namespace stomp
