/*
 * Converts pictures to PNG bytes and back through libpng. Writing goes through memory first:
 * encodePng collects libpng's output in a string and writePng saves it, so a picture that fails to
 * encode never touches the file on disk. Reading checks the signature, lets decodeRows turn the
 * pixel format into four 8-bit channels, and hands the result over only after a complete decode.
 * libpng reports errors by jumping back to a setjmp point, which must be set before the calls that
 * can fail.
 */
#include "canvas/png_io.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace canvas {
namespace {

void setError(std::string* error, const std::string& text) {
  if (error != nullptr) {
    *error = text;
  }
}

// libpng calls this repeatedly with successive pieces of the file. The io pointer is the string
// given to png_set_write_fn, so that string must outlive the encoding.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// A string needs no flushing, but with a null callback libpng falls back to its default, which
// treats the io pointer as a FILE.
void flushNothing(png_structp) {}

}  // namespace

bool encodePng(const Image& img, std::string& bytes, std::string* error) {
  bytes.clear();
  if (img.empty()) {
    setError(error, "cannot write an empty picture");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    setError(error, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // setjmp returns zero when first called and non-zero when libpng jumps back after an error, so
  // this one branch serves both a failed allocation and any later encoding error.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    setError(error, "libpng failed while encoding");
    return false;
  }
  png_set_write_fn(png, &bytes, appendToString, flushNothing);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.width()), static_cast<png_uint_32>(img.height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::vector<std::uint8_t>& px = img.bytes();
  // Rows are packed without gaps, four bytes a pixel: at width 100 a row takes 400 bytes and row 3
  // starts at byte 1200.
  const std::size_t stride = static_cast<std::size_t>(img.width()) * 4;
  for (int y = 0; y < img.height(); ++y) {
    png_write_row(png, const_cast<png_bytep>(px.data() + stride * static_cast<std::size_t>(y)));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool writePng(const Image& img, const std::string& path, std::string* error) {
  std::string bytes;
  if (!encodePng(img, bytes, error)) {
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    setError(error, path + ": cannot write the file");
    return false;
  }
  return true;
}

namespace {

// The buffers belong to the caller, so a libpng error jumping back to the
// setjmp below leaves no object of this frame half-built.
bool decodeRows(png_structp png, png_infop info, std::FILE* file, Image& out, std::vector<png_bytep>& pointers) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_init_io(png, file);
  // readPng has already consumed the 8 signature bytes. Without this call libpng would look for
  // them again and reject the file.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow the conversion requests above, so that the row size checked below is that of the
  // converted pixels.
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Rows are written straight into the picture's buffer, so any other row size would not fit the
  // pointers set up below.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    return false;
  }
  out = Image(static_cast<int>(width), static_cast<int>(height));
  pointers.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    pointers[y] = out.bytes().data() + static_cast<std::size_t>(y) * width * 4;
  }
  png_read_image(png, pointers.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool readPng(const std::string& path, Image& img, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    setError(error, path + ": cannot open the file");
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  png_byte signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, file) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
    setError(error, path + ": not a PNG file");
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    setError(error, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  Image out;
  std::vector<png_bytep> pointers;
  // The structs are destroyed right after this, whether decoding worked or not; img is replaced
  // only on success.
  const bool ok = info != nullptr && decodeRows(png, info, file, out, pointers);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    setError(error, path + ": damaged or unsupported PNG data");
    return false;
  }
  img = std::move(out);
  return true;
}

}  // namespace canvas
