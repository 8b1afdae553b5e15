#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>

namespace engine {

/// The file operations the settings store makes on its folder. The game
/// uses the real files (diskSaveFiles()); a fuzz target or a test can give
/// the store a folder in memory, which costs no system call.
/// Calls that fail leave the reason in errno unless they return a problem.
/// A handle is what openForAppend and lock return: 0 or more, -1 on failure.
class SaveFiles {
 public:
  virtual ~SaveFiles() = default;

  virtual void createFolders(const std::string& folder, std::error_code& ec) = 0;
  /// Whether anything (file, folder, link) is at path; links are not followed.
  virtual bool exists(const std::string& path) = 0;
  /// On failure error says "<path>: <problem>".
  virtual bool read(const std::string& path, std::string& text, std::string& error) = 0;
  /// Writes text to path through path.tmp, so that path holds either its old
  /// or its new content whatever happens. On failure problem names the file
  /// that failed and the reason.
  virtual bool replace(const std::string& path, const std::string& text, bool sync, std::string& problem) = 0;
  virtual void syncFolder(const std::string& folder) = 0;
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  virtual bool truncate(const std::string& path, std::uint64_t size) = 0;

  /// Opens path for appending, created if need be.
  virtual int openForAppend(const std::string& path) = 0;
  /// Appends all of text, going on after signals.
  virtual bool append(int handle, const std::string& text) = 0;
  /// Cuts the file open at handle to nothing.
  virtual bool empty(int handle) = 0;
  virtual void close(int handle) = 0;

  /// An exclusive advisory lock on path (created if need be), held until
  /// unlock. -1: held is then true when another holder has the lock, false
  /// when the file cannot be opened at all.
  virtual int lock(const std::string& path, bool& held) = 0;
  virtual void unlock(int handle) = 0;
};

/// The real file system, shared by every store that is given no other.
std::shared_ptr<SaveFiles> diskSaveFiles();

/// Folders and files in memory, by the paths the store builds. Creating a
/// file needs its folder, a folder cannot be replaced by a file, and a lock
/// held here is refused to a second locker, as on disk. Nothing fails
/// otherwise (no full disk, no permissions). Not safe across threads: give
/// it to stores without their writer thread.
class MemorySaveFiles : public SaveFiles {
 public:
  void createFolders(const std::string& folder, std::error_code& ec) override;
  bool exists(const std::string& path) override;
  bool read(const std::string& path, std::string& text, std::string& error) override;
  bool replace(const std::string& path, const std::string& text, bool sync, std::string& problem) override;
  void syncFolder(const std::string&) override {}
  bool rename(const std::string& from, const std::string& to) override;
  bool truncate(const std::string& path, std::uint64_t size) override;
  int openForAppend(const std::string& path) override;
  bool append(int handle, const std::string& text) override;
  bool empty(int handle) override;
  void close(int handle) override;
  int lock(const std::string& path, bool& held) override;
  void unlock(int handle) override;

  /// Puts text at path as it is (its folder is created too).
  void put(const std::string& path, std::string text);
  /// The files by path.
  const std::map<std::string, std::string>& files() const { return files_; }
  /// The folders and files as a kill would leave them: no handle open, no
  /// lock held.
  std::shared_ptr<MemorySaveFiles> afterKill() const;

 private:
  bool canCreate(const std::string& path) const;

  std::set<std::string> folders_;
  std::map<std::string, std::string> files_;
  std::map<int, std::string> open_;  // handle -> path
  std::set<std::string> locked_;
  std::map<int, std::string> locks_;  // handle -> path
  int nextHandle_ = 0;
};

}  // namespace engine
