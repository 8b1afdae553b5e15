/*
 * Does the disk work for saved settings: replacing a file whole, appending, setting a damaged file
 * aside and holding a lock. A replacement is written to a temporary file first and renamed over
 * the target once its bytes are out. A helper repeats calls that a signal interrupted, and
 * failures are turned into text from errno before later calls can change it. No state is kept
 * between calls, so a returned descriptor is the caller's to close.
 */
#include "resources/settings_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/resources/save_files.h"

namespace engine::settings {
namespace {

// Numbered copies after this many are not worth keeping apart.
constexpr int kMostBadCopies = 99;

// Describes the latest failure, so call it before anything else can change errno.
std::string reason() { return std::strerror(errno); }

// A signal (the fuzzer's timer, a profiler) must not turn into a failed save.
template <class Call>
auto retried(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) {
    result = call();
  }
  return result;
}

}  // namespace

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // A write may take fewer bytes than asked: if 60 of 100 go out, the next turn sends the other
    // 40.
    const ssize_t n = retried([&] { return ::write(fd, data, size); });
    if (n < 0) {
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int openForAppend(const std::string& path) {
  return retried([&] { return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644); });
}

bool replaceFile(const std::string& path, const std::string& text, bool sync, std::string& problem) {
  const std::string temp = path + ".tmp";
  const int fd = retried([&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); });
  if (fd < 0) {
    problem = temp + ": cannot create (" + reason() + ")";
    return false;
  }
  // The sync comes before the rename, so that a power cut cannot leave path naming content that
  // never reached the disk.
  bool ok = writeAll(fd, text.data(), text.size()) && (!sync || retried([&] { return ::fsync(fd); }) == 0);
  if (!ok) {
    problem = temp + ": cannot write (" + reason() + ")";
  }
  // Not repeated after a signal: Linux has released the descriptor by then, and a second close
  // could hit one opened meanwhile.
  if (::close(fd) != 0 && ok) {
    problem = temp + ": cannot write (" + reason() + ")";
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    problem = path + ": cannot replace it with " + temp + " (" + reason() + ")";
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
  }
  return ok;
}

void syncFolder(const std::string& folder) {
  // A rename is sure to outlast a power cut only once its folder is synced too. Failure here is
  // not reported.
  const int fd = retried([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd >= 0) {
    retried([&] { return ::fsync(fd); });
    ::close(fd);
  }
}

std::string freeBadName(SaveFiles& files, const std::string& path) {
  std::string name = path + ".bad";
  for (int copy = 2; copy <= kMostBadCopies && files.exists(name); ++copy) {
    name = path + ".bad." + std::to_string(copy);
  }
  return name;
}

bool keepAsBad(SaveFiles& files, const std::string& path, std::string& kept, std::string& problem) {
  kept = freeBadName(files, path);
  if (!files.rename(path, kept)) {
    problem = "cannot rename it to " + kept + " (" + reason() + ")";
    return false;
  }
  return true;
}

int lockFile(const std::string& path, bool& held) {
  held = false;
  int fd = retried([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644); });
  if (fd < 0) {
    // A folder the player may not write to can still be locked against
    // another copy through a lock file already there.
    fd = retried([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
  }
  if (fd < 0) {
    return -1;
  }
  if (retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
    // Read errno before close can change it. Only EWOULDBLOCK means that the lock is taken.
    held = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
  }
  return fd;
}

void unlockFile(int fd) {
  if (fd >= 0) {
    ::close(fd);  // closing drops the lock
  }
}

}  // namespace engine::settings
