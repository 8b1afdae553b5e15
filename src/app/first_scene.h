#pragma once

namespace engine {
class Scene;
}

/// The scene the application runs first, without a transition; `level` is
/// the level asked for on the command line (default 1). Autoreleased.
engine::Scene* createFirstScene(int level);
