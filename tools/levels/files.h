#pragma once

#include <string>

namespace quarn::levels {

/// Reads a whole file; on failure error names the file and the reason.
bool readFile(const std::string& path, std::string& text, std::string& error);
/// Writes a whole file; on failure error names the file and the reason.
bool writeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace quarn::levels
