// The player's operations reached through DataStub: the jump button, and the
// analytics hooks that note where the hero was hurt or died.
#include <cmath>
#include <string>

#include "app/data_stub.h"
#include "characters/player.h"
#include "level/tile_map_layer.h"

namespace {

// "<column>_<row>" of the hero's tile, for the analytics hooks.
std::string playerTileText(const DataStub& d) {
    if (!d.player || !d.tileMapLayer) return std::string();
    const engine::Vec2 tile = d.tileMapLayer->tileCoordForPosition(d.player->position());
    return std::to_string(static_cast<int>(tile.x)) + "_" + std::to_string(static_cast<int>(tile.y));
}

}  // namespace

void DataStub::jumpBtnPressedCommon() {
    Player* hero = player;
    if (!hero) return;
    // In the air a jump starts only with the air jump a stomp bounce grants.
    if (!hero->onSolid() && !hero->airJumpAllowed) return;
    hero->airJumpAllowed = false;
    jumpHeld = true;
    playSound("Jump Small");
    jumpKeepFrames = std::fabs(hero->velocity.x) > player_tuning::kRunningJumpSpeed
                         ? player_tuning::kJumpKeepFramesRunning
                         : player_tuning::kJumpKeepFramesStanding;
}

void DataStub::logEventForHurtPos() { logEvent("player", "hurt_pos", playerTileText(*this), currentLevelNum); }

void DataStub::logEventForDiePos() { logEvent("player", "die_pos", playerTileText(*this), currentLevelNum); }
