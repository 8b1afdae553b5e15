#pragma once

namespace engine {
class Scene;
}

/// The first scene's level when the game starts at the title.
inline constexpr int kStartAtTitle = -1;

/// The scene the application runs first, without a transition: the title for
/// kStartAtTitle, otherwise the pre-level screen of `level` (the command
/// line's --level). Autoreleased.
engine::Scene* createFirstScene(int level);
