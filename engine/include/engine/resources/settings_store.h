#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/resources/save_files.h"

namespace engine {

/// Bool and int values by key, kept across runs in a folder of their own.
///
/// Every set is appended to a journal with one write before it returns, so a
/// value whose set returned survives the process being killed at any instant.
/// A writer thread folds the journal into the settings file off the frame
/// step: the whole file goes to a temporary file in the same folder, is synced
/// and renamed over the old one, and the previous good file is kept as a
/// backup. A corrupt file or journal line gives one warning naming the file
/// and the place; a corrupt file is kept aside as ".bad" (numbered, so no
/// older copy is overwritten) and the backup (else an empty store) is used.
/// Formats: docs/formats.md.
/// Without threads (the browser) every set folds the journal itself before it
/// returns.
///
/// One store at a time writes a folder: the store holds an advisory lock on
/// its lock file while it is open. A store that finds the lock held by
/// another process loads the values and changes them in memory only
/// (savingOff()), and leaves every file as it is.
///
/// Keys are printable ASCII without blanks. Use from the main thread.
class SettingsStore {
 public:
#ifdef __EMSCRIPTEN__
  static constexpr bool kThreadsAvailable = false;  // the page runs without cross-origin isolation
#else
  static constexpr bool kThreadsAvailable = true;
#endif

  struct Options {
    /// How long the writer waits after a set before folding the journal into
    /// the settings file, milliseconds. Sets arriving meanwhile share one write.
    std::chrono::milliseconds foldDelay{500};
    /// false: no writer thread; each set writes the settings file at once.
    bool writerThread = kThreadsAvailable;
    /// Whether writes are synced to disk. Only tests turn it off (a folder in
    /// memory, thousands of stores a second); the game always syncs.
    bool syncToDisk = true;
    /// False: the values load and change in memory only, no file is touched
    /// and no lock is taken (the game's --no-save).
    bool writeFiles = true;
    /// Without the writer thread: true, each set writes the settings file
    /// before it returns (the browser); false, only flush() and closing do,
    /// in the calling thread (a fuzz target: one thread, and the files stand
    /// still between sets as they do behind a writer that waits).
    bool foldOnEverySet = true;
    /// Where the folder's files are; none means the real file system. Only
    /// tests and fuzz targets give another (MemorySaveFiles, with
    /// writerThread false).
    std::shared_ptr<SaveFiles> files = nullptr;
  };

  /// Opens (creating the folder if needed) and loads the store in folder.
  explicit SettingsStore(const std::string& folder);
  SettingsStore(const std::string& folder, Options options);
  /// Folds the journal and stops the writer.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// An absent key reads false / 0. A key set as int reads as bool (non-zero)
  /// and the other way round.
  bool boolValue(const std::string& key) const;
  int intValue(const std::string& key) const;
  bool hasKey(const std::string& key) const;

  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int value);

  /// Writes the settings file now and returns once it is synced to disk.
  void flush();

  /// True when nothing this store is given reaches the disk: another process
  /// held the folder's lock at opening, or writeFiles was false.
  bool savingOff() const { return savingOff_; }
  /// True when savingOff() because another process holds the folder.
  bool folderInUse() const { return folderInUse_; }

  const std::string& folder() const { return folder_; }
  /// The settings file's path (its backup adds ".bak", a bad copy ".bad").
  const std::string& filePath() const { return filePath_; }
  /// The lock file's path; its content is never read.
  const std::string& lockPath() const { return lockPath_; }

  /// The game's store, opened on first use in resolveSaveFolder("").
  static SettingsStore& shared();
  /// Flushes and closes the game's store; the next shared() opens it again.
  static void closeShared();

 private:
  void set(const std::string& key, char type, std::int32_t number);
  void appendToJournal(const std::string& line);
  void load();
  void loadSnapshots(std::uint64_t& baseSeq, bool& rewriteSoon);
  void replayJournal(std::uint64_t baseSeq);
  void keepDamagedJournal(const std::string& text, const std::string& goodLines, const std::string& report);
  void renumber();
  void openJournal();
  void startWriterIfNeeded();
  void writerLoop();
  /// Writes the current values to the file; called and returns with lock held.
  void foldOnce(std::unique_lock<std::mutex>& lock);
  bool writeSnapshot(const std::string& text, const std::string& previous, std::string& problem);
  void trimJournal(std::uint64_t foldedSeq);
  void compactJournal();
  void replaceJournal(const std::string& text);
  const std::string& journalPath() const { return journalPath_; }

  std::string folder_;
  std::string filePath_;
  std::string journalPath_;
  std::string lockPath_;
  Options options_;
  std::shared_ptr<SaveFiles> files_;
  int lockFd_ = -1;
  bool savingOff_ = false;
  bool folderInUse_ = false;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable folded_;
  std::map<std::string, std::pair<char, std::int32_t>> values_;  // per key: type 'b' or 'i', value
  std::uint64_t seq_ = 0;         // sequence number of the newest set
  std::uint64_t foldedSeq_ = 0;   // newest set contained in the settings file
  std::uint64_t flushWanted_ = 0; // seq a flush() waits for
  bool stopping_ = false;
  bool journalFailed_ = false;
  bool writeWarned_ = false;
  int journalFd_ = -1;
  std::string lastGoodText_;      // current settings file, becomes the backup
  std::deque<std::pair<std::uint64_t, std::string>> unfoldedLines_;  // journal lines not yet in the file
  std::thread writer_;
};

/// The save folder: saveDirOption (the value of "--save-dir DIR") when not
/// empty, else the environment variable QUARN_SAVE_DIR, else the installed
/// platform default (see setDefaultSaveFolderProvider), else
/// $XDG_DATA_HOME/quarn, else ~/.local/share/quarn.
std::string resolveSaveFolder(const std::string& saveDirOption);

/// Lets the platform backend supply its preferred save folder; an empty
/// function removes it. The provider may return "" to defer to the fallback.
void setDefaultSaveFolderProvider(std::function<std::string()> provider);

/// The folder the game's shared store uses; set from "--save-dir" by the app
/// before the first shared() call. "" means resolveSaveFolder's default chain.
void setSaveFolderOption(const std::string& saveDirOption);

/// False opens the game's shared store with writeFiles false ("--no-save");
/// call before the first shared() call.
void setSaveFilesOption(bool writeFiles);

}  // namespace engine
