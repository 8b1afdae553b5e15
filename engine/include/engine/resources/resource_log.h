#pragma once

#include <functional>
#include <string>

namespace engine {

/// Reports a problem with a resource file (bad data, missing file). Goes to
/// stderr unless a sink is installed. Messages name the file and the problem.
void logResourceWarning(const std::string& message);

/// Replaces where resource warnings go (tests capture them); an empty
/// function restores stderr. Returns the previous sink.
using ResourceLogSink = std::function<void(const std::string&)>;
ResourceLogSink setResourceLogSink(ResourceLogSink sink);

}  // namespace engine
