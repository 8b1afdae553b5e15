#pragma once

// The file operations of the settings store on disk. Each failing one says which file
// failed and why, in words fit for a warning.

#include <string>

namespace engine {
class SaveFiles;
}

namespace engine::settings {

/// Writes text to path through path.tmp (write, sync unless told not to,
/// rename), so that path holds either its old or its new content whatever
/// happens. On failure problem names the file that failed and the reason.
bool replaceFile(const std::string& path, const std::string& text, bool sync, std::string& problem);

void syncFolder(const std::string& folder);

/// Writes all of data to fd, retrying after signals; false on an error.
bool writeAll(int fd, const char* data, size_t size);

/// Opens path for appending (created if need be); -1 on failure.
int openForAppend(const std::string& path);

/// The first of path.bad, path.bad.2, path.bad.3 ... that does not exist, so
/// that a later damage never overwrites the copy of an earlier one.
std::string freeBadName(SaveFiles& files, const std::string& path);

/// Renames path to a free ".bad" name; kept is that name. On failure problem
/// says why and the file stays where it was.
bool keepAsBad(SaveFiles& files, const std::string& path, std::string& kept, std::string& problem);

/// An exclusive advisory lock on path (created if need be), held until
/// unlockFile. Returns the descriptor, or -1: held is then true when another
/// process holds the lock, false when the file cannot be opened at all.
int lockFile(const std::string& path, bool& held);
void unlockFile(int fd);

}  // namespace engine::settings
