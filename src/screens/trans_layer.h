#pragma once

#include "engine/layer.h"

namespace engine {
class Node;
}  // namespace engine

// Base of every overlay put over the running game: it dims everything below
// it and claims every touch, so only the overlay's own widgets react.
class TransLayer : public engine::Layer {
public:
    /// Derived overlays call this first and fail when it fails.
    bool init() override;

    /// The opacity of the dimming veil, of 255.
    static constexpr int kVeilOpacity = 200;
    /// The height in points of an overlay's panel with its title ribbon.
    static constexpr float kPanelHeight = 520.f;

protected:
    /// Puts an overlay's layout root in the middle of the visible area,
    /// shrunk where the visible height is less than the panel's, and again
    /// whenever the window changes shape.
    void placeInMiddle(engine::Node* root);

private:
    void layOut();

    engine::Node* veil_ = nullptr;
    engine::Node* root_ = nullptr;
};
