#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Finds and reads the game's files. Relative names are looked up in the
/// search paths in order; relative search paths are taken relative to the
/// resource root, which is itself searched first unless paths are prepended.
/// Absolute names are used as they stand. Main thread only.
class FileAccess {
 public:
  static FileAccess& instance();

  /// The folder holding the shipped content (see resolveResourceRoot).
  void setResourceRoot(const std::string& folder);
  const std::string& resourceRoot() const { return root_; }

  /// Adds a folder to search after (append) or before (prepend) the others.
  /// Adding a folder already in the list moves nothing and adds nothing.
  void appendSearchPath(const std::string& folder);
  void prependSearchPath(const std::string& folder);
  /// The search folders in lookup order, resolved against the root.
  std::vector<std::string> searchPaths() const;
  /// Back to the root alone (tests).
  void resetSearchPaths();

  /// The full path of an existing regular file, or "" when none is found.
  std::string fullPath(const std::string& name) const;
  bool exists(const std::string& name) const { return !fullPath(name).empty(); }

  /// Reads a whole file. On failure returns false and sets error to a
  /// message naming the file and the problem.
  bool readBytes(const std::string& name, std::vector<std::uint8_t>& out, std::string& error) const;
  bool readText(const std::string& name, std::string& out, std::string& error) const;

 private:
  std::string resolveFolder(const std::string& folder) const;

  std::string root_ = ".";
  // Entries as given; "" stands for the root itself.
  std::vector<std::string> paths_{""};
};

/// Reads a whole file given by its real path (no search). Same error rules.
bool readWholeFile(const std::string& path, std::string& out, std::string& error);

/// The resource root to use: dataOption (the value of "--data DIR") when not
/// empty; else the installed data folder ("<exe dir>/../share/quarn") when it
/// exists; else "res" next to the executable. executableDir "" means the
/// running program's own folder.
std::string resolveResourceRoot(const std::string& dataOption, const std::string& executableDir = "");

/// The folder of the running executable ("." when it cannot be found).
std::string executableDirectory();

}  // namespace engine
