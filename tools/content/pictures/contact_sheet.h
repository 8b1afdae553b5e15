// The contact sheet: every generated frame, tile and picture laid out with
// its name on one PNG, for looking over the whole set at once.
#pragma once

#include <string>
#include <vector>

#include "style.h"

namespace pictures {

struct ContactSection {
  std::string title;
  std::vector<canvas::SheetFrame> entries;
  Color background;  ///< shown behind the entries; fully transparent for a checkerboard
};

/// Lays the sections out top to bottom, each entry with its name under it.
/// Pictures wider than maxEntryWidth are shown at half or quarter size.
Image contactSheet(const std::vector<ContactSection>& sections, int width, int maxEntryWidth);

}  // namespace pictures
