#include "engine/resources/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cassert>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.txt";
constexpr const char* kJournalName = "settings.journal";
constexpr const char* kMagicLine = "quarn-settings 1";
constexpr const char* kSequencePrefix = "seq ";
constexpr std::uint64_t kLargestSequence = std::uint64_t{1} << 62;
constexpr size_t kLongestSequenceText = 19;  // digits of kLargestSequence

std::uint32_t crcOf(const char* data, size_t size) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

bool validKey(const std::string& key) {
  if (key.empty()) {
    return false;
  }
  for (char c : key) {
    if (c <= ' ' || c > '~') {
      return false;
    }
  }
  return true;
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Writes text to path through path.tmp: write, fsync, rename, so path holds
// either its old or its new content whatever happens.
bool replaceFileSynced(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  bool ok = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// A sequence number as the store writes it: decimal digits only, and far
// from the top of the range, since the next set counts on from it (a number
// that wrapped round would make every later journal entry look old).
bool parseSequence(const std::string& text, std::uint64_t& seq) {
  if (text.empty() || text.size() > kLongestSequenceText) {
    return false;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || value > kLargestSequence) {
    return false;
  }
  seq = value;
  return true;
}

bool parseValueFields(std::istringstream& in, char& type, std::string& key, std::int32_t& number) {
  std::string typeText;
  long long value = 0;
  if (!(in >> typeText >> key >> value) || typeText.size() != 1) {
    return false;
  }
  type = typeText[0];
  bool inRange = type == 'b' ? (value == 0 || value == 1)
                             : (type == 'i' && value >= INT32_MIN && value <= INT32_MAX);
  if (!inRange || !(in >> std::ws).eof()) {
    return false;
  }
  number = static_cast<std::int32_t>(value);
  return true;
}

// Parses a settings file; on failure sets problem.
template <class ValueMap>
bool parseSnapshot(const std::string& text, ValueMap& values, std::uint64_t& seq, std::string& problem) {
  values.clear();
  seq = 0;
  size_t crcLine = text.rfind("crc32 ");
  if (crcLine == std::string::npos || (crcLine != 0 && text[crcLine - 1] != '\n')) {
    problem = "no checksum line";
    return false;
  }
  unsigned long stored = 0;
  char tail = 0;
  if (std::sscanf(text.c_str() + crcLine, "crc32 %8lx%c", &stored, &tail) != 2 || tail != '\n' ||
      crcLine + 15 != text.size()) {
    problem = "malformed checksum line";
    return false;
  }
  if (crcOf(text.data(), crcLine) != stored) {
    problem = "checksum mismatch";
    return false;
  }
  std::istringstream lines(text.substr(0, crcLine));
  std::string line;
  if (!std::getline(lines, line) || line != kMagicLine) {
    problem = "unknown header";
    return false;
  }
  const size_t prefix = std::strlen(kSequencePrefix);
  if (!std::getline(lines, line) || line.compare(0, prefix, kSequencePrefix) != 0 ||
      !parseSequence(line.substr(prefix), seq)) {
    problem = "no sequence line";
    return false;
  }
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    char type = 0;
    std::string key;
    std::int32_t number = 0;
    if (!parseValueFields(in, type, key, number)) {
      problem = "malformed value line \"" + line + "\"";
      return false;
    }
    values[key] = {type, number};
  }
  return true;
}

std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}

SettingsStore*& sharedStore() {
  static SettingsStore* store = nullptr;
  return store;
}

std::function<std::string()>& folderProvider() {
  static std::function<std::string()> provider;
  return provider;
}

std::string& folderOption() {
  static std::string option;
  return option;
}

}  // namespace

SettingsStore::SettingsStore(const std::string& folder) : SettingsStore(folder, Options{}) {}

SettingsStore::SettingsStore(const std::string& folder, Options options)
    : folder_(folder), options_(options) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    logResourceWarning(folder_ + ": cannot create the save folder (" + ec.message() +
                       "); settings will not be kept");
  }
  load();
  openJournal();
  if (options_.writerThread) {
    writer_ = std::thread([this] { writerLoop(); });
  } else if (seq_ > foldedSeq_) {
    std::unique_lock<std::mutex> lock(mutex_);
    foldOnce(lock);
  }
}

SettingsStore::~SettingsStore() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) {
    writer_.join();
  }
  if (journalFd_ >= 0) {
    ::close(journalFd_);
  }
}

std::string SettingsStore::filePath() const { return (fs::path(folder_) / kFileName).string(); }

bool SettingsStore::boolValue(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  return it != values_.end() && it->second.number != 0;
}

int SettingsStore::intValue(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second.number;
}

bool SettingsStore::hasKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_.count(key) != 0;
}

void SettingsStore::setBool(const std::string& key, bool value) { set(key, 'b', value ? 1 : 0); }

void SettingsStore::setInt(const std::string& key, int value) { set(key, 'i', value); }

void SettingsStore::set(const std::string& key, char type, std::int32_t number) {
  assert(validKey(key) && "settings keys are printable ASCII without blanks");
  if (!validKey(key)) {
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  values_[key] = {type, number};
  ++seq_;
  if (journalFd_ >= 0 && !journalFailed_) {
    char body[256];
    int length = std::snprintf(body, sizeof body, "%" PRIu64 " %c %s %" PRId32, seq_, type,
                               key.c_str(), number);
    std::string line;
    if (length > 0 && static_cast<size_t>(length) < sizeof body) {
      line.assign(body, static_cast<size_t>(length));
    } else {
      line = std::to_string(seq_) + ' ' + type + ' ' + key + ' ' + std::to_string(number);
    }
    char crcText[16];
    std::snprintf(crcText, sizeof crcText, " %08" PRIx32 "\n", crcOf(line.data(), line.size()));
    line += crcText;
    unfoldedLines_.emplace_back(seq_, line);
    if (!writeAll(journalFd_, line.data(), line.size())) {
      journalFailed_ = true;
      lock.unlock();
      logResourceWarning(folder_ + "/" + kJournalName + ": cannot append (" +
                         std::strerror(errno) + "); settings are written less safely");
      lock.lock();
    }
  }
  if (!options_.writerThread) {
    foldOnce(lock);
    return;
  }
  bool unjournaled = journalFailed_;
  lock.unlock();
  wake_.notify_all();
  if (unjournaled) {
    // Without the journal only the settings file keeps the value.
    flush();
  }
}

void SettingsStore::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!options_.writerThread) {
    if (seq_ > foldedSeq_) {
      foldOnce(lock);
    }
    return;
  }
  flushWanted_ = seq_;
  wake_.notify_all();
  folded_.wait(lock, [this] { return foldedSeq_ >= flushWanted_ || stopping_; });
}

void SettingsStore::load() {
  std::string path = filePath();
  std::string backup = path + ".bak";
  std::string text, error, problem;
  std::uint64_t baseSeq = 0;
  std::error_code ec;
  bool mainExists = fs::exists(path, ec);
  bool loaded = false;
  if (mainExists) {
    if (readWholeFile(path, text, error)) {
      loaded = parseSnapshot(text, values_, baseSeq, problem);
    } else {
      problem = "unreadable";
    }
  }
  if (loaded) {
    lastGoodText_ = text;
  } else {
    std::string backupText, backupProblem;
    bool backupLoaded = fs::exists(backup, ec) && readWholeFile(backup, backupText, error) &&
                        parseSnapshot(backupText, values_, baseSeq, backupProblem);
    if (!backupLoaded) {
      values_.clear();
      baseSeq = 0;
    }
    if (mainExists) {
      fs::rename(path, path + ".bad", ec);
      logResourceWarning(path + ": settings file is corrupt (" + problem + "); kept as " + path +
                         ".bad, " + (backupLoaded ? "using the backup" : "starting with empty settings"));
    }
    if (backupLoaded) {
      lastGoodText_ = backupText;
    }
  }
  seq_ = baseSeq;
  foldedSeq_ = baseSeq;
  replayJournal(baseSeq);
  if (!loaded && mainExists) {
    // Write a sound settings file soon, so the bad one is not met again.
    foldedSeq_ = 0;
    if (seq_ == 0) {
      seq_ = 1;
    }
  }
}

void SettingsStore::replayJournal(std::uint64_t baseSeq) {
  std::string text, error;
  std::string path = (fs::path(folder_) / kJournalName).string();
  std::error_code ec;
  if (!fs::exists(path, ec) || !readWholeFile(path, text, error)) {
    return;
  }
  size_t start = 0;
  size_t validEnd = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      break;  // a set cut short by a kill: it never returned
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t lastBlank = line.rfind(' ');
    unsigned long stored = 0;
    bool ok = lastBlank != std::string::npos && line.size() - lastBlank == 9 &&
              std::sscanf(line.c_str() + lastBlank + 1, "%8lx", &stored) == 1 &&
              crcOf(line.data(), lastBlank) == stored;
    std::uint64_t seq = 0;
    char type = 0;
    std::string key;
    std::int32_t number = 0;
    if (ok) {
      std::istringstream in(line.substr(0, lastBlank));
      std::string seqText;
      ok = static_cast<bool>(in >> seqText) && parseSequence(seqText, seq) &&
           parseValueFields(in, type, key, number);
    }
    if (!ok) {
      logResourceWarning(path + ": damaged entry \"" + line + "\"; later entries ignored");
      break;
    }
    if (seq > baseSeq) {
      values_[key] = {type, number};
    }
    if (seq > seq_) {
      seq_ = seq;
    }
    validEnd = start;
  }
  // Cut a torn or damaged tail off before this run appends to the journal:
  // its first set would otherwise be glued onto the fragment and be lost on
  // the next load if this run is killed too.
  if (validEnd < text.size() && ::truncate(path.c_str(), static_cast<off_t>(validEnd)) != 0) {
    logResourceWarning(path + ": cannot cut off a damaged tail (" + std::strerror(errno) + ")");
  }
}

void SettingsStore::openJournal() {
  std::string path = (fs::path(folder_) / kJournalName).string();
  journalFd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (journalFd_ < 0) {
    journalFailed_ = true;
    logResourceWarning(path + ": cannot open (" + std::strerror(errno) +
                       "); settings are written less safely");
  }
}

bool SettingsStore::writeSnapshot(const ValueMap& values, std::uint64_t seq, std::string& previous) {
  std::string text = std::string(kMagicLine) + "\nseq " + std::to_string(seq) + "\n";
  for (const auto& [key, value] : values) {
    text += value.type;
    text += ' ';
    text += key;
    text += ' ';
    text += std::to_string(value.number);
    text += '\n';
  }
  char crcText[32];
  std::snprintf(crcText, sizeof crcText, "crc32 %08" PRIx32 "\n", crcOf(text.data(), text.size()));
  text += crcText;
  std::string path = filePath();
  if (!previous.empty() && !replaceFileSynced(path + ".bak", previous)) {
    return false;
  }
  if (!replaceFileSynced(path, text)) {
    return false;
  }
  syncFolder(folder_);
  previous = std::move(text);
  return true;
}

void SettingsStore::writerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || seq_ > foldedSeq_; });
    if (seq_ <= foldedSeq_) {
      break;  // stopping with nothing left to write
    }
    if (!stopping_ && flushWanted_ <= foldedSeq_) {
      // Let a burst of sets share one file write.
      wake_.wait_for(lock, options_.foldDelay,
                     [this] { return stopping_ || flushWanted_ > foldedSeq_; });
    }
    foldOnce(lock);
  }
  folded_.notify_all();
}

void SettingsStore::foldOnce(std::unique_lock<std::mutex>& lock) {
  ValueMap values = values_;
  std::uint64_t seq = seq_;
  std::string previous = lastGoodText_;
  lock.unlock();
  bool written = writeSnapshot(values, seq, previous);
  lock.lock();
  if (written) {
    lastGoodText_ = std::move(previous);
    foldedSeq_ = seq;
    trimJournal(seq);
  } else {
    if (!writeWarned_) {
      writeWarned_ = true;
      lock.unlock();
      logResourceWarning(filePath() + ": cannot write the settings file (" +
                         std::strerror(errno) + ")");
      lock.lock();
    }
    // Unblock waiters; the journal still holds the values.
    foldedSeq_ = seq;
  }
  folded_.notify_all();
}

void SettingsStore::trimJournal(std::uint64_t foldedSeq) {
  while (!unfoldedLines_.empty() && unfoldedLines_.front().first <= foldedSeq) {
    unfoldedLines_.pop_front();
  }
  if (journalFd_ < 0 || journalFailed_) {
    return;
  }
  if (unfoldedLines_.empty()) {
    // Entries a kill leaves here are skipped by their sequence numbers.
    if (::ftruncate(journalFd_, 0) != 0) {
      journalFailed_ = true;
    }
    return;
  }
  // Sets arrived while the file was written: swap in a journal of just those,
  // so the journal stays small however busy the game is.
  std::string text;
  for (const auto& entry : unfoldedLines_) {
    text += entry.second;
  }
  std::string path = (fs::path(folder_) / kJournalName).string();
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    return;
  }
  if (!writeAll(fd, text.data(), text.size()) || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return;
  }
  ::close(journalFd_);
  journalFd_ = fd;
}

SettingsStore& SettingsStore::shared() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  if (sharedStore() == nullptr) {
    sharedStore() = new SettingsStore(resolveSaveFolder(folderOption()));
  }
  return *sharedStore();
}

void SettingsStore::closeShared() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  delete sharedStore();
  sharedStore() = nullptr;
}

void setDefaultSaveFolderProvider(std::function<std::string()> provider) {
  folderProvider() = std::move(provider);
}

void setSaveFolderOption(const std::string& saveDirOption) { folderOption() = saveDirOption; }

std::string resolveSaveFolder(const std::string& saveDirOption) {
  if (!saveDirOption.empty()) {
    return saveDirOption;
  }
  const char* env = std::getenv("QUARN_SAVE_DIR");
  if (env != nullptr && *env != '\0') {
    return env;
  }
  if (folderProvider()) {
    std::string folder = folderProvider()();
    if (!folder.empty()) {
      return folder;
    }
  }
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    return (fs::path(xdg) / "quarn").string();
  }
  const char* home = std::getenv("HOME");
  return (fs::path(home != nullptr && *home != '\0' ? home : ".") / ".local" / "share" / "quarn")
      .string();
}

}  // namespace engine
