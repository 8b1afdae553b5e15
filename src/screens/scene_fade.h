#pragma once

namespace engine {
class Scene;
}

// Every scene change of the game fades through black over this many seconds.
inline constexpr float kSceneFadeSeconds = 1.0f;

/// Replaces the running scene with `scene` through the black fade. A null
/// scene (it could not be built) changes nothing.
void fadeToScene(engine::Scene* scene);
