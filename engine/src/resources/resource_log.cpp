/*
 * Sends resource warnings to a replaceable sink, or to stderr when none is set. Messages are first
 * made printable, since they may quote raw file content or names, and a mutex covers both using
 * and swapping the sink.
 */
#include "engine/resources/resource_log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

constexpr size_t kLongestExcerpt = 40;  // characters of file content quoted in a message

// The settings writer thread may warn too, so the sink is guarded.
std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

ResourceLogSink& currentSink() {
  static ResourceLogSink sink;
  return sink;
}

bool continuation(const std::string& text, size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// Bytes of the valid, printable UTF-8 character starting at text[at] (0 when
// there is none). C1 control characters, overlong forms and surrogates are
// not printable.
size_t printableCharacterLength(const std::string& text, size_t at) {
  // Valid lead bytes decide the length, and the bytes after them are then checked. Plain ASCII
  // takes the short way out; control characters and DEL end up at 0.
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead >= 0x20 && lead < 0x7F) {
    return 1;
  }
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    // The bounds check in continuation makes a character cut off by the end of the text count as
    // invalid, and it ensures that text[at + 1] below exists.
    if (!continuation(text, at + i)) {
      return 0;
    }
  }
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const bool c1Control = lead == 0xC2 && second < 0xA0;
  const bool overlong = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90);
  const bool surrogate = lead == 0xED && second >= 0xA0;
  const bool beyondUnicode = lead == 0xF4 && second >= 0x90;
  return c1Control || overlong || surrogate || beyondUnicode ? 0 : length;
}

}  // namespace

std::string printableText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t length = printableCharacterLength(text, at);
    if (length > 0) {
      out.append(text, at, length);
      at += length;
      continue;
    }
    // Only one byte is escaped before trying again, so a valid character right after a bad byte
    // survives. A line break becomes \x0A, which keeps a message on one line.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
    out += escaped;
    ++at;
  }
  return out;
}

std::string quotedExcerpt(const std::string& text) {
  if (text.size() <= kLongestExcerpt) {
    return "\"" + printableText(text) + "\"";
  }
  size_t cut = kLongestExcerpt;
  // If byte 40 continues a character begun at byte 39, the cut moves back to 39. The limit counts
  // bytes before escaping, so the result can be longer.
  while (cut > 0 && continuation(text, cut)) {
    --cut;  // not inside a character
  }
  return "\"" + printableText(text.substr(0, cut)) + "...\"";
}

void logResourceWarning(const std::string& message) {
  const std::string printable = printableText(message);
  std::lock_guard<std::mutex> lock(sinkMutex());
  // The sink runs with the mutex held, so it must not log a warning or replace the sink itself:
  // the mutex is not recursive.
  if (currentSink()) {
    currentSink()(printable);
  } else {
    std::fprintf(stderr, "warning: %s\n", printable.c_str());
  }
}

ResourceLogSink setResourceLogSink(ResourceLogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  // Returns the previous sink so that a caller can put it back. An empty sink brings back the
  // stderr output.
  return std::exchange(currentSink(), std::move(sink));
}

}  // namespace engine
