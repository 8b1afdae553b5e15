// Spawn requests: queued now, created by the frame loop at the start of the
// next frame.
#include "app/data_stub.h"
#include "level/sp_info.h"

void DataStub::addSp(SpriteType kind, const engine::Vec2& position, const engine::Vec2& velocity) {
    pendingSpawns.pushBack(SpInfo::create(kind, position, velocity));
}
