/*
 * Packs RGBA pictures into encrypted archives and unpacks them again. writeTextureArchive
 * compresses the pixels with zlib, takes a CRC of the compressed bytes, encrypts them and puts a
 * fixed header in front; readTextureArchive checks the header and undoes those steps in reverse,
 * so the two must change together. TextureArchiveReader keeps a key that is handed over in four
 * parts and refuses to read until it is complete.
 */
#include "engine/resources/texture_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::uint8_t kMagic[4] = {'Q', 'T', 'X', 'A'};
constexpr std::uint16_t kVersion = 1;
// Little-endian layout: magic at 0, version at 4, header size at 6, width at 8, height at 12,
// payload size at 16, pixel size at 20, nonce at 24, key check at 32, CRC at 36; the payload
// starts at 40.
constexpr size_t kHeaderSize = 40;
// Bounds the pixel size at 16384 * 16384 * 4 = 1073741824 bytes, which fits the 32-bit header
// field.
constexpr std::uint32_t kMaxSide = 16384;  // pixels
constexpr std::uint32_t kDelta = 0x9E3779B9u;
// Fixed input for keyCheck. Existing archives store the result, so changing either word makes them
// look packed with another key.
constexpr std::uint32_t kKeyCheckBlock0 = 0x4B43484Bu;
constexpr std::uint32_t kKeyCheckBlock1 = 0x5155524Eu;
// Deflate's best case: 258-byte matches at 2 bits each, about 1032 output
// bytes per input byte; zlib's header and checksum add a few bytes.
constexpr std::uint64_t kLargestDeflateRatio = 1032;
constexpr std::uint64_t kZlibFrameBytes = 64;

// Only the encrypting direction is needed: keyCheck compares encrypted values, and counter mode
// encrypts counters for both packing and unpacking. The sums wrap modulo 2^32, as XTEA requires.
void xteaEncrypt(std::uint32_t& v0, std::uint32_t& v1, const TextureArchiveKey& k) {
  std::uint32_t sum = 0;
  for (int cycle = 0; cycle < 32; ++cycle) {
    v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
    sum += kDelta;
    v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
  }
}

std::uint32_t keyCheck(const TextureArchiveKey& key) {
  std::uint32_t v0 = kKeyCheckBlock0;
  std::uint32_t v1 = kKeyCheckBlock1;
  xteaEncrypt(v0, v1, key);
  return v0;
}

void putLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
}

std::uint32_t getLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t getLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Blocks of the key stream worked out side by side: every block runs the
// same rounds with the same key words, so the compiler can do several in one
// vector register (unpacking is a good part of the time to the first frame).
constexpr size_t kStreamLanes = 8;

void keyStreamBlocks(std::uint64_t firstCounter, const TextureArchiveKey& key, std::uint8_t (&out)[kStreamLanes * 8]) {
  std::uint32_t v0[kStreamLanes];
  std::uint32_t v1[kStreamLanes];
  for (size_t i = 0; i < kStreamLanes; ++i) {
    const std::uint64_t counter = firstCounter + i;
    v0[i] = static_cast<std::uint32_t>(counter);
    v1[i] = static_cast<std::uint32_t>(counter >> 32);
  }
  std::uint32_t sum = 0;
  for (int cycle = 0; cycle < 32; ++cycle) {
    // Both words depend on sum and key alone, so the lanes share them. The first uses sum before
    // the step and the second after it, as in xteaEncrypt.
    const std::uint32_t first = sum + key[sum & 3];
    sum += kDelta;
    const std::uint32_t second = sum + key[(sum >> 11) & 3];
    for (size_t i = 0; i < kStreamLanes; ++i) {
      v0[i] += (((v1[i] << 4) ^ (v1[i] >> 5)) + v1[i]) ^ first;
    }
    for (size_t i = 0; i < kStreamLanes; ++i) {
      v1[i] += (((v0[i] << 4) ^ (v0[i] >> 5)) + v0[i]) ^ second;
    }
  }
  for (size_t i = 0; i < kStreamLanes; ++i) {
    putLe32(out + 8 * i, v0[i]);
    putLe32(out + 8 * i + 4, v1[i]);
  }
}

// XTEA in counter mode; the same call encrypts and decrypts.
void applyKeyStream(std::uint8_t* data, size_t size, const TextureArchiveKey& key, std::uint64_t nonce) {
  std::uint8_t stream[kStreamLanes * 8];
  for (size_t offset = 0; offset < size; offset += sizeof stream) {
    // Each 8-byte block has its own counter, nonce + offset / 8: the second pass, at offset 64,
    // starts at nonce + 8. For 100 bytes of data that pass uses only 36 of its 64 stream bytes.
    keyStreamBlocks(nonce + offset / 8, key, stream);
    const size_t n = std::min(size - offset, sizeof stream);
    for (size_t i = 0; i < n; ++i) {
      data[offset + i] ^= stream[i];
    }
  }
}

std::uint32_t crcOf(const std::uint8_t* data, size_t size) {
  return static_cast<std::uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

// Inflates a zlib stream that must give exactly `expected` bytes, into a
// buffer sized once from the header. Deflate cannot pack more than
// kLargestDeflateRatio bytes into one, so a small damaged file that claims a
// huge picture still costs no more memory than its payload could inflate to.
bool inflatePixels(const std::vector<std::uint8_t>& payload, std::uint32_t expected,
                   std::vector<std::uint8_t>& out) {
  const std::uint64_t largest = static_cast<std::uint64_t>(payload.size()) * kLargestDeflateRatio + kZlibFrameBytes;
  // A 100-byte payload could give at most 100 * 1032 + 64 = 103264 bytes; a larger claim is
  // refused before the output is allocated.
  if (expected > largest) {
    return false;
  }
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return false;
  }
  // The payload's own checksum already held, so zlib's second one over the
  // much larger pixels would only cost time.
  inflateValidate(&stream, 0);
  // One byte of room beyond `expected` tells "exactly" from "more than that".
  out.resize(static_cast<size_t>(expected) + 1);
  stream.next_in = const_cast<Bytef*>(payload.data());
  stream.avail_in = static_cast<uInt>(payload.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // The whole input and enough output are at hand, so one call has to reach the end of the stream.
  // A stream longer than expected runs into the spare byte and fails one of the two tests below.
  const int status = inflate(&stream, Z_FINISH);
  const bool ok = status == Z_STREAM_END && stream.total_out == expected;
  inflateEnd(&stream);
  out.resize(ok ? expected : 0);
  return ok;
}

bool fail(std::string& error, const std::string& sourceName, const char* problem) {
  error = sourceName + ": " + problem;
  return false;
}

}  // namespace

std::uint32_t buildTextureKeyPart(int index) {
  static constexpr std::uint32_t parts[4] = {QUARN_TEXTURE_KEY_0, QUARN_TEXTURE_KEY_1,
                                             QUARN_TEXTURE_KEY_2, QUARN_TEXTURE_KEY_3};
  assert(index >= 0 && index < 4);
  return parts[index & 3];
}

TextureArchiveKey buildTextureKey() {
  return {buildTextureKeyPart(0), buildTextureKeyPart(1), buildTextureKeyPart(2), buildTextureKeyPart(3)};
}

TextureArchiveReader& TextureArchiveReader::instance() {
  static TextureArchiveReader reader;
  return reader;
}

void TextureArchiveReader::setKeyPart(int index, std::uint32_t value) {
  assert(index >= 0 && index < 4 && "texture key parts are numbered 0 to 3");
  if (index < 0 || index > 3) {
    return;
  }
  key_[static_cast<size_t>(index)] = value;
  // One bit per part, so the order doesn't matter, a repeated part counts once and a part whose
  // value is zero still counts as set.
  setParts_ |= 1u << index;
}

void TextureArchiveReader::clearKey() {
  key_ = {};
  setParts_ = 0;
}

bool TextureArchiveReader::read(const std::vector<std::uint8_t>& bytes, const std::string& sourceName,
                                RgbaImage& out, std::string& error) const {
  if (!hasFullKey()) {
    return fail(error, sourceName, "texture archive key is incomplete (all four parts must be set)");
  }
  return readTextureArchive(bytes, key_, sourceName, out, error);
}

bool looksLikeTextureArchive(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

bool readTextureArchive(const std::vector<std::uint8_t>& bytes, const TextureArchiveKey& key,
                        const std::string& sourceName, RgbaImage& out, std::string& error) {
  // Emptied first and filled only after the last check, so a failed read leaves no partial
  // picture.
  out = RgbaImage{};
  if (!looksLikeTextureArchive(bytes)) {
    return fail(error, sourceName, "not a texture archive");
  }
  if (bytes.size() < kHeaderSize) {
    return fail(error, sourceName, "texture archive is damaged (header cut short)");
  }
  const std::uint8_t* h = bytes.data();
  if (getLe16(h + 4) != kVersion) {
    return fail(error, sourceName, "unsupported texture archive version");
  }
  std::uint32_t width = getLe32(h + 8);
  std::uint32_t height = getLe32(h + 12);
  std::uint32_t payloadSize = getLe32(h + 16);
  std::uint32_t pixelSize = getLe32(h + 20);
  // The product is taken in 64 bits and must match exactly, as 2 * 3 * 4 = 24 does for a 2x3
  // picture. Since payloadSize must equal what follows the header, both a cut file and trailing
  // bytes are refused.
  if (getLe16(h + 6) != kHeaderSize || width == 0 || height == 0 || width > kMaxSide ||
      height > kMaxSide || static_cast<std::uint64_t>(width) * height * 4 != pixelSize ||
      payloadSize != bytes.size() - kHeaderSize) {
    return fail(error, sourceName, "texture archive is damaged (bad header)");
  }
  std::uint64_t nonce = static_cast<std::uint64_t>(getLe32(h + 24)) |
                        static_cast<std::uint64_t>(getLe32(h + 28)) << 32;
  // Tested before decryption, so that a wrong key is reported as such and not as a checksum
  // mismatch.
  if (getLe32(h + 32) != keyCheck(key)) {
    return fail(error, sourceName, "texture archive was packed with a different key");
  }
  std::vector<std::uint8_t> payload(bytes.begin() + kHeaderSize, bytes.end());
  applyKeyStream(payload.data(), payload.size(), key, nonce);
  // The CRC covers the compressed bytes, so damage is found before inflating. inflatePixels relies
  // on this, as it turns off zlib's own check.
  if (crcOf(payload.data(), payload.size()) != getLe32(h + 36)) {
    return fail(error, sourceName, "texture archive is damaged (checksum mismatch)");
  }
  std::vector<std::uint8_t> pixels;
  if (!inflatePixels(payload, pixelSize, pixels)) {
    return fail(error, sourceName, "texture archive is damaged (bad compressed pixels)");
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels = std::move(pixels);
  return true;
}

// The caller picks the nonce, which is stored in the header. Blocks use nonce, nonce + 1 and so
// on, so archives under one key need counter ranges that don't overlap, or they would share key
// stream.
bool writeTextureArchive(const RgbaImage& image, const TextureArchiveKey& key, std::uint64_t nonce,
                         std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  if (image.width <= 0 || image.height <= 0 || static_cast<std::uint32_t>(image.width) > kMaxSide ||
      static_cast<std::uint32_t>(image.height) > kMaxSide ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "picture size is out of range for a texture archive";
    return false;
  }
  // compressBound gives the worst case, so the buffer is large enough; compress2 then sets
  // compressedSize to the bytes really written, and the buffer is cut to that.
  uLongf compressedSize = compressBound(static_cast<uLong>(image.pixels.size()));
  std::vector<std::uint8_t> payload(compressedSize);
  if (compress2(payload.data(), &compressedSize, image.pixels.data(), image.pixels.size(),
                Z_BEST_COMPRESSION) != Z_OK) {
    error = "cannot compress the picture";
    return false;
  }
  payload.resize(compressedSize);
  // Must come before applyKeyStream, which changes the payload in place; the reader compares the
  // CRC after decrypting.
  std::uint32_t checksum = crcOf(payload.data(), payload.size());
  applyKeyStream(payload.data(), payload.size(), key, nonce);

  out.assign(kHeaderSize, 0);
  std::memcpy(out.data(), kMagic, 4);
  out[4] = kVersion & 0xFF;
  out[5] = kVersion >> 8;
  out[6] = kHeaderSize & 0xFF;
  out[7] = 0;
  putLe32(out.data() + 8, static_cast<std::uint32_t>(image.width));
  putLe32(out.data() + 12, static_cast<std::uint32_t>(image.height));
  putLe32(out.data() + 16, static_cast<std::uint32_t>(payload.size()));
  putLe32(out.data() + 20, static_cast<std::uint32_t>(image.pixels.size()));
  putLe32(out.data() + 24, static_cast<std::uint32_t>(nonce));
  putLe32(out.data() + 28, static_cast<std::uint32_t>(nonce >> 32));
  putLe32(out.data() + 32, keyCheck(key));
  putLe32(out.data() + 36, checksum);
  out.insert(out.end(), payload.begin(), payload.end());
  return true;
}

}  // namespace engine
