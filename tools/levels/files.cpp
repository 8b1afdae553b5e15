/*
 * Reads and writes whole files in binary mode, so that line ends and packed data pass unchanged.
 * Failures come back as false with a message. loadLevelDocument() builds on readFile() and decodes
 * only files whose name has the shipped suffix.
 */
#include "files.h"

#include "level/level_codec.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quarn::levels {

bool readFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file is no failure here: it gives empty text and true.
  if (in.bad()) {
    error = path + ": cannot read";
    return false;
  }
  text = buffer.str();
  return true;
}

bool writeFile(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": cannot create: " + std::strerror(errno);
    return false;
  }
  out << text;
  // Closing flushes the buffer, so a failed last write shows only in the check after it.
  out.close();
  if (!out) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

bool isShippedLevel(std::string_view path) {
  constexpr std::string_view kShippedSuffix = ".pvr.ccz";
  // The length test comes first, since the subtraction would wrap for a shorter path.
  return path.size() >= kShippedSuffix.size() && path.substr(path.size() - kShippedSuffix.size()) == kShippedSuffix;
}

bool loadLevelDocument(const std::string& path, std::string& document, std::string& error) {
  std::string text;
  if (!readFile(path, text, error)) return false;
  if (!isShippedLevel(path)) {
    document = std::move(text);
    return true;
  }
  if (!quarn::level::decodeLevelText(text, document, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace quarn::levels
