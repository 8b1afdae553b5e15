#include "engine/base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr int kInvalid = -1;
constexpr int kWhitespace = -2;
constexpr int kPadding = -3;

// Sextet value of every byte, or one of the markers above.
constexpr std::array<int, 256> makeDecodeTable() {
  std::array<int, 256> table{};
  for (int& entry : table) entry = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  table[static_cast<unsigned char>(' ')] = kWhitespace;
  table[static_cast<unsigned char>('\t')] = kWhitespace;
  table[static_cast<unsigned char>('\r')] = kWhitespace;
  table[static_cast<unsigned char>('\n')] = kWhitespace;
  table[static_cast<unsigned char>(kPad)] = kPadding;
  return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();

bool fail(std::string& out) {
  out.clear();
  return false;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16) |
                                (std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                                std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  std::uint32_t group = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
  if (rest == 2) group |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
  out += kAlphabet[(group >> 18) & 63];
  out += kAlphabet[(group >> 12) & 63];
  out += rest == 2 ? kAlphabet[(group >> 6) & 63] : kPad;
  out += kPad;
  return out;
}

bool base64Decode(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int sextets = 0;   // alphabet characters in the current group of four
  int padding = 0;   // "=" seen so far; once one is seen only "=" may follow
  for (const char c : text) {
    const int value = kDecodeTable[static_cast<unsigned char>(c)];
    if (value == kWhitespace) continue;
    if (value == kInvalid) return fail(out);
    if (value == kPadding) {
      // "=" may only fill the third and fourth places of the last group.
      if (sextets + padding < 2 || ++padding > 2) return fail(out);
      continue;
    }
    if (padding > 0) return fail(out);
    group = (group << 6) | std::uint32_t(value);
    if (++sextets == 4) {
      out += static_cast<char>((group >> 16) & 0xFF);
      out += static_cast<char>((group >> 8) & 0xFF);
      out += static_cast<char>(group & 0xFF);
      group = 0;
      sextets = 0;
    }
  }
  if (padding == 0) return sextets == 0 ? true : fail(out);
  // A padded group holds 2 or 3 sextets and must end exactly at four places.
  if (sextets + padding != 4) return fail(out);
  if (sextets == 2) {
    if ((group & 0xF) != 0) return fail(out);  // unused low bits must be zero
    out += static_cast<char>((group >> 4) & 0xFF);
  } else {
    if ((group & 0x3) != 0) return fail(out);
    out += static_cast<char>((group >> 10) & 0xFF);
    out += static_cast<char>((group >> 2) & 0xFF);
  }
  return true;
}

}  // namespace engine
