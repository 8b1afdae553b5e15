#pragma once

#include "engine/layer.h"

// The layer the scene director draws above every scene and keeps across
// scene changes; the ad service lives here.
class NotiLayer : public engine::Layer {
public:
    static NotiLayer* create();
    bool init() override;
};
