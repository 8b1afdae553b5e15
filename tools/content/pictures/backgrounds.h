// The decoration pictures of each level theme: the far background "bg1.png",
// the near background "bg2.png" and the corner light "light.png". Both
// backgrounds repeat seamlessly side by side.
#pragma once

#include "style.h"

namespace pictures {

constexpr int kBackgroundWidth = 1136;
constexpr int kFarHeight = 640;
constexpr int kNearHeight = 400;
constexpr int kLightSize = 300;

Image farBackground(int themeNumber);
Image nearBackground(int themeNumber);
Image cornerLight(int themeNumber);

}  // namespace pictures
