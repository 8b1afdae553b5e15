#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A decoded picture: rows from the top, 4 bytes per pixel (R, G, B, A,
/// straight alpha).
struct RgbaImage {
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::vector<std::uint8_t> pixels;
};

/// Decodes PNG bytes of any colour type into RGBA8. On failure returns false
/// and sets error to "<sourceName>: <problem>".
bool decodePng(const std::vector<std::uint8_t>& bytes, const std::string& sourceName, RgbaImage& out,
               std::string& error);

/// Encodes an RGBA8 picture as PNG. Returns false (with error) on failure.
bool encodePng(const RgbaImage& image, std::vector<std::uint8_t>& out, std::string& error);

/// Reads a picture file through FileAccess: a texture archive when the name
/// ends in ".pvr.ccz" (or the bytes start with its magic), else PNG.
bool loadPictureFile(const std::string& name, RgbaImage& out, std::string& error);

}  // namespace engine
