/*
 * Provides two implementations of the file operations that saving needs: one on the real disk, and
 * one in memory that imitates its results and errno values. The memory version keeps file texts
 * and folder names in containers, hands out numbers as handles, and can produce the state that a
 * killed process would leave behind.
 */
#include "engine/resources/save_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/resources/file_access.h"
#include "resources/settings_files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Passes each operation on to the system or the settings helpers and holds no state, so a single
// shared instance serves all callers.
class DiskSaveFiles : public SaveFiles {
 public:
  void createFolders(const std::string& folder, std::error_code& ec) override {
    fs::create_directories(folder, ec);
  }
  bool exists(const std::string& path) override {
    struct stat info;
    // Uses lstat, so a symbolic link counts as existing even when its target does not.
    return ::lstat(path.c_str(), &info) == 0;
  }
  bool read(const std::string& path, std::string& text, std::string& error) override {
    return readWholeFile(path, text, error);
  }
  bool replace(const std::string& path, const std::string& text, bool sync, std::string& problem) override {
    return settings::replaceFile(path, text, sync, problem);
  }
  void syncFolder(const std::string& folder) override { settings::syncFolder(folder); }
  bool rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  bool truncate(const std::string& path, std::uint64_t size) override {
    return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
  }
  int openForAppend(const std::string& path) override { return settings::openForAppend(path); }
  bool append(int handle, const std::string& text) override {
    return settings::writeAll(handle, text.data(), text.size());
  }
  bool empty(int handle) override { return ::ftruncate(handle, 0) == 0; }
  void close(int handle) override { ::close(handle); }
  int lock(const std::string& path, bool& held) override { return settings::lockFile(path, held); }
  void unlock(int handle) override { settings::unlockFile(handle); }
};

// The folder part of a path as the store builds them ("folder/name").
std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // Keeps the slash for entries directly under the root: "/a" gives "/", "a/b" gives "a", and a
  // bare name gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::shared_ptr<SaveFiles> diskSaveFiles() {
  static const std::shared_ptr<SaveFiles> disk = std::make_shared<DiskSaveFiles>();
  return disk;
}

void MemorySaveFiles::createFolders(const std::string& folder, std::error_code& ec) {
  ec.clear();
  // Works from the deepest folder up to the root or to the end of a relative path. A file standing
  // where a folder is needed stops it with an error.
  for (std::string at = folder; !at.empty() && at != "/"; at = parentOf(at)) {
    if (files_.count(at) != 0) {
      ec = std::make_error_code(std::errc::not_a_directory);
      return;
    }
    if (!folders_.insert(at).second) {
      return;  // its parents are there too
    }
  }
}

bool MemorySaveFiles::exists(const std::string& path) {
  return files_.count(path) != 0 || folders_.count(path) != 0;
}

// Stands in for the system's checks when a file is made: the parent must exist and the path must
// not be a folder. The root and the empty parent of a bare name count as present. The reason goes
// into errno, as a system call would leave it.
bool MemorySaveFiles::canCreate(const std::string& path) const {
  const std::string parent = parentOf(path);
  if (!parent.empty() && parent != "/" && folders_.count(parent) == 0) {
    errno = ENOENT;
    return false;
  }
  if (folders_.count(path) != 0) {
    errno = EISDIR;
    return false;
  }
  return true;
}

bool MemorySaveFiles::read(const std::string& path, std::string& text, std::string& error) {
  const auto file = files_.find(path);
  if (file == files_.end()) {
    error = folders_.count(path) != 0 ? path + ": cannot read (" + std::generic_category().message(EISDIR) + ")"
                                      : path + ": cannot open (" + std::generic_category().message(ENOENT) + ")";
    return false;
  }
  text = file->second;
  return true;
}

bool MemorySaveFiles::replace(const std::string& path, const std::string& text, bool, std::string& problem) {
  // No temporary file is stored; its path is only checked, so that a missing folder is reported
  // against the temporary name. The sync flag has no effect in memory.
  const std::string temp = path + ".tmp";
  if (!canCreate(temp)) {
    problem = temp + ": cannot create (" + std::generic_category().message(errno) + ")";
    return false;
  }
  if (folders_.count(path) != 0) {
    problem = path + ": cannot replace it with " + temp + " (" + std::generic_category().message(EISDIR) + ")";
    return false;
  }
  files_[path] = text;
  return true;
}

bool MemorySaveFiles::rename(const std::string& from, const std::string& to) {
  const auto file = files_.find(from);
  if (file == files_.end()) {
    errno = folders_.count(from) ? EISDIR : ENOENT;  // the store renames files only
    return false;
  }
  // Checked before anything changes, so a failed rename leaves the source in place.
  if (!canCreate(to)) {
    return false;
  }
  // The text is taken out before the erase, which makes the iterator invalid. Renaming a file to
  // its own name also works this way, since the entry is simply put back.
  std::string text = std::move(file->second);
  files_.erase(file);
  files_[to] = std::move(text);
  return true;
}

bool MemorySaveFiles::truncate(const std::string& path, std::uint64_t size) {
  const auto file = files_.find(path);
  if (file == files_.end()) {
    errno = folders_.count(path) ? EISDIR : ENOENT;
    return false;
  }
  // A size beyond the current end pads the text with zero bytes, as truncate does on disk.
  file->second.resize(static_cast<size_t>(size));
  return true;
}

int MemorySaveFiles::openForAppend(const std::string& path) {
  if (files_.count(path) == 0 && !canCreate(path)) {
    return -1;
  }
  // Creates an empty file if there is none and leaves existing text untouched.
  files_[path];
  open_[nextHandle_] = path;
  // Open files and locks draw on the same counter, so a number is never both kinds of handle and
  // closing one cannot release the other.
  return nextHandle_++;
}

bool MemorySaveFiles::append(int handle, const std::string& text) {
  const auto open = open_.find(handle);
  if (open == open_.end()) {
    errno = EBADF;
    return false;
  }
  files_[open->second] += text;
  return true;
}

bool MemorySaveFiles::empty(int handle) {
  const auto open = open_.find(handle);
  if (open == open_.end()) {
    errno = EBADF;
    return false;
  }
  files_[open->second].clear();
  return true;
}

void MemorySaveFiles::close(int handle) { open_.erase(handle); }

// A return of -1 has two meanings that held tells apart: true when the path is already locked,
// false when the lock file cannot be created. The lock file itself stays after unlock.
int MemorySaveFiles::lock(const std::string& path, bool& held) {
  held = false;
  if (files_.count(path) == 0 && !canCreate(path)) {
    return -1;
  }
  files_[path];
  if (!locked_.insert(path).second) {
    held = true;
    errno = EWOULDBLOCK;
    return -1;
  }
  locks_[nextHandle_] = path;
  return nextHandle_++;
}

void MemorySaveFiles::unlock(int handle) {
  const auto lock = locks_.find(handle);
  // An unknown or already released handle is ignored.
  if (lock != locks_.end()) {
    locked_.erase(lock->second);
    locks_.erase(lock);
  }
}

void MemorySaveFiles::put(const std::string& path, std::string text) {
  std::error_code ignored;
  createFolders(parentOf(path), ignored);
  files_[path] = std::move(text);
}

// Copies files and folders but not open handles or locks, because those end with the process that
// held them. The copy is independent, so later writes to either side do not show in the other.
std::shared_ptr<MemorySaveFiles> MemorySaveFiles::afterKill() const {
  auto copy = std::make_shared<MemorySaveFiles>();
  copy->folders_ = folders_;
  copy->files_ = files_;
  return copy;
}

}  // namespace engine
