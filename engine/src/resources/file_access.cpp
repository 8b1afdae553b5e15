/*
 * Finds resource files by name and reads them whole. A name is tried in each search path in order,
 * with relative paths taken from the resource root, and the first regular file wins. The reading
 * methods resolve the name this way and then share one routine that works on a plain path. The
 * free functions at the end work out a root folder.
 */
#include "engine/resources/file_access.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool isRegularFile(const std::string& path) {
  // With an error code, an unreadable path counts as no file instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

FileAccess& FileAccess::instance() {
  static FileAccess access;
  return access;
}

void FileAccess::setResourceRoot(const std::string& folder) {
  root_ = folder.empty() ? "." : folder;
}

void FileAccess::appendSearchPath(const std::string& folder) {
  if (std::find(paths_.begin(), paths_.end(), folder) == paths_.end()) {
    paths_.push_back(folder);
  }
}

void FileAccess::prependSearchPath(const std::string& folder) {
  // A folder already listed keeps its place and is not moved to the front.
  if (std::find(paths_.begin(), paths_.end(), folder) == paths_.end()) {
    paths_.insert(paths_.begin(), folder);
  }
}

std::vector<std::string> FileAccess::searchPaths() const {
  std::vector<std::string> out;
  out.reserve(paths_.size());
  for (const std::string& p : paths_) {
    out.push_back(resolveFolder(p));
  }
  return out;
}

// The one empty entry stands for the resource root itself.
void FileAccess::resetSearchPaths() { paths_ = {""}; }

std::string FileAccess::resolveFolder(const std::string& folder) const {
  if (folder.empty()) {
    return root_;
  }
  if (fs::path(folder).is_absolute()) {
    return folder;
  }
  return (fs::path(root_) / folder).string();
}

std::string FileAccess::fullPath(const std::string& name) const {
  if (name.empty()) {
    return "";
  }
  // Absolute names bypass the search paths.
  if (fs::path(name).is_absolute()) {
    return isRegularFile(name) ? name : "";
  }
  // With the paths "mod" and "", a file in the root's mod folder hides one of the same name in the
  // root.
  for (const std::string& p : paths_) {
    std::string candidate = (fs::path(resolveFolder(p)) / name).lexically_normal().string();
    if (isRegularFile(candidate)) {
      return candidate;
    }
  }
  return "";
}

bool FileAccess::readText(const std::string& name, std::string& out, std::string& error) const {
  out.clear();
  std::string path = fullPath(name);
  if (path.empty()) {
    error = name + ": file not found in the search paths";
    return false;
  }
  return readWholeFile(path, out, error);
}

bool FileAccess::readBytes(const std::string& name, std::vector<std::uint8_t>& out,
                           std::string& error) const {
  std::string text;
  out.clear();
  if (!readText(name, text, error)) {
    return false;
  }
  // The file is opened in binary mode, so going through a string changes no byte.
  out.assign(text.begin(), text.end());
  return true;
}

bool readWholeFile(const std::string& path, std::string& out, std::string& error) {
  out.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = path + ": cannot open (" + std::strerror(errno) + ")";
    return false;
  }
  char buffer[64 * 1024];
  while (true) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    out.append(buffer, got);
    // Only a read that yields nothing is examined for end of file or an error.
    if (got > 0) {
      continue;
    }
    if (std::ferror(file) == 0 || errno != EINTR) {
      break;
    }
    std::clearerr(file);  // a signal (a profiler's, a fuzzer's timer) is no read error
  }
  const bool failed = std::ferror(file) != 0;
  // Saved because fclose may overwrite errno.
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    out.clear();
    error = path + ": cannot read (" + std::strerror(readErrno) + ")";
    return false;
  }
  return true;
}

std::string executableDirectory() {
  std::error_code ec;
  // On Linux this link names the running program; where it cannot be read, the current folder is
  // used.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) {
    return ".";
  }
  return exe.parent_path().string();
}

// An explicit option wins, unchecked. Next comes an installed folder if it exists, so a program in
// /usr/bin uses /usr/share/quarn, and last the res folder beside the program, whether or not it
// exists.
std::string resolveResourceRoot(const std::string& dataOption, const std::string& executableDir) {
  if (!dataOption.empty()) {
    return dataOption;
  }
  fs::path exeDir = executableDir.empty() ? fs::path(executableDirectory()) : fs::path(executableDir);
  std::error_code ec;
  fs::path installed = (exeDir / ".." / "share" / "quarn").lexically_normal();
  if (fs::is_directory(installed, ec)) {
    return installed.string();
  }
  return (exeDir / "res").string();
}

}  // namespace engine
