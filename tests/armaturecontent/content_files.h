// Reading the shipped content the way the game does: files relative to the
// resource root res/, pictures decoded with the build's archive key.
#pragma once

#include <string>

#include "engine/resources/rgba_image.h"

namespace content_test {

/// Whole text of res/<name>; fails the calling test (returns "") when missing.
std::string readResText(const std::string& name);
/// Decoded picture res/<name> (PNG or texture archive with the build key).
bool readResPicture(const std::string& name, engine::RgbaImage& out, std::string& error);
bool resExists(const std::string& name);

}  // namespace content_test
