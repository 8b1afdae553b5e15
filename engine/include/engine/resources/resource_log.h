#pragma once

#include <functional>
#include <string>

namespace engine {

/// Reports a problem with a resource file (bad data, missing file). Goes to
/// stderr unless a sink is installed. Messages name the file and the problem;
/// bytes that are not printable reach neither stderr nor the sink as they are
/// (see printableText).
void logResourceWarning(const std::string& message);

/// Replaces where resource warnings go (tests capture them); an empty
/// function restores stderr. Returns the previous sink.
using ResourceLogSink = std::function<void(const std::string&)>;
ResourceLogSink setResourceLogSink(ResourceLogSink sink);

/// The text with every byte that is not printable ASCII or part of a valid
/// UTF-8 character written as \xNN, so that a damaged file cannot put
/// control characters on a terminal.
std::string printableText(const std::string& text);

/// A piece of a file's content for a message: in double quotes, printable,
/// and cut after 40 characters with "...".
std::string quotedExcerpt(const std::string& text);

}  // namespace engine
