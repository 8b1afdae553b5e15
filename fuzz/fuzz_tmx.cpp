// TMX maps: the document reader, then the tile map built from it with the
// shipped tileset picture (the folder a level's map is read against), and a
// walk over every tile of every layer.

#include <cstdint>
#include <string>

#include "engine/ref.h"
#include "engine/resources/tile_map.h"
#include "engine/resources/tmx_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::asText(data, size);
    engine::TmxMap parsed;
    std::string error;
    if (!engine::parseTmx(text, "fuzz.tmx", parsed, error)) return fuzz::expectNamed(error, "fuzz.tmx");

    engine::RefPtr<engine::TileMap> map(engine::TileMap::createFromText(text, "tileset", "fuzz.tmx"));
    if (map) {
        for (const engine::TmxLayer& layerData : parsed.layers) {
            engine::TileLayer* layer = map->layer(layerData.name);
            if (layer == nullptr) continue;
            const engine::Size cells = layer->layerSize();
            for (int row = -1; row <= static_cast<int>(cells.height); ++row) {
                for (int column = -1; column <= static_cast<int>(cells.width); ++column) {
                    const engine::Vec2 coord(static_cast<float>(column), static_cast<float>(row));
                    layer->tileGidAt(coord);
                    layer->tilePositionAt(coord);
                    // Sprites along the edges only: one per tile would make a level-sized map slow.
                    const bool edge = row <= 0 || column <= 0 || row + 1 >= static_cast<int>(cells.height) ||
                                      column + 1 >= static_cast<int>(cells.width);
                    if (edge) layer->tileSpriteAt(coord);
                }
            }
        }
    }
    map.reset();
    engine::ReleasePool::drain();
    return 0;
}
