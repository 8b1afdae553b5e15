// Saved progress must survive an upgrade of the game: the committed save
// folder below was written in format version 1 by an earlier build that was
// killed before it folded its journal. Every later build has to load it as it
// stands. If the format changes, keep this fixture and add one per version.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/file_access.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/settings_store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class SettingsUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quarn-upgrade-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // The store writes into its folder, so it works on a copy.
    fs::copy(std::string(QUARN_SOURCE_DIR) + "/tests/engine/fixtures/settings_v1", folder_);
    previousSink_ = setResourceLogSink([this](const std::string& m) { warnings_.push_back(m); });
  }
  void TearDown() override {
    setResourceLogSink(previousSink_);
    fs::remove_all(folder_);
  }

  std::string folder_;
  std::vector<std::string> warnings_;
  ResourceLogSink previousSink_;
};

struct SavedInt {
  const char* key;
  int value;
};

TEST_F(SettingsUpgradeTest, VersionOneFolderLoadsWithItsJournal) {
  SettingsStore store(folder_);
  // 1240 and 13 come from journal sets newer than the file; the older journal
  // entry (1200) and the torn last line must not win.
  const SavedInt ints[] = {{"blood_num", 3},         {"bullet_num", 7},     {"coin_num", 1240},
                           {"current_level_num", 12}, {"gem_num", 17},       {"reach_level_num", 13}};
  for (const SavedInt& saved : ints) {
    EXPECT_EQ(store.intValue(saved.key), saved.value) << saved.key;
    EXPECT_TRUE(store.boolValue(std::string(saved.key) + "_has_key")) << saved.key;
  }
  EXPECT_FALSE(store.boolValue("play_sound"));
  EXPECT_TRUE(store.hasKey("play_sound"));
  EXPECT_TRUE(store.boolValue("play_music"));
  EXPECT_TRUE(store.boolValue("tutorial_showed"));
  EXPECT_TRUE(store.boolValue("review_tip_showed"));
  EXPECT_TRUE(store.boolValue("gem_of_level_3_and_gem_id_1"));
  EXPECT_TRUE(store.boolValue("gem_of_level_3_and_gem_id_2"));
  EXPECT_FALSE(store.hasKey("gem_of_level_3_and_gem_id_3"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  EXPECT_FALSE(fs::exists(store.filePath() + ".bad"));
}

TEST_F(SettingsUpgradeTest, FirstWriteOfTheNewBuildKeepsTheOldProgress) {
  {
    SettingsStore store(folder_);
    store.setInt("coin_num", 1250);
    store.flush();
  }
  SettingsStore reopened(folder_);
  EXPECT_EQ(reopened.intValue("coin_num"), 1250);
  EXPECT_EQ(reopened.intValue("reach_level_num"), 13);
  EXPECT_EQ(reopened.intValue("gem_num"), 17);
  EXPECT_TRUE(reopened.boolValue("gem_of_level_3_and_gem_id_2"));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

}  // namespace
}  // namespace engine
