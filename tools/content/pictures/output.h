// Writing the generated pictures into the resource tree: loose PNG files,
// sprite sheets (property list plus packed picture) and texture archives.
#pragma once

#include <string>

#include "style.h"

namespace pictures {

class Output {
 public:
  /// root: the resource root (res/).
  explicit Output(std::string root);

  /// Writes a PNG under the root, creating folders; relative is e.g. "css_pics/clock_bg.png".
  bool png(const std::string& relative, const Image& img);
  /// Writes a PNG at an absolute or working-directory path.
  bool pngAt(const std::string& path, const Image& img);
  /// Packs a picture into a texture archive under the root ("tileset/map_1_changed.pvr.ccz").
  bool archive(const std::string& relative, const Image& img);
  /// Packs frames into the sheet at relative ("images.plist"); the picture goes
  /// beside it with the same base name.
  bool sheet(const std::string& relative, const FrameList& frames, int maxWidth = 1024);

  bool failed() const { return failed_; }

 private:
  bool fail(const std::string& message);
  std::string path(const std::string& relative) const;

  std::string root_;
  bool failed_ = false;
};

}  // namespace pictures
