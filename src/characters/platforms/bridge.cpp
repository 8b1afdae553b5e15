/*
 * Creates a platform through the shared Lift setup and replaces the patrol step with nothing, so
 * it stays put.
 */
#include "characters/platforms/bridge.h"

#include <new>

namespace {
const char* const kPicture = "empty_tile.png";
}

Bridge* Bridge::create() {
    auto* bridge = new (std::nothrow) Bridge();
    if (!bridge || !bridge->initPlatform(kPicture, SpriteType::Bridge)) {
        delete bridge;
        return nullptr;
    }
    bridge->autorelease();
    return bridge;
}

void Bridge::step() {}
