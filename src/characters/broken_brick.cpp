/*
 * Creates a block fragment in two steps, deleting it at once if its sprite cannot be set up.
 */
#include "characters/broken_brick.h"

#include <new>

#include "engine/texture.h"

BrokenBrick* BrokenBrick::create(engine::Texture* texture, const engine::Rect& rect) {
    auto* piece = new (std::nothrow) BrokenBrick();
    if (!piece || !piece->initWithTexture(texture, rect)) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}
