#include "output.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "canvas/png_io.h"

namespace pictures {
namespace {

std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

std::string withoutExtension(const std::string& relative, const std::string& extension) {
  if (relative.size() >= extension.size() &&
      relative.compare(relative.size() - extension.size(), extension.size(), extension) == 0) {
    return relative.substr(0, relative.size() - extension.size());
  }
  return relative;
}

}  // namespace

Output::Output(std::string root, std::string archiveTool)
    : root_(std::move(root)), archiveTool_(std::move(archiveTool)) {}

std::string Output::path(const std::string& relative) const { return root_ + "/" + relative; }

bool Output::fail(const std::string& message) {
  std::cerr << "quarn-gen-pictures: " << message << '\n';
  failed_ = true;
  return false;
}

bool Output::pngAt(const std::string& file, const Image& img) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (!parent.empty()) {
    std::filesystem::create_directories(parent, ec);
  }
  std::string error;
  if (!canvas::writePng(img, file, &error)) {
    return fail(error);
  }
  return true;
}

bool Output::png(const std::string& relative, const Image& img) { return pngAt(path(relative), img); }

bool Output::archive(const std::string& relative, const Image& img) {
  const std::string target = path(relative);
  if (archiveTool_.empty()) {
    return pngAt(withoutExtension(target, ".pvr.ccz") + ".png", img);
  }
  // The packer reads a PNG; the temporary file sits beside the target so that
  // parallel runs on different trees never share it.
  const std::string temporary = target + ".tmp.png";
  if (!pngAt(temporary, img)) {
    return false;
  }
  const std::string command =
      shellQuoted(archiveTool_) + " pack " + shellQuoted(temporary) + " " + shellQuoted(target);
  const int status = std::system(command.c_str());
  std::remove(temporary.c_str());
  if (status != 0) {
    return fail("packing " + target + " failed");
  }
  return true;
}

bool Output::sheet(const std::string& relative, const FrameList& frames, int maxWidth) {
  canvas::PackedSheet packed;
  std::string error;
  if (!canvas::packSheet(frames, maxWidth, 2, packed, &error)) {
    return fail(relative + ": " + error);
  }
  const std::string base = withoutExtension(relative, ".plist");
  const std::string pictureName = std::filesystem::path(base).filename().string() +
                                  (archiveTool_.empty() ? ".png" : ".pvr.ccz");
  if (!archive(base + ".pvr.ccz", packed.picture)) {
    return false;
  }
  if (!canvas::writeTextFile(path(relative), canvas::sheetPlistText(packed, pictureName))) {
    return fail(path(relative) + ": cannot write the file");
  }
  return true;
}

}  // namespace pictures
