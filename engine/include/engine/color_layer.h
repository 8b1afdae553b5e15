#pragma once

#include "engine/layer.h"

namespace engine {

/// A layer drawn as one solid rectangle of its content size, in its colour at
/// its opacity (both cascade to children like any node's).
class ColorLayer : public Layer {
public:
    /// Covers the visible area: positioned at the director's visible origin,
    /// sized to the visible size (points).
    static ColorLayer* create(const Color4& color);
    /// width x height points from (0, 0).
    static ColorLayer* create(const Color4& color, float width, float height);
    bool init() override;
    bool init(const Color4& color, float width, float height);

    void draw(Renderer& renderer, const Transform& nodeToWorld, const DrawState& state) override;
};

}  // namespace engine
