// One frame of a full screen of 52 x 52 tiles plus 200 sprites, drawn by the
// SDL software renderer into an offscreen picture (no window, no GPU): the
// slowest way the game can draw.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/offscreen.h"
#include "engine/resources/tile_map.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {
namespace {

constexpr int kTile = 52;             // points = pixels at this window size
constexpr int kTilesetColumns = 8;    // an 8 x 8 tileset picture
constexpr int kMapColumns = 40, kMapRows = 14;  // wider than the screen: culling has work to do
constexpr int kSprites = 200;
constexpr int kSpriteSize = 48;

// A picture of cells, each a different opaque colour with a lighter border.
Texture* cellPicture(int cell, int columns, uint8_t alpha) {
    const int size = cell * columns;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int index = (y / cell) * columns + x / cell;
            const bool border = x % cell < 2 || y % cell < 2;
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(border ? 240 : 40 + index * 3);
            p[1] = static_cast<uint8_t>(border ? 240 : 200 - index * 2);
            p[2] = static_cast<uint8_t>(border ? 240 : 90 + index);
            p[3] = alpha;
        }
    }
    return Texture::create(size, size, std::move(rgba), "bench cells");
}

// state.range(0): draw the tile layer (0/1); range(1): sprites, of which
// every second is mirrored, every tenth turned and every seventh scaled.
void SoftwareFrameOfTilesAndSprites(benchmark::State& state) {
    const bool withTiles = state.range(0) != 0;
    const int sprites = static_cast<int>(state.range(1));
    OffscreenCanvas canvas;
    HeadlessDriver driver(Size(1136, 640));
    SceneDirector& director = *SceneDirector::instance();
    director.setDesignResolution(Size(1136, 640), ResolutionPolicy::NoBorder);
    Scene* scene = Scene::create();

    auto tilesets = std::make_shared<std::vector<TileMapTileset>>(1);
    TileMapTileset& tileset = (*tilesets)[0];
    tileset.texture = cellPicture(kTile, kTilesetColumns, 255);
    tileset.firstGid = 1;
    tileset.tileCount = kTilesetColumns * kTilesetColumns;
    tileset.columns = kTilesetColumns;
    tileset.tileWidth = tileset.tileHeight = kTile;
    std::vector<uint32_t> gids(static_cast<std::size_t>(kMapColumns * kMapRows));
    for (std::size_t i = 0; i < gids.size(); ++i) gids[i] = static_cast<uint32_t>(1 + i % tileset.tileCount);
    TileLayer* layer = TileLayer::create("ground", kMapColumns, kMapRows, Size(kTile, kTile), std::move(gids),
                                         std::const_pointer_cast<const std::vector<TileMapTileset>>(tilesets));
    if (withTiles) scene->addChild(layer);

    // Sprites of one sheet, partly transparent, some mirrored, turned or scaled.
    Texture* sheet = cellPicture(kSpriteSize, 4, 220);
    for (int i = 0; i < sprites; ++i) {
        const float cx = static_cast<float>((i % 4) * kSpriteSize), cy = static_cast<float>(((i / 4) % 4) * kSpriteSize);
        Sprite* s = Sprite::createWithTexture(sheet, Rect(cx, cy, kSpriteSize, kSpriteSize));
        s->setPosition(static_cast<float>(30 + (i * 97) % 1080), static_cast<float>(30 + (i * 61) % 580));
        if (i % 2 == 1) s->setScaleX(-1.f);
        if (i % 10 == 0) s->setRotation(static_cast<float>(i));
        if (i % 7 == 0) s->setScale(1.3f);
        scene->addChild(s);
    }
    director.runScene(scene);
    driver.run(1);

    std::string error;
    for (auto _ : state) {
        if (!canvas.draw(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["tiles"] = static_cast<double>(layer->lastDrawnTileCount());
    state.counters["calls"] = static_cast<double>(canvas.geometryCalls());
}
BENCHMARK(SoftwareFrameOfTilesAndSprites)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"tiles", "sprites"})
    ->Args({1, kSprites})   // the target: under 4 ms
    ->Args({1, 0})
    ->Args({0, kSprites});

}  // namespace
}  // namespace engine
