#pragma once

// Text of numbers and outcomes as a default-formatted string stream writes
// them: ints in decimal, floats with up to six significant digits ("0.5",
// "1e+07"), outcomes as their integer value.

#include <string>

#include "screens/stage_type.h"

namespace patch {

std::string to_string(int value);
std::string to_string(float value);
std::string to_string(const char* text);
std::string to_string(StageType type);

}  // namespace patch
