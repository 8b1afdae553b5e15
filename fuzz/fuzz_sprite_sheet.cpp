// Property-list sprite sheets: the reader, then the sheet loaded into the
// frame cache over a shipped picture (frames checked against its size) and
// dropped again.

#include <cstdint>
#include <string>

#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/sprite_sheet_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SpriteSheetData sheet;
    std::string error;
    if (!engine::parseSpriteSheet(fuzz::asText(data, size), "fuzz.plist", sheet, error)) return 0;

    const std::string path = fuzz::writeScratchFile("fuzz.plist", data, size);
    engine::SpriteSheetCache& cache = engine::SpriteSheetCache::instance();
    if (cache.loadSheet(path, "map_decorates/1/light.pvr.ccz")) {
        for (const engine::SheetFrameData& frame : sheet.frames) cache.frame(frame.name);
    }
    cache.removeSheet(path);
    return 0;
}
