#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Encodes bytes as Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/")
/// and "=" padding, as one line without breaks. An empty input gives "".
std::string base64Encode(std::string_view bytes);

/// Decodes standard, padded Base64 into out and returns true.
/// ASCII whitespace (space, tab, CR, LF) is skipped anywhere, so wrapped text and
/// the indented data of map files decode as they stand. Everything else must be
/// exact: only alphabet characters, a length (without whitespace) that is a
/// multiple of 4, at most two "=" and only at the very end, and zero unused bits
/// in the last group. On any violation the function returns false and leaves
/// out empty, so a caller never sees half-decoded data.
bool base64Decode(std::string_view text, std::string& out);

}  // namespace engine
