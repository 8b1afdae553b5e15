#include "engine/resources/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/save_files.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quarn-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    previousSink_ = setResourceLogSink([this](const std::string& m) { warnings_.push_back(m); });
  }
  void TearDown() override {
    setResourceLogSink(previousSink_);
    fs::remove_all(folder_);
  }

  std::string file(const std::string& name) const { return folder_ + "/" + name; }
  std::string read(const std::string& name) const {
    std::string text, error;
    readWholeFile(file(name), text, error);
    return text;
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  static std::string crcOf(const std::string& text) {
    char out[16];
    std::snprintf(out, sizeof out, "%08lx",
                  crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    return out;
  }
  // A settings file of body (header, sequence and value lines) with its checksum.
  static std::string sealed(const std::string& body) { return body + "crc32 " + crcOf(body) + "\n"; }
  static std::string journalLine(const std::string& body) { return body + " " + crcOf(body) + "\n"; }
  // Opens a store in a child process, hands it to use, and returns what the
  // store warned, one line each, followed by what use returned.
  std::string inAChild(const std::function<std::string(SettingsStore&)>& use, uid_t user = 0) const;

  std::string folder_;
  std::vector<std::string> warnings_;
  ResourceLogSink previousSink_;
};

// The child drops to user (when not 0 and the test runs as root), so that a
// folder without write permission refuses it as it refuses a player.
std::string SettingsStoreTest::inAChild(const std::function<std::string(SettingsStore&)>& use, uid_t user) const {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    return "no pipe";
  }
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    if (user != 0 && geteuid() == 0 && setuid(user) != 0) {
      _exit(2);
    }
    std::string said;
    setResourceLogSink([&said](const std::string& m) { said += m + "\n"; });
    {
      SettingsStore store(folder_, SettingsStore::Options{std::chrono::milliseconds(0)});
      const std::string result = use(store);
      said += result;
    }
    const bool sent = ::write(pipeFds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    _exit(sent ? 0 : 1);
  }
  close(pipeFds[1]);
  std::string said;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    said.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return said;
}

TEST_F(SettingsStoreTest, AbsentKeysReadFalseAndZero) {
  SettingsStore store(folder_);
  EXPECT_FALSE(store.boolValue("play_sound"));
  EXPECT_EQ(store.intValue("coin_num"), 0);
  EXPECT_FALSE(store.hasKey("coin_num"));
}

TEST_F(SettingsStoreTest, ValuesPersistAcrossRuns) {
  {
    SettingsStore store(folder_);
    store.setBool("play_sound", true);
    store.setBool("play_music", false);
    store.setInt("coin_num", 42);
    store.setInt("coin_num", 43);
    store.setInt("reach_level_num", -7);
    store.setInt("big", 2147483647);
    store.setInt("small", -2147483647 - 1);
    store.setBool("gem_of_level_12_and_gem_id_3", true);
  }
  SettingsStore store(folder_);
  EXPECT_TRUE(store.boolValue("play_sound"));
  EXPECT_FALSE(store.boolValue("play_music"));
  EXPECT_TRUE(store.hasKey("play_music"));
  EXPECT_EQ(store.intValue("coin_num"), 43);
  EXPECT_EQ(store.intValue("reach_level_num"), -7);
  EXPECT_EQ(store.intValue("big"), 2147483647);
  EXPECT_EQ(store.intValue("small"), -2147483647 - 1);
  EXPECT_TRUE(store.boolValue("gem_of_level_12_and_gem_id_3"));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SettingsStoreTest, FlushWritesTheFileAndKeepsThePreviousAsBackup) {
  SettingsStore store(folder_);
  store.setInt("coin_num", 1);
  store.flush();
  std::string first = read("settings.txt");
  EXPECT_NE(first.find("i coin_num 1\n"), std::string::npos) << first;
  store.setInt("coin_num", 2);
  store.flush();
  EXPECT_NE(read("settings.txt").find("i coin_num 2\n"), std::string::npos);
  EXPECT_EQ(read("settings.txt.bak"), first);
  EXPECT_FALSE(fs::exists(file("settings.txt.tmp")));
}

// The browser's store: no writer thread, so the file must be complete (and
// the journal folded away) when a set returns, since the page copies the
// folder to persistent storage right after the frame that saved.
TEST_F(SettingsStoreTest, WithoutWriterThreadEverySetIsInTheFileWhenItReturns) {
  const SettingsStore::Options synchronous{std::chrono::hours(1), false};
  {
    SettingsStore store(folder_, synchronous);
    store.setInt("coin_num", 7);
    const std::string first = read("settings.txt");
    EXPECT_NE(first.find("i coin_num 7\n"), std::string::npos) << first;
    EXPECT_EQ(read("settings.journal"), "");
    store.setBool("play_music", false);
    EXPECT_NE(read("settings.txt").find("b play_music 0\n"), std::string::npos);
    EXPECT_EQ(read("settings.txt.bak"), first);
  }
  write("settings.txt", "garbage\n");
  SettingsStore store(folder_, synchronous);
  EXPECT_EQ(store.intValue("coin_num"), 7);  // from the backup
  EXPECT_NE(read("settings.txt").find("i coin_num 7\n"), std::string::npos)
      << "the bad file is replaced at once, not when a writer would have woken";
  EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideAndTheBackupUsed) {
  {
    SettingsStore store(folder_);
    store.setInt("coin_num", 5);
    store.flush();
    store.setInt("coin_num", 6);
    store.flush();
  }
  fs::remove(file("settings.journal"));
  std::string damaged = read("settings.txt");
  damaged[damaged.find("coin_num 6") + 9] = '9';
  write("settings.txt", damaged);

  SettingsStore store(folder_);
  EXPECT_EQ(store.intValue("coin_num"), 5);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("settings.txt: settings file is corrupt (checksum mismatch)"), std::string::npos)
      << warnings_[0];
  EXPECT_NE(warnings_[0].find("using the backup"), std::string::npos);
  EXPECT_EQ(read("settings.txt.bad"), damaged);
  // A sound file replaces the bad one.
  store.flush();
  EXPECT_NE(read("settings.txt").find("i coin_num 5\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, GarbageWithoutBackupGivesAnEmptyStore) {
  const char* garbage[] = {"", "hello\n", "quarn-settings 1\nseq 1\ni a 1\ncrc32 00000000\n",
                           "\x01\x02\xff binary", "quarn-settings 1\nseq 1\ni a 1\n"};
  for (const char* text : garbage) {
    warnings_.clear();
    fs::remove(file("settings.txt.bad"));
    write("settings.txt", text);
    {
      SettingsStore store(folder_);
      EXPECT_EQ(store.intValue("a"), 0);
      EXPECT_EQ(warnings_.size(), 1u) << text;
      EXPECT_TRUE(fs::exists(file("settings.txt.bad")));
    }
    fs::remove(file("settings.txt"));
    fs::remove(file("settings.txt.bak"));
  }
}

TEST_F(SettingsStoreTest, TornJournalLineIsIgnoredSilently) {
  {
    SettingsStore store(folder_, SettingsStore::Options{std::chrono::hours(1)});
    store.setInt("coin_num", 3);
  }
  // A set killed half-way leaves a line without its end.
  {
    std::ofstream journal(file("settings.journal"), std::ios::app);
    journal << "99 i coin_num 4";
  }
  SettingsStore store(folder_);
  EXPECT_EQ(store.intValue("coin_num"), 3);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SettingsStoreTest, SetsAfterATornJournalLineSurviveTheNextKill) {
  {
    SettingsStore store(folder_, SettingsStore::Options{std::chrono::hours(1)});
    store.setInt("coin_num", 3);
  }
  {
    std::ofstream journal(file("settings.journal"), std::ios::app);
    journal << "99 i coin_num 4";
  }
  // The next run sets a value and is killed before its writer folds the
  // journal: the set must not be glued onto the torn fragment.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SettingsStore store(folder_, SettingsStore::Options{std::chrono::hours(1)});
    store.setInt("coin_num", 5000);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  SettingsStore store(folder_);
  EXPECT_EQ(store.intValue("coin_num"), 5000);
  EXPECT_TRUE(warnings_.empty());
}

// The next set counts on from the file's sequence number. One at the top of
// the range (or past it, read as the top) wrapped round to 0, so every later
// journal entry looked older than the file and a kill lost all of them.
TEST_F(SettingsStoreTest, SequenceNumberAtTheTopOfTheRangeLosesNoSetToAKill) {
  for (const char* seqText : {"18446744073709551615", "99999999999999999999999"}) {
    SCOPED_TRACE(seqText);
    fs::remove(file("settings.txt.bad"));
    fs::remove(file("settings.journal"));
    std::string body = std::string("quarn-settings 1\nseq ") + seqText + "\ni coin_num 7\n";
    char crc[32];
    std::snprintf(crc, sizeof crc, "crc32 %08lx\n",
                  crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    write("settings.txt", body + crc);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore store(folder_, SettingsStore::Options{std::chrono::hours(1)});
      store.setInt("coin_num", 8);
      _exit(0);  // killed before the writer folds the journal
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    SettingsStore store(folder_, SettingsStore::Options{std::chrono::hours(1)});
    EXPECT_EQ(store.intValue("coin_num"), 8);
  }
}

TEST_F(SettingsStoreTest, SaveFolderResolution) {
  EXPECT_EQ(resolveSaveFolder("/given"), "/given");
  setenv("QUARN_SAVE_DIR", "/from-env", 1);
  EXPECT_EQ(resolveSaveFolder(""), "/from-env");
  unsetenv("QUARN_SAVE_DIR");
  setDefaultSaveFolderProvider([] { return std::string("/platform/pref"); });
  EXPECT_EQ(resolveSaveFolder(""), "/platform/pref");
  setDefaultSaveFolderProvider({});
  const char* xdg = getenv("XDG_DATA_HOME");
  std::string savedXdg = xdg ? xdg : "";
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(resolveSaveFolder(""), "/xdg/quarn");
  unsetenv("XDG_DATA_HOME");
  std::string home = getenv("HOME") ? getenv("HOME") : ".";
  EXPECT_EQ(resolveSaveFolder(""), home + "/.local/share/quarn");
  if (!savedXdg.empty()) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  }
}

// A child sets values as fast as it can and reports each set that returned;
// it is killed at a random moment, over and over. Every reported value must
// be there afterwards.
TEST_F(SettingsStoreTest, KilledWriterLosesNoReturnedSet) {
  constexpr int kKeys = 16;
  std::mt19937 random(1234);
  int total = 0;
  for (int round = 0; round < 12; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SettingsStore store(folder_, SettingsStore::Options{std::chrono::milliseconds(0)});
      for (int i = total + 1;; ++i) {
        store.setInt("k" + std::to_string(i % kKeys), i);
        store.setBool("odd" + std::to_string(i % kKeys), i % 2 == 1);
        if (::write(pipeFds[1], &i, sizeof i) != sizeof i) {
          _exit(1);
        }
      }
    }
    close(pipeFds[1]);
    std::map<int, int> lastReported;
    int value = 0;
    int newest = total;
    // Kill at a random moment once the child is writing.
    ASSERT_EQ(::read(pipeFds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
    lastReported[value % kKeys] = value;
    newest = value;
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 30000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (::read(pipeFds[0], &value, sizeof value) == sizeof value) {
      lastReported[value % kKeys] = value;
      newest = value;
    }
    close(pipeFds[0]);

    SettingsStore store(folder_, SettingsStore::Options{std::chrono::hours(1)});
    for (const auto& [key, reported] : lastReported) {
      int stored = store.intValue("k" + std::to_string(key));
      // The set after the last reported one may or may not have landed.
      EXPECT_TRUE(stored == reported || stored == newest + 1) << "round " << round << " key " << key;
      if (stored == reported) {
        EXPECT_EQ(store.boolValue("odd" + std::to_string(key)), reported % 2 == 1);
      }
    }
    total = newest + 1;
  }
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// One damaged line used to throw away every valid line after it.
TEST_F(SettingsStoreTest, DamagedJournalLineIsSkippedAndTheLinesAfterItStillApply) {
  const std::string damagedLines[] = {
      "2 i coin_num 99 00000000",                        // checksum mismatch
      "2 i coin_num 99",                                 // no checksum
      journalLine("x2 i coin_num 99").substr(0, 24),     // cut inside, then a line break
      journalLine("4611686018427387905 i coin_num 99"),  // sequence number past the top
      journalLine("2 i coin\x1b[2J_num 99"),             // control characters in the key
      journalLine("2 q coin_num 99"),                    // no such type
  };
  for (std::string damaged : damagedLines) {
    SCOPED_TRACE(damaged);
    if (damaged.back() != '\n') damaged += '\n';
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    warnings_.clear();
    write("settings.txt", sealed("quarn-settings 1\nseq 0\ni reach_level_num 5\n"));
    const std::string journal = journalLine("1 i coin_num 37") + damaged + journalLine("3 i coin_num 38") +
                                journalLine("4 i reach_level_num 6");
    write("settings.journal", journal);
    {
      SettingsStore store(folder_);
      EXPECT_EQ(store.intValue("coin_num"), 38);
      EXPECT_EQ(store.intValue("reach_level_num"), 6);
      ASSERT_EQ(warnings_.size(), 1u);
      EXPECT_NE(warnings_[0].find(file("settings.journal") + ": damaged entries skipped at line 2 ("),
                std::string::npos)
          << warnings_[0];
      EXPECT_NE(warnings_[0].find("kept as " + file("settings.journal.bad")), std::string::npos) << warnings_[0];
      for (char c : warnings_[0]) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << warnings_[0];
      EXPECT_EQ(read("settings.journal.bad"), journal);
      EXPECT_EQ(read("settings.journal").find(damaged), std::string::npos);
    }
    warnings_.clear();
    SettingsStore store(folder_);
    EXPECT_EQ(store.intValue("coin_num"), 38);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  }
}

// A second damage wrote its ".bad" over the first one's; when the backup was
// damaged too, its only copy was overwritten by the second save.
TEST_F(SettingsStoreTest, EveryDamagedFileIsKeptAndNoBadCopyIsOverwritten) {
  const std::string damage[] = {"first damage\n", "second damage\n", "third damage\n"};
  for (const std::string& text : damage) {
    write("settings.txt", text);
    write("settings.txt.bak", "backup " + text);
    SettingsStore store(folder_);
    store.setInt("coin_num", 1);
    store.flush();
    store.setInt("coin_num", 2);
    store.flush();
  }
  EXPECT_EQ(read("settings.txt.bad"), damage[0]);
  EXPECT_EQ(read("settings.txt.bad.2"), damage[1]);
  EXPECT_EQ(read("settings.txt.bad.3"), damage[2]);
  EXPECT_EQ(read("settings.txt.bak.bad"), "backup " + damage[0]);
  EXPECT_EQ(read("settings.txt.bak.bad.3"), "backup " + damage[2]);
  ASSERT_EQ(warnings_.size(), 6u);
  EXPECT_NE(warnings_[1].find(file("settings.txt.bak") + ": backup settings file is corrupt (no checksum line); kept as " +
                              file("settings.txt.bak.bad")),
            std::string::npos)
      << warnings_[1];
  SettingsStore store(folder_);
  EXPECT_EQ(store.intValue("coin_num"), 2);
}

// A file at the top of the range made the next set count past it: that set
// was refused at the next start and the backup was used in every later
// session. The store never writes a number it would refuse.
TEST_F(SettingsStoreTest, SequenceNumberNearTheTopLosesNoLaterSession) {
  const std::uint64_t top = std::uint64_t{1} << 62;
  struct Case {
    const char* what;
    std::uint64_t fileSeq;
    std::uint64_t journalSeq;  // 0: no journal
  };
  const Case cases[] = {
      {"file at the top", top, 0},
      {"file one below the top", top - 1, 0},
      {"file at half the range", top / 2, 0},
      {"journal at the top", 5, top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    warnings_.clear();
    write("settings.txt", sealed("quarn-settings 1\nseq " + std::to_string(c.fileSeq) + "\ni coin_num 7\n"));
    if (c.journalSeq != 0) write("settings.journal", journalLine(std::to_string(c.journalSeq) + " i coin_num 8"));
    for (int session = 10; session < 13; ++session) {
      // Each session is killed before its writer folds the journal.
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        SettingsStore store(folder_, SettingsStore::Options{std::chrono::hours(1)});
        store.setInt("coin_num", session);
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      SettingsStore store(folder_);
      EXPECT_EQ(store.intValue("coin_num"), session);
    }
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    for (const char* name : {"settings.txt", "settings.txt.bak"}) {
      const std::string text = read(name);
      const std::string seqLine = text.substr(text.find("seq "), text.find('\n', text.find("seq ")) - text.find("seq "));
      EXPECT_LT(std::stoull(seqLine.substr(4)), top / 2) << name << ": " << text;
    }
  }
}

// What the player is told when the folder fights back: the file that failed
// and why, and no claim that a copy was kept when it was not.
TEST_F(SettingsStoreTest, WarningsNameTheFileThatFailedAndWhy) {
  constexpr uid_t kNobody = 65534;
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::vector<std::string> expected;  // pieces of the warnings, in order
    uid_t user;                         // 0: the test's own
  };
  const std::string folder = folder_;
  const Case cases[] = {
      {"read-only folder with a corrupt file",
       [&] {
         write("settings.txt", "garbage\n");
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                     fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
       },
       {file("settings.txt") + ": settings file is corrupt (no checksum line); cannot rename it to " +
            file("settings.txt.bad") + " (Permission denied), starting with empty settings"},
       kNobody},
      {"temporary file is a folder",
       [&] { fs::create_directory(file("settings.txt.tmp")); },
       {file("settings.txt.tmp") + ": cannot create (Is a directory); the settings file is not updated"},
       0},
      {"backup is a folder",
       [&] {
         write("settings.txt", sealed("quarn-settings 1\nseq 1\ni coin_num 1\n"));
         fs::create_directory(file("settings.txt.bak"));
         write(file("settings.txt.bak") + "/keep", "x");
       },
       {file("settings.txt.bak") + ": cannot replace it with " + file("settings.txt.bak.tmp") + " (Is a directory)"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    c.prepare();
    const std::string said = inAChild(
        [](SettingsStore& store) {
          store.setInt("coin_num", 5);
          store.flush();
          return std::string();
        },
        c.user);
    size_t at = 0;
    for (const std::string& piece : c.expected) {
      at = said.find(piece, at);
      EXPECT_NE(at, std::string::npos) << "missing: " << piece << "\nwarnings:\n" << said;
    }
    EXPECT_EQ(said.find("kept as"), std::string::npos) << said;
  }
  fs::permissions(folder_, fs::perms::owner_all);
}

// With nowhere to fold them, the sets stayed in the journal one line each.
TEST_F(SettingsStoreTest, JournalStaysSmallWhileTheFileCannotBeWritten) {
  fs::create_directory(file("settings.txt.tmp"));
  {
    SettingsStore store(folder_, SettingsStore::Options{std::chrono::milliseconds(0)});
    for (int i = 0; i < 3000; ++i) {
      store.setInt("coin_num", i);
      store.setBool("play_sound", i % 2 == 0);
      if (i % 100 == 0) store.flush();
    }
  }
  const std::string journal = read("settings.journal");
  EXPECT_LT(std::count(journal.begin(), journal.end(), '\n'), 600) << journal.size() << " bytes";
  fs::remove(file("settings.txt.tmp"));
  warnings_.clear();
  SettingsStore store(folder_);
  EXPECT_EQ(store.intValue("coin_num"), 2999);
  EXPECT_FALSE(store.boolValue("play_sound"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// Two copies of the game on one folder each replaced the other's file.
TEST_F(SettingsStoreTest, ASecondStoreOnTheFolderNeverWritesIt) {
  SettingsStore first(folder_, SettingsStore::Options{std::chrono::milliseconds(0)});
  first.setInt("coin_num", 38);
  first.setInt("reach_level_num", 4);
  first.flush();
  const std::string fileBefore = read("settings.txt");
  const std::string journalBefore = read("settings.journal");
  const std::string said = inAChild([](SettingsStore& second) {
    const std::string seen = std::string(second.savingOff() ? "saving off" : "saving on") + ", " +
                             std::to_string(second.intValue("coin_num")) + " coins";
    second.setInt("coin_num", 3);
    second.setInt("reach_level_num", 1);
    second.flush();
    return seen;
  });
  EXPECT_EQ(said, "saving off, 38 coins");
  EXPECT_EQ(read("settings.txt"), fileBefore);
  EXPECT_EQ(read("settings.journal"), journalBefore);
  EXPECT_FALSE(first.savingOff());
  first.setInt("coin_num", 39);
  first.flush();
  EXPECT_NE(read("settings.txt").find("i coin_num 39\n"), std::string::npos);
}

// The fuzz target runs the store over a folder in memory that folds only on
// closing, in the calling thread. What it finds holds for the game only if
// the files there change as they do on disk behind a writer that waits.
TEST_F(SettingsStoreTest, AFolderInMemoryChangesAsTheFilesOnDiskDo) {
  using Listing = std::map<std::string, std::string>;  // name (folders end in '/') -> content
  struct Case {
    const char* what;
    Listing files;
  };
  const std::string good = sealed("quarn-settings 1\nseq 3\ni coin_num 5\nb play_sound 1\n");
  const std::string renumbered = std::to_string(std::uint64_t{1} << 61);
  const Case cases[] = {
      {"an empty folder", {}},
      {"a file and a journal", {{"settings.txt", good}, {"settings.journal", journalLine("4 i coin_num 6")}}},
      {"a corrupt file and its backup", {{"settings.txt", "garbage\n"}, {"settings.txt.bak", good}}},
      {"both damaged and an older bad copy",
       {{"settings.txt", "x\n"}, {"settings.txt.bak", "y\n"}, {"settings.txt.bad", "older\n"}}},
      {"a damaged journal line",
       {{"settings.txt", good},
        {"settings.journal", journalLine("4 i coin_num 6") + "5 i coin_num 7 00000000\n" +
                                 journalLine("6 i reach_level_num 2")}}},
      {"a torn journal tail", {{"settings.txt", good}, {"settings.journal", journalLine("4 i coin_num 6") + "5 i co"}}},
      {"a sequence number to renumber",
       {{"settings.txt", sealed("quarn-settings 1\nseq " + renumbered + "\ni level 1\n")}}},
      {"a folder where the backup goes", {{"settings.txt", good}, {"settings.txt.bak/", ""}}},
  };
  struct Run {
    Listing afterSet, afterClose;
    std::vector<std::string> said;
    int coins = 0;
  };
  const auto run = [this](const SettingsStore::Options& options, const std::function<Listing()>& listing) {
    Run result;
    warnings_.clear();
    {
      SettingsStore store(folder_, options);
      store.setInt("coin_num", 9);
      result.afterSet = listing();
    }
    result.afterClose = listing();
    SettingsStore again(folder_, options);
    result.coins = again.intValue("coin_num");
    result.said = warnings_;
    return result;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const auto memory = std::make_shared<MemorySaveFiles>();
    std::error_code ignored;
    memory->createFolders(folder_, ignored);
    for (const auto& [name, text] : c.files) {
      if (name.back() == '/') {
        fs::create_directories(file(name));
        memory->createFolders(file(name.substr(0, name.size() - 1)), ignored);
      } else {
        write(name, text);
        memory->put(file(name), text);
      }
    }
    const auto onDisk = [this] {
      Listing files;
      for (const auto& entry : fs::directory_iterator(folder_)) {
        const std::string name = entry.path().filename().string();
        files[entry.is_directory() ? name + "/" : name] = entry.is_directory() ? "" : read(name);
      }
      return files;
    };
    const auto inMemory = [&] {
      Listing files;
      for (const auto& [path, text] : memory->files()) files[path.substr(folder_.size() + 1)] = text;
      for (const auto& entry : c.files) {
        if (entry.first.back() == '/') files[entry.first] = "";
      }
      return files;
    };
    SettingsStore::Options oneThread;
    oneThread.writerThread = false;
    oneThread.foldOnEverySet = false;
    oneThread.files = memory;
    const Run disk = run(SettingsStore::Options{std::chrono::hours(1)}, onDisk);
    const Run inRam = run(oneThread, inMemory);
    EXPECT_EQ(inRam.afterSet, disk.afterSet);
    EXPECT_EQ(inRam.afterClose, disk.afterClose);
    EXPECT_EQ(inRam.said, disk.said);
    EXPECT_EQ(inRam.coins, 9);
    EXPECT_EQ(disk.coins, 9);
  }
}

// Words are read as a stream reads them: any blank between them, a sign and
// leading zeros on numbers; anything more, less or out of range is damage.
TEST_F(SettingsStoreTest, ValueLinesAreReadWordByWord) {
  struct Case {
    const char* line;  // "type key value", behind "1 " in the journal
    bool read;
    int value;
  };
  const Case cases[] = {
      {"i coin_num 7", true, 7},           {"i\tcoin_num\v7\r", true, 7},
      {"i  coin_num \f 7 ", true, 7},      {"i coin_num +7", true, 7},
      {"i coin_num 007", true, 7},         {"i coin_num -0", true, 0},
      {"i coin_num 2147483647", true, 2147483647},
      {"i coin_num -2147483648", true, -2147483647 - 1},
      {"b coin_num +1", true, 1},          {"i coin_num 2147483648", false, 0},
      {"i coin_num 99999999999999999999", false, 0},
      {"i coin_num 7x", false, 0},         {"i coin_num 0x7", false, 0},
      {"i coin_num 7 8", false, 0},        {"i coin_num", false, 0},
      {"i coin_num -", false, 0},          {"i coin_num + 7", false, 0},
      {"b coin_num 2", false, 0},          {"ii coin_num 7", false, 0},
      {"i coin\x01num 7", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (const bool inJournal : {true, false}) {
      fs::remove_all(folder_);
      fs::create_directories(folder_);
      warnings_.clear();
      const std::string head = "quarn-settings 1\nseq 0\n";
      if (inJournal) {
        write("settings.txt", sealed(head + "i coin_num 5\n"));
        write("settings.journal", journalLine(std::string("01 ") + c.line));
      } else {
        write("settings.txt", sealed(head + c.line + "\n"));
      }
      SettingsStore store(folder_, SettingsStore::Options{std::chrono::hours(1)});
      EXPECT_EQ(store.intValue("coin_num"), c.read ? c.value : inJournal ? 5 : 0) << (inJournal ? "journal" : "file");
      EXPECT_EQ(warnings_.empty(), c.read) << (inJournal ? "journal" : "file");
    }
  }
}

}  // namespace
}  // namespace engine
