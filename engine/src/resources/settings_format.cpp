#include "resources/settings_format.h"

#include <zlib.h>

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
constexpr size_t kChecksumDigits = 8;
constexpr size_t kLongestSequenceText = 19;  // digits of kLargestSequence

std::uint32_t crcOf(const char* data, size_t size) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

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
bool parseSequence(const std::string& text, std::uint64_t& seq) {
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
    if (c <= ' ' || c > '~') {
      return false;
    }
  }
  return true;
}

namespace {

bool parseValueFields(std::istringstream& in, char& type, std::string& key, std::int32_t& number) {
  std::string typeText;
  long long value = 0;
  if (!(in >> typeText >> key >> value) || typeText.size() != 1 || !validKey(key)) {
    return false;
  }
  type = typeText[0];
  const bool inRange = type == 'b' ? (value == 0 || value == 1)
                                   : (type == 'i' && value >= INT32_MIN && value <= INT32_MAX);
  if (!inRange || !(in >> std::ws).eof()) {
    return false;
  }
  number = static_cast<std::int32_t>(value);
  return true;
}

// A stream over text, reused: making a stream costs more than the parse of a
// line, and loading reads every journal line.
std::istringstream& streamOver(const std::string& text) {
  thread_local std::istringstream stream;
  stream.str(text);
  stream.clear();
  return stream;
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
  const size_t crcLine = text.rfind(kChecksumPrefix);
  if (crcLine == std::string::npos || (crcLine != 0 && text[crcLine - 1] != '\n')) {
    problem = "no checksum line";
    return false;
  }
  const size_t digits = crcLine + std::strlen(kChecksumPrefix);
  std::uint32_t stored = 0;
  if (text.size() != digits + kChecksumDigits + 1 || text.back() != '\n' ||
      !parseHex(text.data() + digits, kChecksumDigits, stored)) {
    problem = "malformed checksum line";
    return false;
  }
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
  if (!std::getline(lines, line) || line.compare(0, prefix, kSequencePrefix) != 0) {
    problem = "line 2: no sequence line";
    return false;
  }
  if (!parseSequence(line.substr(prefix), seq)) {
    problem = "line 2: " + sequenceProblem();
    return false;
  }
  for (int lineNumber = 3; std::getline(lines, line); ++lineNumber) {
    std::istringstream& in = streamOver(line);
    char type = 0;
    std::string key;
    std::int32_t number = 0;
    if (!parseValueFields(in, type, key, number)) {
      problem = "line " + std::to_string(lineNumber) + ": malformed value line " + quotedExcerpt(line);
      return false;
    }
    values[key] = {type, number};
  }
  return true;
}

std::string snapshotText(const ValueMap& values, std::uint64_t seq) {
  std::string text = std::string(kMagicLine) + "\n" + kSequencePrefix + std::to_string(seq) + "\n";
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
  std::istringstream& in = streamOver(line.substr(0, lastBlank));
  std::string seqText;
  if (!(in >> seqText) || !parseSequence(seqText, entry.seq)) {
    problem = sequenceProblem();
    return false;
  }
  if (!parseValueFields(in, entry.type, entry.key, entry.number)) {
    problem = "malformed value";
    return false;
  }
  return true;
}

std::string journalLine(const JournalEntry& entry) {
  const std::string body = std::to_string(entry.seq) + ' ' + entry.type + ' ' + entry.key + ' ' +
                           std::to_string(entry.number);
  return body + ' ' + hexOf(crcOf(body.data(), body.size())) + "\n";
}

}  // namespace engine::settings
