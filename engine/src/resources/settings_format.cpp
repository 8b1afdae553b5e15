/*
 * Turns settings into checksummed text and back, as a whole snapshot or as single journal lines.
 * Reading tests the checksum before it looks at the content, then takes the sequence number and
 * the values, and stops at the first fault with a reason. Both forms share the same word splitting
 * and value checks, so a value is held to the same rules in either. The writers check nothing
 * themselves: keys, types and sequence numbers must already meet the readers' rules, or the text
 * will be refused when it is read back.
 */
#include "resources/settings_format.h"

#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>

#include "engine/resources/resource_log.h"

namespace engine::settings {
namespace {

constexpr const char* kMagicLine = "quarn-settings 1";
constexpr const char* kSequencePrefix = "seq ";
constexpr const char* kChecksumPrefix = "crc32 ";
// Must match the width hexOf writes, as parseHex refuses any other length.
constexpr size_t kChecksumDigits = 8;
constexpr size_t kLongestSequenceText = 19;  // digits of kLargestSequence

std::uint32_t crcOf(const char* data, size_t size) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// Pads with zeros to eight digits: 31 becomes "0000001f".
std::string hexOf(std::uint32_t crc) {
  char text[16];
  std::snprintf(text, sizeof text, "%08" PRIx32, crc);
  return text;
}

bool parseHex(const char* text, size_t size, std::uint32_t& out) {
  if (size != kChecksumDigits) {
    return false;
  }
  std::uint32_t value = 0;
  for (const char c : std::string_view(text, size)) {
    const char lower = static_cast<char>(c | 0x20);  // a hand-edited file may say "ABCD"
    int digit = -1;
    // Digits are tested on c, not on lower: setting bit 0x20 would turn the control character 0x10
    // into '0'.
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (lower >= 'a' && lower <= 'f') {
      digit = lower - 'a' + 10;
    }
    if (digit < 0) {
      return false;
    }
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  out = value;
  return true;
}

// Decimal digits only, at most kLargestSequence: the next set counts on from
// it, and a number near the top would wrap round and make every later
// journal entry look old.
bool parseSequence(std::string_view text, std::uint64_t& seq) {
  // The length limit keeps the loop below from overflowing. It also refuses a small number padded
  // with zeros to 20 digits.
  if (text.empty() || text.size() > kLongestSequenceText) {
    return false;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - '0');  // 19 digits fit in 64 bits
  }
  if (value > kLargestSequence) {
    return false;
  }
  seq = value;
  return true;
}

}  // namespace

bool validKey(const std::string& key) {
  if (key.empty()) {
    return false;
  }
  for (char c : key) {
    // Bytes from 0x80 up are refused either way: as negative values by the first test where char
    // is signed, by the second where it is not.
    if (c <= ' ' || c > '~') {
      return false;
    }
  }
  return true;
}

namespace {

// The blanks a stream skips between words in the "C" locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The words of text between blanks, as a stream reads them: at most most + 1
// of them, so that a caller sees when there are more than it takes.
size_t splitWords(std::string_view text, std::string_view* words, size_t most) {
  size_t count = 0;
  size_t at = 0;
  // words needs room for most + 1 entries, which point into text and last only as long as it does.
  // With most at 3, "i volume 5 x y" gives 4, and the rest is not read.
  while (count <= most) {
    while (at < text.size() && isBlank(text[at])) {
      ++at;
    }
    if (at == text.size()) {
      break;
    }
    const size_t start = at;
    while (at < text.size() && !isBlank(text[at])) {
      ++at;
    }
    words[count++] = text.substr(start, at - start);
  }
  return count;
}

// A sign and decimal digits, as a stream reads a number, within the range of
// an int (anything beyond is refused by every caller).
bool parseWhole(std::string_view text, long long& value) {
  constexpr long long kBeyondAnInt = 1LL << 32;
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    at = 1;
  }
  if (at == text.size()) {
    return false;
  }
  long long magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') {
      return false;
    }
    // Stopping at 2^32 keeps a long row of digits from overflowing, and the result is still
    // outside the range of an int with either sign.
    magnitude = std::min(magnitude * 10 + (text[at] - '0'), kBeyondAnInt);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// The words "type key value" of a value line (also behind a journal line's
// sequence number).
bool parseValueFields(const std::string_view* words, char& type, std::string& key, std::int32_t& number) {
  long long value = 0;
  // Reads three words, so callers check the count first. The outputs hold a usable value only when
  // this returns true, since key and type are set before the range is checked.
  if (words[0].size() != 1 || !parseWhole(words[2], value)) {
    return false;
  }
  key.assign(words[1].data(), words[1].size());
  if (!validKey(key)) {
    return false;
  }
  type = words[0][0];
  // "b music 1" passes and "b music 2" does not, while "i music 2" does.
  const bool inRange = type == 'b' ? (value == 0 || value == 1)
                                   : (type == 'i' && value >= INT32_MIN && value <= INT32_MAX);
  if (!inRange) {
    return false;
  }
  number = static_cast<std::int32_t>(value);
  return true;
}

const std::string& sequenceProblem() {
  static const std::string problem =
      "the sequence number is not a whole number from 0 to " + std::to_string(kLargestSequence);
  return problem;
}

}  // namespace

bool parseSnapshot(const std::string& text, ValueMap& values, std::uint64_t& seq, std::string& problem) {
  values.clear();
  seq = 0;
  // Searched from the end, because a key may itself be named "crc32", as in "i crc32 5". The match
  // must also start a line.
  const size_t crcLine = text.rfind(kChecksumPrefix);
  if (crcLine == std::string::npos || (crcLine != 0 && text[crcLine - 1] != '\n')) {
    problem = "no checksum line";
    return false;
  }
  const size_t digits = crcLine + std::strlen(kChecksumPrefix);
  std::uint32_t stored = 0;
  // Nothing may follow the checksum line: the text has to end right after its eight digits and one
  // line break.
  if (text.size() != digits + kChecksumDigits + 1 || text.back() != '\n' ||
      !parseHex(text.data() + digits, kChecksumDigits, stored)) {
    problem = "malformed checksum line";
    return false;
  }
  // The sum covers everything before the checksum line, including the line break just ahead of it.
  if (crcOf(text.data(), crcLine) != stored) {
    problem = "checksum mismatch";
    return false;
  }
  std::istringstream lines(text.substr(0, crcLine));
  std::string line;
  if (!std::getline(lines, line) || line != kMagicLine) {
    problem = "line 1: unknown header " + quotedExcerpt(line);
    return false;
  }
  const size_t prefix = std::strlen(kSequencePrefix);
  // A line shorter than the prefix compares as different, so the substr below cannot start past
  // the end.
  if (!std::getline(lines, line) || line.compare(0, prefix, kSequencePrefix) != 0) {
    problem = "line 2: no sequence line";
    return false;
  }
  if (!parseSequence(line.substr(prefix), seq)) {
    problem = "line 2: " + sequenceProblem();
    return false;
  }
  for (int lineNumber = 3; std::getline(lines, line); ++lineNumber) {
    std::string_view words[4];
    char type = 0;
    std::string key;
    std::int32_t number = 0;
    // An empty line gives no words and is refused like any other malformed line. Values read
    // before it stay in the map, so callers must not use values after a failure.
    if (splitWords(line, words, 3) != 3 || !parseValueFields(words, type, key, number)) {
      problem = "line " + std::to_string(lineNumber) + ": malformed value line " + quotedExcerpt(line);
      return false;
    }
    // If a key occurs twice, the later line wins.
    values[key] = {type, number};
  }
  return true;
}

std::string snapshotText(const ValueMap& values, std::uint64_t seq) {
  std::string text = std::string(kMagicLine) + "\n" + kSequencePrefix + std::to_string(seq) + "\n";
  // The map is sorted by key, so equal values and an equal number give the same text, byte for
  // byte.
  for (const auto& [key, value] : values) {
    text += value.first;
    text += ' ';
    text += key;
    text += ' ';
    text += std::to_string(value.second);
    text += '\n';
  }
  return text + kChecksumPrefix + hexOf(crcOf(text.data(), text.size())) + "\n";
}

bool parseJournalLine(const std::string& line, JournalEntry& entry, std::string& problem) {
  // The checksum is whatever follows the last space. A line ending in a space leaves it empty,
  // which parseHex refuses by its length.
  const size_t lastBlank = line.rfind(' ');
  std::uint32_t stored = 0;
  if (lastBlank == std::string::npos || !parseHex(line.data() + lastBlank + 1, line.size() - lastBlank - 1, stored)) {
    problem = "no checksum";
    return false;
  }
  if (crcOf(line.data(), lastBlank) != stored) {
    problem = "checksum mismatch";
    return false;
  }
  std::string_view words[5];
  const size_t count = splitWords(std::string_view(line).substr(0, lastBlank), words, 4);
  // Tested before the word count, so that a bad number is reported as such even when the rest is
  // malformed too.
  if (count == 0 || !parseSequence(words[0], entry.seq)) {
    problem = sequenceProblem();
    return false;
  }
  // Four words are the number and the three value fields; the array's fifth place lets a surplus
  // word show up in count.
  if (count != 4 || !parseValueFields(words + 1, entry.type, entry.key, entry.number)) {
    problem = "malformed value";
    return false;
  }
  return true;
}

std::string journalLine(const JournalEntry& entry) {
  // The sum is taken over body without the space that follows it, just as parseJournalLine cuts
  // the line at its last space.
  const std::string body = std::to_string(entry.seq) + ' ' + entry.type + ' ' + entry.key + ' ' +
                           std::to_string(entry.number);
  return body + ' ' + hexOf(crcOf(body.data(), body.size())) + "\n";
}

}  // namespace engine::settings
