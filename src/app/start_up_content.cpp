/*
 * Hands the sprite sheet cache its two start-up sheets and the armature library the three file
 * names of each listed armature.
 */
#include "app/start_up_content.h"

#include <string>

#include "app/game_constants.h"
#include "engine/resources/armature.h"
#include "engine/resources/sprite_sheet_cache.h"

namespace {

void registerArmature(const char* name) {
    // A name "x" gives armatures/x.pvr.ccz, armatures/x.plist and armatures/x.xml.
    const std::string base = std::string("armatures/") + name;
    engine::ArmatureLibrary::instance().declareArmature(base + ".pvr.ccz", base + ".plist", base + ".xml");
}

}  // namespace

void loadStartUpSheets(engine::SpriteSheetCache& cache) {
    cache.loadSheet("images.plist");
    cache.loadSheet("res/pics.plist");
}

void declareStartUpArmatures() {
    for (const char* name : armatureNames) registerArmature(name);
    for (const char* name : armatureNames2) registerArmature(name);
}
