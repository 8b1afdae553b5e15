#pragma once

// The backend's visual check: a scene of a few sprites (plain, mirrored,
// half transparent, rotated and tinted), a label with an outline, a clipped
// and an inverted-clipped rectangle, laid out on the 1136 x 640 design so
// that with a window of the same size one point is one pixel (pixel row =
// 640 - y). The pixel test and the window check share it.

#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"

namespace engine {

class Scene;
class Sprite;
class TextLabel;

namespace visual {

constexpr float kWidth = 1136.f, kHeight = 640.f;  // design points = pixels
const Color4 kBackground{20, 20, 60, 255};

// A 40 x 20 picture, left half red, right half blue, unmirrored and mirrored.
constexpr Vec2 kPlainAt{100, 560};
constexpr Vec2 kMirroredAt{200, 560};
// A 40 x 40 white picture at opacity 128.
constexpr Vec2 kHalfOpaqueAt{300, 560};
// A 120 x 40 white picture turned 45 degrees clockwise, tinted orange.
constexpr Vec2 kRotatedAt{300, 420};
constexpr float kRotatedLength = 120.f, kRotatedThickness = 40.f, kRotatedDegrees = 45.f;
const Color3 kRotatedTint{255, 128, 0};
// Green layer (550, 350)-(850, 650) through the clip rectangle (600, 400)-(700, 500).
const Rect kClip{600, 400, 100, 100};
const Rect kClippedLayer{550, 350, 300, 300};
const Color4 kClippedColor{0, 200, 0, 255};
// Yellow layer (760, 150)-(1060, 350) around the hole (850, 200)-(950, 300).
const Rect kHole{850, 200, 100, 100};
const Rect kHoledLayer{760, 150, 300, 200};
const Color4 kHoledColor{230, 220, 0, 255};
// White text with a magenta outline, centred here.
constexpr Vec2 kLabelAt{300, 150};
constexpr float kLabelSize = 48.f;
constexpr int kLabelOutline = 4;
const Color4 kLabelOutlineColor{255, 0, 255, 255};
const char* const kLabelText = "QUARN";

/// What reached the scene's listeners (window check).
struct InputLog {
    std::vector<KeyCode> pressed;
    std::vector<Vec2> touchesBegan;  // design points
    std::vector<Vec2> touchesEnded;
};

struct Parts {
    Scene* scene = nullptr;
    TextLabel* label = nullptr;
    TextLabel* status = nullptr;  // shows the last input
    Sprite* marker = nullptr;     // moves to the last touch
};

/// The game's design-resolution rule: the middle 960 points of width always
/// show, windows narrower than 3:2 get more height (window in pixels).
Size designFor(const Size& window);

/// The shipped font the label uses.
std::string fontPath();
/// Builds the scene (autoreleased). With log, touches and keys are recorded
/// and shown on screen.
Parts build(InputLog* log = nullptr);

}  // namespace visual
}  // namespace engine
