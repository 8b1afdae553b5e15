/*
 * Walks an Ogg file page by page and reports the first thing wrong with it. Each page's length
 * comes from its own segment table, which is also how the next page is found. Size checks come
 * before the reads they cover, and the checksum is compared only once the whole page is known to
 * be present.
 */
#include "resources/ogg_stream_check.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char kCapture[] = "OggS";
constexpr std::size_t kCaptureLength = 4;
constexpr std::size_t kHeaderLength = 27;     // bytes before the segment table
constexpr std::size_t kFlagsAt = 5;
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentCountAt = 26;
constexpr unsigned kEndOfStream = 0x04;       // header type flag
constexpr std::uint32_t kCrcPolynomial = 0x04C11DB7u;  // Ogg's CRC-32, not reflected

// Each entry is the effect of one byte on the checksum, worked out from the top bit down. For
// entry 1, seven shifts bring the bit to the top and the eighth leaves just the polynomial,
// 0x04C11DB7.
std::array<std::uint32_t, 256> crcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
      r = (r & 0x80000000u) != 0 ? (r << 1) ^ kCrcPolynomial : r << 1;
    }
    table[i] = r;
  }
  return table;
}

// The checksum of a page with its checksum field taken as zero.
std::uint32_t pageCrc(const std::string& bytes, std::size_t start, std::size_t length) {
  static const std::array<std::uint32_t, 256> table = crcTable();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const bool inField = i >= kChecksumAt && i < kChecksumAt + 4;
    const auto byte = inField ? 0u : static_cast<unsigned char>(bytes[start + i]);
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

std::uint32_t storedCrc(const std::string& bytes, std::size_t start) {
  std::uint32_t crc = 0;
  // The field is little-endian, so it is read from its last byte back: bytes 01 02 03 04 give
  // 0x04030201.
  for (int i = 3; i >= 0; --i) {
    crc = crc << 8 | static_cast<unsigned char>(bytes[start + kChecksumAt + static_cast<std::size_t>(i)]);
  }
  return crc;
}

}  // namespace

std::string oggStreamProblem(const std::string& bytes) {
  std::size_t at = 0;
  // Holds the end flag of the latest page only, so an end page followed by further pages does not
  // settle the result. An empty file never enters the loop and is reported as cut short.
  bool ended = false;
  while (at < bytes.size()) {
    const std::string where = "at byte " + std::to_string(at);
    if (bytes.compare(at, kCaptureLength, kCapture) != 0) {
      return at == 0 ? "not an Ogg file" : "damaged " + where + ": no Ogg page starts there";
    }
    if (bytes.size() - at < kHeaderLength) {
      return "cut short " + where + ": its last page is incomplete";
    }
    const auto segments = static_cast<unsigned char>(bytes[at + kSegmentCountAt]);
    if (bytes.size() - at < kHeaderLength + segments) {
      return "cut short " + where + ": its last page is incomplete";
    }
    std::size_t length = kHeaderLength + segments;
    // The body length is the sum of the table's entries: three segments of 255, 255 and 10 bytes
    // make a page of 27 + 3 + 520 = 550 bytes.
    for (std::size_t s = 0; s < segments; ++s) {
      length += static_cast<unsigned char>(bytes[at + kHeaderLength + s]);
    }
    if (bytes.size() - at < length) {
      return "cut short " + where + ": its last page is incomplete";
    }
    if (pageCrc(bytes, at, length) != storedCrc(bytes, at)) {
      return "damaged " + where + ": the page's checksum does not match";
    }
    ended = (static_cast<unsigned char>(bytes[at + kFlagsAt]) & kEndOfStream) != 0;
    at += length;
  }
  if (!ended) {
    return "cut short: it stops before the end of its stream";
  }
  return "";
}

}  // namespace engine
