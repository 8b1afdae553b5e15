/*
 * Turns ints, floats, C strings and stage outcomes into text, with a fresh stream for each number.
 */
#include "app/patch_to_string.h"

#include <cassert>
#include <sstream>

namespace patch {

std::string to_string(int value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string to_string(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string to_string(const char* text) {
    assert(text != nullptr);
    // A null text yields an empty string where asserts are compiled out.
    return text != nullptr ? std::string(text) : std::string();
}

std::string to_string(StageType type) { return to_string(static_cast<int>(type)); }

}  // namespace patch
