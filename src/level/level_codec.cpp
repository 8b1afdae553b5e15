/*
 * Converts between a map document and level text, using one in-place swap for both directions
 * because it is its own inverse. Encoding swaps after Base64 and decoding swaps before it, so
 * chunk positions count encoded characters. The two converters report failure as false with a
 * message in error.
 */
#include "level/level_codec.h"

#include "engine/base64.h"

#include <algorithm>

namespace quarn::level {
namespace {

std::string tooShortMessage(std::size_t length) {
  return "level text is " + std::to_string(length) + " characters long; its two exchanged chunks need at least " +
         std::to_string(kMinLevelTextLength);
}

}  // namespace

bool exchangeChunks(std::string& text) {
  if (!fitsChunks(text.size())) return false;
  // At the minimum of 128 characters, A covers 40 to 55 and B 56 to 71: the ranges touch without
  // overlapping, as swap_ranges requires.
  const auto a = text.begin() + static_cast<std::ptrdiff_t>(kChunkAOffset);
  const auto b = text.end() - static_cast<std::ptrdiff_t>(kChunkBEndOffset);
  std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(kChunkLength), b);
  return true;
}

bool encodeLevelText(std::string_view document, std::string& text, std::string& error) {
  text = engine::base64Encode(document);
  if (!exchangeChunks(text)) {
    error = tooShortMessage(text.size());
    text.clear();
    return false;
  }
  return true;
}

bool decodeLevelText(std::string_view text, std::string& document, std::string& error) {
  document.clear();
  if (!fitsChunks(text.size())) {
    error = tooShortMessage(text.size());
    return false;
  }
  // The chunk positions count characters, so a line break (an editor's final
  // newline, say) would move chunk B and silently spoil the document.
  const std::size_t space = text.find_first_of(" \t\r\n");
  if (space != std::string_view::npos) {
    error = "level text has whitespace at character " + std::to_string(space) + "; it must be one unbroken line";
    return false;
  }
  // The view is read-only, so the swap works on a copy; the length check above means it cannot
  // fail here.
  std::string plain(text);
  exchangeChunks(plain);
  if (!engine::base64Decode(plain, document)) {
    error = "level text is not valid Base64";
    return false;
  }
  const std::size_t zero = document.find('\0');
  if (zero != std::string::npos) document.resize(zero);
  return true;
}

}  // namespace quarn::level
