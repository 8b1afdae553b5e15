/*
 * Turns pictures into files and remembers whether anything went wrong. A sheet is packed first,
 * its picture goes through the archive writer, and the property list naming that picture follows.
 * Every failure passes through one function that prints it and sets a flag, so callers may ignore
 * single results and ask once at the end.
 */
#include "output.h"

#include <cstdint>
#include <filesystem>
#include <iostream>

#include "canvas/png_io.h"
#include "engine/resources/rgba_image.h"
#include "engine/resources/texture_archive.h"

namespace pictures {
namespace {

// The archive's counter start. Generated files are committed and must come out
// the same on every run, so it is a hash of the file's name and pixels rather
// than a random number; different pictures still get different key streams.
std::uint64_t contentNonce(const std::string& name, const std::vector<std::uint8_t>& pixels) {
  // Each byte is mixed in by xor and then multiplication, with unsigned overflow wrapping as part
  // of the hash. Changing the order, or hashing the name after the pixels, would change every
  // archive.
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto add = [&h](std::uint8_t byte) {
    h ^= byte;
    h *= 0x100000001b3ull;
  };
  for (char c : name) {
    add(static_cast<std::uint8_t>(c));
  }
  for (std::uint8_t b : pixels) {
    add(b);
  }
  return h;
}

// Turns "res/pics.plist" into "res/pics" and returns a name with another ending unchanged. The
// length test comes first because the subtraction would wrap around for a shorter name.
std::string withoutExtension(const std::string& relative, const std::string& extension) {
  if (relative.size() >= extension.size() &&
      relative.compare(relative.size() - extension.size(), extension.size(), extension) == 0) {
    return relative.substr(0, relative.size() - extension.size());
  }
  return relative;
}

}  // namespace

Output::Output(std::string root) : root_(std::move(root)) {}

std::string Output::path(const std::string& relative) const { return root_ + "/" + relative; }

// Returns false so that callers can report and leave in one statement. The flag is never cleared
// again.
bool Output::fail(const std::string& message) {
  std::cerr << "quarn-gen-pictures: " << message << '\n';
  failed_ = true;
  return false;
}

bool Output::pngAt(const std::string& file, const Image& img) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (!parent.empty()) {
    // The error code form does not throw on a file system error; if the folder is missing, the
    // write below fails and reports it.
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
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  engine::RgbaImage picture;
  picture.width = img.width();
  picture.height = img.height();
  picture.pixels = img.bytes();
  std::vector<std::uint8_t> bytes;
  std::string error;
  // The nonce uses the relative name rather than the target path, so the bytes do not depend on
  // where the resource root lies.
  if (!engine::writeTextureArchive(picture, engine::buildTextureKey(), contentNonce(relative, picture.pixels), bytes,
                                   error)) {
    return fail(target + ": " + error);
  }
  if (!canvas::writeBinaryFile(target, std::string(bytes.begin(), bytes.end()))) {
    return fail(target + ": cannot write the file");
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
  // The property list names the picture without its folder: "res/pics.plist" refers to
  // "pics.pvr.ccz", which lies beside it.
  const std::string pictureName = std::filesystem::path(base).filename().string() + ".pvr.ccz";
  // The picture goes first, so a failure here leaves no new property list pointing to a picture
  // that was not written.
  if (!archive(base + ".pvr.ccz", packed.picture)) {
    return false;
  }
  if (!canvas::writeTextFile(path(relative), canvas::sheetPlistText(packed, pictureName))) {
    return fail(path(relative) + ": cannot write the file");
  }
  return true;
}

}  // namespace pictures
