/*
 * Turns a built armature into its picture archive, sheet and definition. writeArmatureFiles checks
 * the model, packs the part pictures and encodes the sheet in memory before it touches the disk,
 * so a failure in those steps writes nothing. The nonce for the encoding comes from archiveNonce,
 * which hashes name and pixels.
 */
#include "output.h"

#include <cstdint>

#include "canvas/sheet.h"
#include "engine/resources/texture_archive.h"

namespace rig {
namespace {

// Sheets stay narrow enough for any texture size limit; parts are small.
constexpr int kSheetWidth = 512;
constexpr int kPadding = 2;

// Takes the running hash h so that calls can be chained, the result for one buffer being the start
// for the next. The multiplication wraps modulo 2^64, as unsigned arithmetic defines; size 0
// returns h unchanged.
std::uint64_t fnv1a(std::uint64_t h, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace

std::uint64_t archiveNonce(const std::string& fileName, const canvas::Image& picture) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  h = fnv1a(h, reinterpret_cast<const std::uint8_t*>(fileName.data()), fileName.size());
  return fnv1a(h, picture.bytes().data(), picture.bytes().size());
}

bool writeArmatureFiles(const Built& built, const std::string& folder, std::string& error) {
  const std::string& name = built.armature.name;
  const std::string problem = validate(built.armature);
  if (!problem.empty()) {
    error = name + ": " + problem;
    return false;
  }
  canvas::PackedSheet sheet;
  if (!canvas::packSheet(built.parts.sheetFrames(), kSheetWidth, kPadding, sheet, &error)) {
    error = name + ": " + error;
    return false;
  }
  engine::RgbaImage image;
  image.width = sheet.picture.width();
  image.height = sheet.picture.height();
  image.pixels = sheet.picture.bytes();
  std::vector<std::uint8_t> archive;
  const std::string archiveName = name + ".pvr.ccz";
  if (!engine::writeTextureArchive(image, engine::buildTextureKey(), archiveNonce("armatures/" + archiveName, sheet.picture),
                                   archive, error)) {
    error = archiveName + ": " + error;
    return false;
  }
  const std::string base = folder + "/" + name;
  // The chain stops at the first failed write, so files written before it stay on disk although
  // the function returns false.
  if (!canvas::writeBinaryFile(base + ".pvr.ccz", std::string(archive.begin(), archive.end())) ||
      !canvas::writeTextFile(base + ".plist", canvas::sheetPlistText(sheet, archiveName)) ||
      !canvas::writeTextFile(base + ".xml", definitionXml(built.armature))) {
    error = "cannot write the files of " + base;
    return false;
  }
  return true;
}

}  // namespace rig
