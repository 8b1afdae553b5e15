#pragma once

#include "engine/node.h"

namespace engine {

/// The root of a tree the director runs. Content size = design resolution;
/// positioned by its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
