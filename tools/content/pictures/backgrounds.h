// The decoration pictures of each level theme: the far background "bg1.png",
// the near background "bg2.png" and the corner light "light.png". Both
// backgrounds repeat seamlessly side by side.
#pragma once

#include "style.h"

namespace pictures {

constexpr int kBackgroundWidth = 1136;
// The far background is a scene 640 high with sky above it up to the
// tallest visible area (720 points, on a 4:3 screen). It is stored at half
// size, a soft sky loses nothing by it, and the game stretches it to the
// design width.
constexpr int kFarSceneHeight = 640;
constexpr int kFarHeight = 720;
constexpr int kFarStoredShrink = 2;
constexpr int kNearHeight = 400;
constexpr int kLightSize = 300;

/// The far background as stored: (kBackgroundWidth x kFarHeight) / kFarStoredShrink.
Image farBackground(int themeNumber);
/// The far background as the game shows it, kBackgroundWidth x kFarHeight.
Image farBackgroundAsShown(int themeNumber);
Image nearBackground(int themeNumber);
Image cornerLight(int themeNumber);

}  // namespace pictures
