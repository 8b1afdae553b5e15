/*
 * Holds one program-wide message: a new report replaces the previous one, and a reference from
 * lastLevelError sees later reports and clears.
 */
#include "level/level_error.h"

#include "engine/resources/resource_log.h"

namespace quarn::level {
namespace {

std::string& lastError() {
    static std::string message;
    return message;
}

}  // namespace

const std::string& lastLevelError() { return lastError(); }

void reportLevelError(const std::string& message) {
    lastError() = message;
    engine::logResourceWarning(message);
}

void clearLevelError() { lastError().clear(); }

}  // namespace quarn::level
