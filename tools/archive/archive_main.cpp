// quarn-archive pack IN.png OUT.pvr.ccz | unpack IN.pvr.ccz OUT.png
// The key is the build's (CMake QUARN_TEXTURE_KEY_0..3); it is never shown.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/file_access.h"
#include "engine/resources/rgba_image.h"
#include "engine/resources/texture_archive.h"

namespace {

// The whole file is read into a string first and then copied byte by byte, so binary content such
// as a PNG passes through unchanged.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
  std::string text;
  if (!engine::readWholeFile(path, text, error)) {
    return false;
  }
  out.assign(text.begin(), text.end());
  return true;
}

// The bytes go to a ".tmp" file beside the target, which takes the final name only after a full
// write and a successful close. A failure before the rename leaves a file already at path as it
// was.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) {
    error = path + ": cannot create (" + std::strerror(errno) + ")";
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first in the condition so that the file is closed even after a short write. Its
  // result counts because buffered bytes may only reach the disk here.
  ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = path + ": cannot write";
    return false;
  }
  return true;
}

std::uint64_t freshNonce() {
  std::random_device device;
  // The first draw is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // The second draw fills the low half.
  return static_cast<std::uint64_t>(device()) << 32 | device();
}

bool pack(const std::string& in, const std::string& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  engine::RgbaImage image;
  std::vector<std::uint8_t> archive;
  // The chain stops at the first step that fails, so error holds that step's message and the
  // output is not touched until the archive is complete.
  return readFile(in, bytes, error) && engine::decodePng(bytes, in, image, error) &&
         engine::writeTextureArchive(image, engine::buildTextureKey(), freshNonce(), archive, error) &&
         writeFile(out, archive, error);
}

bool unpack(const std::string& in, const std::string& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  engine::RgbaImage image;
  std::vector<std::uint8_t> png;
  return readFile(in, bytes, error) &&
         engine::readTextureArchive(bytes, engine::buildTextureKey(), in, image, error) &&
         engine::encodePng(image, png, error) && writeFile(out, png, error);
}

}  // namespace

int main(int argc, char** argv) {
  // argc is tested first so that argv[1] is not read when it is missing. Exit code 2 means wrong
  // usage and 1 means the work itself failed.
  if (argc != 4 || (std::strcmp(argv[1], "pack") != 0 && std::strcmp(argv[1], "unpack") != 0)) {
    std::fprintf(stderr,
                 "usage: quarn-archive pack IN.png OUT.pvr.ccz\n"
                 "       quarn-archive unpack IN.pvr.ccz OUT.png\n");
    return 2;
  }
  std::string error;
  bool ok = std::strcmp(argv[1], "pack") == 0 ? pack(argv[2], argv[3], error) : unpack(argv[2], argv[3], error);
  if (!ok) {
    std::fprintf(stderr, "quarn-archive: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
