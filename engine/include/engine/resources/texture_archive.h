#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/rgba_image.h"

namespace engine {

/// The 128-bit key of our texture archives as four 32-bit parts, numbered
/// 0 to 3 (docs/formats.md, section 1).
using TextureArchiveKey = std::array<std::uint32_t, 4>;

/// The key the build was configured with (CMake QUARN_TEXTURE_KEY_0..3).
/// Only for handing the parts to the reader and for the packing tool.
std::uint32_t buildTextureKeyPart(int index);
TextureArchiveKey buildTextureKey();

/// The key the game reads archives with, handed over one part at a time.
/// Archives cannot be read until all four parts have been set.
class TextureArchiveReader {
 public:
  static TextureArchiveReader& instance();

  /// Sets part index (0 to 3) of the key.
  void setKeyPart(int index, std::uint32_t value);
  bool hasFullKey() const { return setParts_ == 0xF; }
  /// Forgets every part (tests).
  void clearKey();

  /// Decodes archive bytes with the installed key. Fails with a message
  /// naming sourceName when the key is incomplete or wrong, or the file is
  /// damaged; never returns garbage pixels.
  bool read(const std::vector<std::uint8_t>& bytes, const std::string& sourceName, RgbaImage& out,
            std::string& error) const;

 private:
  TextureArchiveKey key_{};
  unsigned setParts_ = 0;
};

/// Decodes archive bytes with an explicit key (tools, tests).
bool readTextureArchive(const std::vector<std::uint8_t>& bytes, const TextureArchiveKey& key,
                        const std::string& sourceName, RgbaImage& out, std::string& error);

/// Packs a picture into an archive. nonce is the counter start; use a fresh
/// random value per file.
bool writeTextureArchive(const RgbaImage& image, const TextureArchiveKey& key, std::uint64_t nonce,
                         std::vector<std::uint8_t>& out, std::string& error);

/// True when bytes begin with the archive magic.
bool looksLikeTextureArchive(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
