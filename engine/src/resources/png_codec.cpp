/*
 * Converts between PNG bytes and RGBA pixels through libpng's simplified API, and loads picture
 * files by passing their bytes to either the PNG decoder or the texture archive reader. Failures
 * return false with a message in error.
 */
#include <png.h>

#include <cstring>

#include "engine/resources/file_access.h"
#include "engine/resources/rgba_image.h"
#include "engine/resources/texture_archive.h"

namespace engine {
namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool decodePng(const std::vector<std::uint8_t>& bytes, const std::string& sourceName, RgbaImage& out,
               std::string& error) {
  // Cleared first, so that a failed decode leaves an empty picture and not the previous one.
  out = RgbaImage{};
  png_image image;
  // libpng requires a zeroed structure, and this also makes png_image_free harmless when empty
  // input means no read was begun.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = sourceName + ": not a readable PNG picture" +
            (bytes.empty() ? std::string(" (empty file)") : " (" + std::string(image.message) + ")");
    png_image_free(&image);
    return false;
  }
  // The format must be set between the two read calls, because PNG_IMAGE_SIZE depends on it: 10 by
  // 5 pixels at four bytes each need 200 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = sourceName + ": damaged PNG picture (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels = std::move(pixels);
  return true;
}

bool encodePng(const RgbaImage& image, std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  // Widening before the multiplication avoids int overflow, which 50000 by 50000 pixels would
  // cause. The exact size match matters because libpng reads the buffer by width and height alone.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "picture has no pixels or a wrong pixel count";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first pass only measures the encoded size; the second writes into a buffer of that size.
  if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) {
    error = std::string("cannot encode PNG (") + png.message + ")";
    png_image_free(&png);
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
    error = std::string("cannot encode PNG (") + png.message + ")";
    out.clear();
    png_image_free(&png);
    return false;
  }
  out.resize(size);
  return true;
}

bool loadPictureFile(const std::string& name, RgbaImage& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!FileAccess::instance().readBytes(name, bytes, error)) {
    return false;
  }
  // Either sign is enough: an archive under another extension is known by its content, and a
  // damaged file named .pvr.ccz gets the archive reader's error instead of one about PNG.
  if (endsWith(name, ".pvr.ccz") || looksLikeTextureArchive(bytes)) {
    return TextureArchiveReader::instance().read(bytes, name, out, error);
  }
  return decodePng(bytes, name, out, error);
}

}  // namespace engine
