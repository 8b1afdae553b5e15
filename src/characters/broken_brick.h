#pragma once

#include "characters/acceleratable.h"
#include "engine/geometry.h"
#include "engine/sprite.h"

namespace engine {
class Texture;
}

// A piece of a broken block: flies and falls without touching anything. The
// frame loop moves it and drops it once it has fallen out of view.
class BrokenBrick : public engine::Sprite, public Acceleratable {
public:
    /// A piece showing rect (texture pixels, origin top-left) of texture,
    /// autoreleased; null when the sprite cannot be initialised.
    static BrokenBrick* create(engine::Texture* texture, const engine::Rect& rect);

    bool fallenOut = false;  // set by the frame loop below the view
};
