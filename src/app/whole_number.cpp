#include "app/whole_number.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Eighteen decimal digits always fit in a 64-bit long, so strtol cannot overflow.
constexpr std::size_t kMostDigits = 18;

}  // namespace

bool parseWholeNumber(const std::string& text, long low, long high, long& out) {
    if (text.empty() || text.size() > kMostDigits) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || value < low || value > high) return false;
    out = value;
    return true;
}
