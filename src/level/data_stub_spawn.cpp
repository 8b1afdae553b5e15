// Spawn requests: queued now, created by the frame loop at the start of the
// next frame.
#include "app/data_stub.h"
#include "characters/broken_brick.h"
#include "characters/character.h"
#include "level/sp_info.h"

void DataStub::addSp(SpriteType kind, const engine::Vec2& position, const engine::Vec2& velocity) {
    pendingSpawns.pushBack(SpInfo::create(kind, position, velocity));
}

void DataStub::clearLevelObjects() {
    characters.clear();
    charactersToRemove.clear();
    blocksByTile.clear();
    pendingSpawns.clear();
    brokenBricks.clear();
    brokenBricksToRemove.clear();
}
