// PNG files through libpng: 8-bit RGBA, no time stamp or other varying chunk,
// so writing the same picture twice gives the same bytes.
#pragma once

#include <string>

#include "canvas/image.h"

namespace canvas {

/// Writes img to path as an RGBA PNG. Returns false and fills error on failure.
bool writePng(const Image& img, const std::string& path, std::string* error = nullptr);
/// The PNG file as an in-memory byte string (for packing into archives).
bool encodePng(const Image& img, std::string& bytes, std::string* error = nullptr);
/// Reads any PNG libpng understands, converted to RGBA8. Returns false and fills error on failure.
bool readPng(const std::string& path, Image& img, std::string* error = nullptr);

}  // namespace canvas
