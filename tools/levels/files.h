#pragma once

#include <string>
#include <string_view>

namespace quarn::levels {

/// Reads a whole file; on failure error names the file and the reason.
bool readFile(const std::string& path, std::string& text, std::string& error);
/// Writes a whole file; on failure error names the file and the reason.
bool writeFile(const std::string& path, const std::string& text, std::string& error);

/// True for the name of a shipped level file (".pvr.ccz").
bool isShippedLevel(std::string_view path);
/// The map document of a level file: a source as it is, a shipped level decoded.
bool loadLevelDocument(const std::string& path, std::string& document, std::string& error);

}  // namespace quarn::levels
