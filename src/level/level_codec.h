#pragma once

// The level text: Base64 of a level's map document with two fixed chunks
// exchanged, so that a level file does not read as Base64 at a glance. The
// game decodes it when a level loads; the level tool encodes and decodes it.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn::level {

/// Characters in each of the two exchanged chunks.
constexpr std::size_t kChunkLength = 16;
/// Chunk A starts this many characters after the start of the text.
constexpr std::size_t kChunkAOffset = 40;
/// Chunk B starts this many characters before the end of the text.
constexpr std::size_t kChunkBEndOffset = 72;
/// Shortest text that holds both chunks without overlap. Every real level is
/// several kilobytes long, far beyond it.
constexpr std::size_t kMinLevelTextLength = kChunkAOffset + kChunkLength + kChunkBEndOffset;

static_assert(kChunkBEndOffset >= kChunkLength, "chunk B must lie inside the text");

/// True when a text of this many characters holds both chunks apart.
constexpr bool fitsChunks(std::size_t length) { return length >= kMinLevelTextLength; }

/// Exchanges chunk A and chunk B in place. Applied twice it gives the text
/// back. A text too short for the chunks is left unchanged and gives false.
bool exchangeChunks(std::string& text);

/// Makes the level text of a document: Base64 without line breaks, then the
/// chunk exchange. Fails with a message in error (and text empty) when the
/// encoded document would be too short for the chunks.
bool encodeLevelText(std::string_view document, std::string& text, std::string& error);

/// Turns a level text back into its document: undo the exchange, decode the
/// Base64 and keep everything before the first zero byte. Fails with a
/// message in error (and document empty) for a text that is too short, holds
/// whitespace (the chunk positions would shift) or is not valid Base64. The
/// message does not name the file; callers put the file or level in front.
bool decodeLevelText(std::string_view text, std::string& document, std::string& error);

}  // namespace quarn::level
