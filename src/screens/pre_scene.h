#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
class TextWidget;
}  // namespace engine

// The two seconds before a level: its number on a dark screen, hit points
// refilled if they ran out, the level's pictures prepared, then the level.
class PreScene : public engine::Layer {
public:
    /// A new pre-level screen for `level`, opening it after 2.0 s; the caller
    /// runs it with the black fade. Autoreleased.
    static engine::Scene* createScene(int level);
    /// Fades to a pre-level screen of currentLevelNum that, after 2.0 s,
    /// opens a new attempt at that level.
    static void retryScene();

    static PreScene* create();
    bool init() override;

    /// Fades back to the level select; the level does not open.
    void goBack();

    /// Sets the level and shows its number.
    void setLevel(int levelNum);

    int level = 0;

    /// How long the screen stands before the level opens, seconds.
    static constexpr float kBgCacheDelaySeconds = 0.2f;
    static constexpr float kOpenLevelDelaySeconds = 1.8f;
    static constexpr float kRetryDelaySeconds = kBgCacheDelaySeconds + kOpenLevelDelaySeconds;

private:
    engine::TextWidget* levelTxt = nullptr;
};
