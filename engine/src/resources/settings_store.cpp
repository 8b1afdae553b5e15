#include "engine/resources/settings_store.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/resources/resource_log.h"
#include "engine/resources/save_files.h"
#include "resources/settings_files.h"
#include "resources/settings_format.h"

namespace engine {
namespace fs = std::filesystem;
using settings::kLargestSequence;

namespace {

constexpr const char* kFileName = "settings.txt";
constexpr const char* kJournalName = "settings.journal";
constexpr const char* kLockName = "settings.lock";
// A store that loads a sequence number this high writes its files again
// numbered from 0, so that it can never be pushed past kLargestSequence.
constexpr std::uint64_t kRenumberFrom = kLargestSequence / 2;
// While the settings file cannot be written, the journal is rewritten as one
// line per key once it holds this many lines more than there are keys.
constexpr size_t kJournalSlackLines = 256;
// Damaged journal lines named one by one in the warning; the rest are counted.
constexpr size_t kDamagedLinesNamed = 3;

// folder / name as std::filesystem joins them, without its cost.
std::string inFolder(const std::string& folder, const char* name) {
  if (folder.empty()) {
    return name;
  }
  return folder.back() == '/' ? folder + name : folder + '/' + name;
}

struct SnapshotFile {
  bool exists = false;
  bool good = false;
  std::string text;
  std::string problem;
  settings::ValueMap values;
  std::uint64_t seq = 0;
};

SnapshotFile readSnapshotFile(SaveFiles& files, const std::string& path) {
  SnapshotFile file;
  file.exists = files.exists(path);
  if (!file.exists) {
    return file;
  }
  std::string error;
  if (!files.read(path, file.text, error)) {
    // read says "<path>: <problem>"; the caller names the file.
    file.problem = error.compare(0, path.size() + 2, path + ": ") == 0 ? error.substr(path.size() + 2) : error;
    return file;
  }
  file.good = settings::parseSnapshot(file.text, file.values, file.seq, file.problem);
  return file;
}

// What happened to a corrupt file: where its copy is, or why there is none.
std::string keptAside(SaveFiles& files, const std::string& path, bool mayWrite) {
  if (!mayWrite) {
    return "left as it is (saving is off)";
  }
  std::string kept, problem;
  return settings::keepAsBad(files, path, kept, problem) ? "kept as " + kept : problem;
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

bool& writeFilesOption() {
  static bool writeFiles = true;
  return writeFiles;
}

}  // namespace

SettingsStore::SettingsStore(const std::string& folder) : SettingsStore(folder, Options{}) {}

SettingsStore::SettingsStore(const std::string& folder, Options options)
    : folder_(folder),
      filePath_(inFolder(folder_, kFileName)),
      journalPath_(inFolder(folder_, kJournalName)),
      lockPath_(inFolder(folder_, kLockName)),
      options_(options),
      files_(options.files ? options.files : diskSaveFiles()) {
  std::error_code ec;
  files_->createFolders(folder_, ec);
  if (ec) {
    logResourceWarning(folder_ + ": cannot create the save folder (" + ec.message() +
                       "); settings will not be kept");
  }
  if (options_.writeFiles) {
    lockFd_ = files_->lock(lockPath(), folderInUse_);
  }
  savingOff_ = folderInUse_ || !options_.writeFiles;
  load();
  if (savingOff_) {
    return;
  }
  openJournal();
  std::unique_lock<std::mutex> lock(mutex_);
  if (options_.writerThread) {
    startWriterIfNeeded();
  } else if (seq_ > foldedSeq_ && options_.foldOnEverySet) {
    foldOnce(lock);
  }
}

SettingsStore::~SettingsStore() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    if (!options_.writerThread && !savingOff_ && seq_ > foldedSeq_) {
      foldOnce(lock);
    }
  }
  wake_.notify_all();
  if (writer_.joinable()) {
    writer_.join();
  }
  if (journalFd_ >= 0) {
    files_->close(journalFd_);
  }
  if (lockFd_ >= 0) {
    files_->unlock(lockFd_);
  }
}

bool SettingsStore::boolValue(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  return it != values_.end() && it->second.second != 0;
}

int SettingsStore::intValue(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second.second;
}

bool SettingsStore::hasKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_.count(key) != 0;
}

void SettingsStore::setBool(const std::string& key, bool value) { set(key, 'b', value ? 1 : 0); }

void SettingsStore::setInt(const std::string& key, int value) { set(key, 'i', value); }

void SettingsStore::set(const std::string& key, char type, std::int32_t number) {
  assert(settings::validKey(key) && "settings keys are printable ASCII without blanks");
  if (!settings::validKey(key)) {
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  values_[key] = {type, number};
  if (savingOff_) {
    return;
  }
  if (seq_ < kLargestSequence) {
    ++seq_;
  } else {
    // Only a folder the store could not renumber gets here. A journal line
    // numbered past the top would be refused, so the file takes the set.
    foldedSeq_ = seq_ - 1;
    journalFailed_ = true;
  }
  startWriterIfNeeded();
  if (journalFd_ >= 0 && !journalFailed_) {
    std::string line = settings::journalLine({seq_, type, key, number});
    unfoldedLines_.emplace_back(seq_, line);
    if (!files_->append(journalFd_, line)) {
      journalFailed_ = true;
      const std::string reason = std::strerror(errno);
      lock.unlock();
      logResourceWarning(journalPath() + ": cannot append (" + reason + "); settings are written less safely");
      lock.lock();
    }
  }
  if (!options_.writerThread) {
    if (options_.foldOnEverySet || journalFailed_) {
      foldOnce(lock);  // without the journal only the settings file keeps the value
    }
    return;
  }
  const bool unjournaled = journalFailed_;
  lock.unlock();
  wake_.notify_all();
  if (unjournaled) {
    // Without the journal only the settings file keeps the value.
    flush();
  }
}

void SettingsStore::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (savingOff_) {
    return;
  }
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

// The writer starts with the first thing to write: a store that is only
// read (a second look at a folder, a check) costs no thread.
void SettingsStore::startWriterIfNeeded() {
  if (options_.writerThread && !writer_.joinable() && seq_ > foldedSeq_) {
    writer_ = std::thread([this] { writerLoop(); });
  }
}

void SettingsStore::load() {
  std::uint64_t baseSeq = 0;
  bool rewriteSoon = false;
  loadSnapshots(baseSeq, rewriteSoon);
  seq_ = baseSeq;
  foldedSeq_ = baseSeq;
  replayJournal(baseSeq);
  if (savingOff_) {
    return;
  }
  if (rewriteSoon) {
    // Write a sound settings file soon, so the bad one is not met again.
    foldedSeq_ = 0;
    seq_ = std::max<std::uint64_t>(seq_, 1);
  }
  if (seq_ >= kRenumberFrom) {
    renumber();
  }
}

void SettingsStore::loadSnapshots(std::uint64_t& baseSeq, bool& rewriteSoon) {
  const std::string& path = filePath();
  const std::string backupPath = path + ".bak";
  SnapshotFile file = readSnapshotFile(*files_, path);
  if (file.good) {
    values_ = std::move(file.values);
    baseSeq = file.seq;
    lastGoodText_ = std::move(file.text);
    return;
  }
  SnapshotFile backup = readSnapshotFile(*files_, backupPath);
  if (backup.good) {
    values_ = std::move(backup.values);
    baseSeq = backup.seq;
    lastGoodText_ = std::move(backup.text);
  }
  if (file.exists) {
    logResourceWarning(path + ": settings file is corrupt (" + file.problem + "); " +
                       keptAside(*files_, path, !savingOff_) + ", " +
                       (backup.good ? "using the backup" : "starting with empty settings"));
    rewriteSoon = true;
  }
  if (backup.exists && !backup.good) {
    // Kept apart, so that no later save can overwrite the last copy of it.
    logResourceWarning(backupPath + ": backup settings file is corrupt (" + backup.problem + "); " +
                       keptAside(*files_, backupPath, !savingOff_));
  }
}

void SettingsStore::replayJournal(std::uint64_t baseSeq) {
  const std::string& path = journalPath();
  std::string text, error;
  if (!files_->exists(path) || !files_->read(path, text, error)) {
    return;
  }
  std::string goodLines;
  std::string report;
  size_t damaged = 0;
  size_t start = 0;
  for (size_t lineNumber = 1; start < text.size(); ++lineNumber) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      break;  // a set cut short by a kill: it never returned
    }
    const size_t lineStart = start;
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    settings::JournalEntry entry;
    std::string problem;
    if (!settings::parseJournalLine(line, entry, problem)) {
      if (++damaged <= kDamagedLinesNamed) {
        report += (damaged == 1 ? "line " : ", line ") + std::to_string(lineNumber) + " (" + problem + ", " +
                  quotedExcerpt(line) + ")";
      }
      continue;
    }
    goodLines.append(text, lineStart, start - lineStart);  // with its line break
    if (entry.seq > baseSeq) {
      values_[entry.key] = {entry.type, entry.number};
    }
    seq_ = std::max(seq_, entry.seq);
  }
  if (damaged > kDamagedLinesNamed) {
    report += " and " + std::to_string(damaged - kDamagedLinesNamed) + " more";
  }
  if (damaged > 0) {
    keepDamagedJournal(text, goodLines, report);
  } else if (goodLines.size() < text.size() && !savingOff_ && !files_->truncate(path, goodLines.size())) {
    // Cut a torn tail off before this run appends to the journal: its first
    // set would otherwise be glued onto the fragment and be lost on the next
    // load if this run is killed too.
    logResourceWarning(path + ": cannot cut off a torn last line (" + std::strerror(errno) + ")");
  }
}

// The damaged journal is copied aside, then replaced by its good lines, so
// that a kill in between leaves the whole journal in place.
void SettingsStore::keepDamagedJournal(const std::string& text, const std::string& goodLines,
                                       const std::string& report) {
  const std::string& path = journalPath();
  std::string outcome = "left as it is (saving is off)";
  if (!savingOff_) {
    const std::string copy = settings::freeBadName(*files_, path);
    std::string problem;
    if (!files_->replace(copy, text, options_.syncToDisk, problem)) {
      outcome = "no copy kept (" + problem + ")";
    } else if (!files_->replace(path, goodLines, options_.syncToDisk, problem)) {
      outcome = "kept as " + copy + " but not rewritten (" + problem + ")";
    } else {
      outcome = "kept as " + copy;
    }
  }
  logResourceWarning(path + ": damaged entries skipped at " + report + "; the entries after them still apply; " +
                     outcome);
}

// Writes the loaded values at the current number, empties the journal, then
// writes them again numbered 0, file and backup alike. Each step leaves a
// folder that loads the same values if the process dies there.
void SettingsStore::renumber() {
  std::string problem;
  const std::string high = settings::snapshotText(values_, seq_);
  if (!writeSnapshot(high, lastGoodText_, problem)) {
    return;  // the writer tries again, and warns
  }
  lastGoodText_ = high;
  foldedSeq_ = seq_;
  if (!files_->truncate(journalPath(), 0) && errno != ENOENT) {
    return;
  }
  const std::string low = settings::snapshotText(values_, 0);
  if (files_->replace(filePath() + ".bak", low, options_.syncToDisk, problem) &&
      writeSnapshot(low, std::string(), problem)) {
    lastGoodText_ = low;
    seq_ = foldedSeq_ = 0;
  }
}

void SettingsStore::openJournal() {
  journalFd_ = files_->openForAppend(journalPath());
  if (journalFd_ < 0) {
    journalFailed_ = true;
    logResourceWarning(journalPath() + ": cannot open (" + std::strerror(errno) +
                       "); settings are written less safely");
  }
}

// previous (when not empty) becomes the backup before text replaces the file.
bool SettingsStore::writeSnapshot(const std::string& text, const std::string& previous, std::string& problem) {
  const std::string& path = filePath();
  if (!previous.empty() && !files_->replace(path + ".bak", previous, options_.syncToDisk, problem)) {
    return false;
  }
  if (!files_->replace(path, text, options_.syncToDisk, problem)) {
    return false;
  }
  if (options_.syncToDisk) {
    files_->syncFolder(folder_);
  }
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
  const std::uint64_t seq = seq_;
  const std::string text = settings::snapshotText(values_, seq);
  const std::string previous = lastGoodText_;
  lock.unlock();
  std::string problem;
  const bool written = writeSnapshot(text, previous, problem);
  lock.lock();
  if (written) {
    lastGoodText_ = text;
    trimJournal(seq);
  } else {
    if (!writeWarned_) {
      writeWarned_ = true;
      lock.unlock();
      logResourceWarning(problem + "; the settings file is not updated, the journal keeps the settings");
      lock.lock();
    }
    compactJournal();
  }
  // After a failure too: waiters are unblocked, the journal holds the values.
  foldedSeq_ = std::max(foldedSeq_, seq);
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
    if (!files_->empty(journalFd_)) {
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
  replaceJournal(text);
}

// With no settings file to fold into, the journal alone keeps the values:
// one line per key says all of it.
void SettingsStore::compactJournal() {
  if (journalFd_ < 0 || journalFailed_ || unfoldedLines_.size() <= values_.size() + kJournalSlackLines ||
      seq_ + values_.size() >= kLargestSequence) {
    return;
  }
  unfoldedLines_.clear();
  std::string text;
  for (const auto& [key, value] : values_) {
    ++seq_;
    std::string line = settings::journalLine({seq_, value.first, key, value.second});
    text += line;
    unfoldedLines_.emplace_back(seq_, std::move(line));
  }
  replaceJournal(text);
}

void SettingsStore::replaceJournal(const std::string& text) {
  const std::string& path = journalPath();
  std::string problem;
  if (!files_->replace(path, text, options_.syncToDisk, problem)) {
    return;  // the old journal stays, longer but complete
  }
  const int fd = files_->openForAppend(path);
  if (fd < 0) {
    journalFailed_ = true;
    return;
  }
  files_->close(journalFd_);
  journalFd_ = fd;
}

SettingsStore& SettingsStore::shared() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  if (sharedStore() == nullptr) {
    Options options;
    options.writeFiles = writeFilesOption();
    sharedStore() = new SettingsStore(resolveSaveFolder(folderOption()), options);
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

void setSaveFilesOption(bool writeFiles) { writeFilesOption() = writeFiles; }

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
