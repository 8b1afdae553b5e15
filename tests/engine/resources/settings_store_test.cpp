#include "engine/resources/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"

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

  std::string folder_;
  std::vector<std::string> warnings_;
  ResourceLogSink previousSink_;
};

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

}  // namespace
}  // namespace engine
