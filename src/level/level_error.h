#pragma once

#include <string>

namespace quarn::level {

/// Why the last level that failed to load could not be used, naming the
/// level and the problem; "" once a level has loaded. The game scene shows it.
const std::string& lastLevelError();

/// Records (and reports once, as a resource warning) why a level is unusable.
void reportLevelError(const std::string& message);
/// Forgets the last error (a level has loaded).
void clearLevelError();

}  // namespace quarn::level
