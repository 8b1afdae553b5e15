#pragma once

#include "engine/node.h"

namespace engine {

/// A full-screen grouping node: content size = design resolution, positioned
/// by its bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
