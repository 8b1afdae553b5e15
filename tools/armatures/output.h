// Writing an armature's three files: the packed picture as a texture archive,
// its property-list sheet and the definition.
#pragma once

#include <string>

#include "characters.h"

namespace rig {

/// Writes <folder>/<name>.pvr.ccz, .plist and .xml. Returns false with error set on failure.
bool writeArmatureFiles(const Built& built, const std::string& folder, std::string& error);

/// The archive nonce of a file: derived from its name and pixels, so that
/// rebuilding gives the same bytes while different pictures get different
/// counter starts.
std::uint64_t archiveNonce(const std::string& fileName, const canvas::Image& picture);

}  // namespace rig
