#pragma once

#include <string>

#include "engine/layer.h"

// What the player sees instead of a level whose file cannot be used: the
// message that names the file and the problem, in the middle of the screen.
class LevelProblemLayer : public engine::Layer {
public:
    /// Autoreleased; null when the layer cannot be initialised.
    static LevelProblemLayer* create(const std::string& message);
    bool init(const std::string& message);

    const std::string& message() const { return message_; }

private:
    std::string message_;
};
