// Loose interface pictures under "css_pics/" for the UI layouts: panels,
// buttons in three states, markers, HUD icons, the title logo and the
// last-seconds clock face.
#pragma once

#include <string>
#include <vector>

#include "style.h"

namespace pictures {

struct NamedPicture {
  std::string file;     ///< path under the resource root, e.g. "css_pics/btn_retry.png"
  std::string purpose;  ///< one line for the table in docs/content.md
  Image image;
};

/// Every picture of the interface kit.
std::vector<NamedPicture> interfaceKit();

/// The application icon drawn at size x size pixels.
Image applicationIcon(int size);

}  // namespace pictures
