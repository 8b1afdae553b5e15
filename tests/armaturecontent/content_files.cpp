/*
 * Reads shipped content for the tests through the engine's own file access, with each name joined
 * to QUARN_RES_DIR; text, pictures and existence checks all go through the same whole-file read.
 */
#include "content_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/resources/file_access.h"
#include "engine/resources/texture_archive.h"

namespace content_test {

std::string readResText(const std::string& name) {
  std::string text, error;
  if (!engine::readWholeFile(std::string(QUARN_RES_DIR) + "/" + name, text, error)) {
    ADD_FAILURE() << "missing content file " << name << ": " << error;
    return {};
  }
  return text;
}

bool readResPicture(const std::string& name, engine::RgbaImage& out, std::string& error) {
  std::string text;
  if (!engine::readWholeFile(std::string(QUARN_RES_DIR) + "/" + name, text, error)) return false;
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // The bytes decide the format, not the extension in the name; whatever is not recognised as an
  // archive goes to the PNG decoder.
  if (engine::looksLikeTextureArchive(bytes)) {
    return engine::readTextureArchive(bytes, engine::buildTextureKey(), name, out, error);
  }
  return engine::decodePng(bytes, name, out, error);
}

bool resExists(const std::string& name) {
  std::string text, error;
  return engine::readWholeFile(std::string(QUARN_RES_DIR) + "/" + name, text, error);
}

}  // namespace content_test
