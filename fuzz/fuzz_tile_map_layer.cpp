// The tile map layer over a level: the map document is encoded as a level file
// and loaded the way the game loads a level, so the TMX reader, the tile-kind
// table, the load-time scan (block companions, markers turned into objects)
// and the collision queries all meet the input.

#include <cstdint>
#include <string>

#include "app/data_stub.h"
#include "engine/ref.h"
#include "engine/resources/file_access.h"
#include "engine/resources/tile_map.h"
#include "fuzz_support.h"
#include "game/level_playback.h"
#include "level/level_codec.h"
#include "level/tile_map_layer.h"

namespace {

constexpr int kFuzzLevel = 901;  // no shipped level has this number
constexpr float kTile = 52.f;    // points

void askAround(TileMapLayer& layer) {
    const engine::Size cells = layer.tileMap->mapSize();
    for (int row = -1; row <= static_cast<int>(cells.height); ++row) {
        for (int column = -1; column <= static_cast<int>(cells.width); ++column) {
            const engine::Vec2 centre((static_cast<float>(column) + 0.5f) * kTile,
                                      (static_cast<float>(row) + 0.5f) * kTile);
            layer.haveSolid(centre, true);
            layer.powerupTagForPosition(centre);
            layer.getSurroundingTilesForRect(engine::Rect(centre.x - 20.f, centre.y - 30.f, 40.f, 60.f), false);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useShippedContent();
    engine::FileAccess::instance().prependSearchPath(fuzz::scratchFolder());
    DataStub::getInstance();  // sheets, armatures and the tile table, once
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text, error;
    if (!quarn::level::encodeLevelText(fuzz::asText(data, size), text, error)) return 0;
    fuzz::writeScratchFile("levels/" + std::to_string(kFuzzLevel) + ".pvr.ccz",
                           reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    {
        engine::RefPtr<TileMapLayer> layer(TileMapLayer::create(kFuzzLevel));
        if (layer) {
            DataStub::getInstance()->tileMapLayer = layer.get();
            askAround(*layer);
        }
        LevelPlayback::forgetRunState();
    }
    engine::ReleasePool::drain();
    return 0;
}
