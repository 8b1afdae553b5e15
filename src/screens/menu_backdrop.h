#pragma once

#include <string>

namespace engine {
class Scene;
}

/// A scene showing the live demo level under a dark veil, for the title and
/// the level select to add their layer to. Autoreleased.
engine::Scene* createMenuBackdrop();

/// Shows a one-line message at the top of the scene for a few seconds.
void showMenuNotice(engine::Scene* scene, const std::string& text);
