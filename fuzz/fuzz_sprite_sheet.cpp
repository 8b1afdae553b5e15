// Property-list sprite sheets: the reader, then the sheet loaded into the
// frame cache over a shipped picture (frames checked against its size),
// every frame it took drawn by the software renderer, and the sheet dropped.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/headless.h"
#include "engine/offscreen.h"
#include "engine/ref.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/sprite_sheet_data.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/sprite.h"
#include "fuzz_support.h"

namespace {

// A small window keeps drawing cheap; frames are drawn at its middle.
const engine::Size kWindowPixels(96.f, 64.f);

struct Canvas {
    engine::HeadlessDriver driver{kWindowPixels};
    engine::OffscreenCanvas canvas;
};

void drawFrames(const engine::SpriteSheetData& sheet) {
    static std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
    engine::Scene* scene = engine::Scene::create();
    for (const engine::SheetFrameData& data : sheet.frames) {
        engine::SpriteFrame* frame = engine::SpriteSheetCache::instance().frame(data.name);
        if (frame == nullptr) continue;
        engine::Sprite* sprite = engine::Sprite::createWithFrame(frame);
        sprite->setPosition(kWindowPixels.width / 2, kWindowPixels.height / 2);
        scene->addChild(sprite);
    }
    engine::SceneDirector::instance()->runScene(scene);
    engine::RgbaImage picture;
    std::string error;
    canvas->canvas.capture(picture, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SpriteSheetData sheet;
    std::string error;
    if (!engine::parseSpriteSheet(fuzz::asText(data, size), "fuzz.plist", sheet, error))
        return fuzz::expectNamed(error, "fuzz.plist");

    const std::string path = fuzz::writeScratchFile("fuzz.plist", data, size);
    engine::SpriteSheetCache& cache = engine::SpriteSheetCache::instance();
    if (cache.loadSheet(path, "map_decorates/1/light.pvr.ccz")) drawFrames(sheet);
    cache.removeSheet(path);
    engine::ReleasePool::drain();
    return 0;
}
