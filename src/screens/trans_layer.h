#pragma once

#include "engine/layer.h"

// Base of every overlay put over the running game: it dims everything below
// it and claims every touch, so only the overlay's own widgets react.
class TransLayer : public engine::Layer {
public:
    /// Derived overlays call this first and fail when it fails.
    bool init() override;

    /// The opacity of the dimming veil, of 255.
    static constexpr int kVeilOpacity = 200;
};
