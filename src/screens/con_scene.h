#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

// The final screen after the last level is won.
class ConScene : public engine::Layer {
public:
    /// Autoreleased.
    static engine::Scene* createScene();
    static ConScene* create();
    bool init() override;
};
