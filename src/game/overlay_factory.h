#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The screens the game scene opens but does not own.

/// The pause overlay the HUD adds over the running scene (autoreleased), or
/// null for none.
engine::Node* createPauseOverlay();

/// Whether an overlay (pause, revive offer, result panel) lies over the
/// running scene: it takes every touch, so nothing under it is played.
bool overlayShown();

/// The screen that follows the last level (autoreleased).
engine::Scene* createFinalScene();
