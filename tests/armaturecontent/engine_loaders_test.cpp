// The shipped armatures and layouts loaded the way the game loads them: the
// armature library registers every armature from its three files, live
// armatures play every animation the game asks for and have their collision
// bones; the layout loader builds every layout with its named nodes and
// pictures, without a single warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/resources/armature.h"
#include "engine/resources/file_access.h"
#include "engine/resources/layout_loader.h"
#include "engine/resources/picture_cache.h"
#include "engine/resources/resource_log.h"
#include "engine/resources/sprite_sheet_cache.h"
#include "engine/resources/texture_archive.h"

namespace {

using namespace engine;

// Gives each test the engine's process-wide loaders in a known state: the resource root and
// archive key set, caches empty, log messages collected in warnings. The loaders are singletons
// that outlive the fixture, so TearDown has to undo what SetUp installs.
class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before anything else, so that what the loaders report from here on is collected. The
    // lambda holds this, so TearDown must put the previous sink back before the fixture is
    // destroyed.
    previousSink_ = setResourceLogSink([this](const std::string& m) { warnings.push_back(m); });
    FileAccess::instance().setResourceRoot(QUARN_RES_DIR);
    FileAccess::instance().resetSearchPaths();
    PictureCache::install();
    SpriteSheetCache::install();
    // The key is handed over in its four parts, 0 to 3, before a test opens its first texture
    // archive.
    for (int part = 0; part < 4; ++part) TextureArchiveReader::instance().setKeyPart(part, buildTextureKeyPart(part));
    clearCaches();
  }
  // Runs after the test body's RefPtrs are gone. Caches and release pool are emptied while the
  // loaders and the sink are still in place; the sink goes back last, so messages logged during
  // the clean-up still reach warnings.
  void TearDown() override {
    clearCaches();
    ReleasePool::drain();
    installPictureLoader(nullptr);
    installSpriteFrameLookup(nullptr);
    TextureArchiveReader::instance().clearKey();
    setResourceLogSink(previousSink_);
  }
  // Called at both ends of a test: entries left from earlier tests would hide a file that no
  // longer loads, and entries left behind would reach later tests.
  static void clearCaches() {
    PictureCache::instance().clear();
    SpriteSheetCache::instance().clear();
    ArmatureLibrary::instance().clear();
    LayoutLoader::instance().clearCache();
  }

  // Every message the resource log gets during the test; the tests expect it to be empty after
  // loading.
  std::vector<std::string> warnings;

 private:
  ResourceLogSink previousSink_;
};

// The name serves twice: as the stem of the three files and as the name the armature is created
// by. collision tells whether the bone c1 is required.
struct ArmatureUse {
  const char* name;
  std::vector<const char*> animations;
  bool collision;
};

// In the order the game registers them at start-up.
const std::vector<ArmatureUse> kArmatures = {
    {"end", {"run"}, false},
    {"hero", {"stand", "run", "jumpup", "jumpdown", "dead"}, true},
    {"sword", {"run"}, true},
    {"normal1", {"run", "death1"}, true},
    {"ghost", {"run"}, true},
    {"normal_armor", {"run", "death1"}, true},
    {"normal_armor2", {"run", "death1"}, true},
    {"prick", {"run"}, true},
    {"fly", {"fly", "run", "death1"}, true},
    {"mather", {"fly"}, true},
    {"sewer", {"run"}, true},
    {"fly_armor", {"fly", "run", "death1"}, true},
    {"jump_fire", {"run"}, true},
    {"jump_water", {"run"}, true},
    {"battery_attack", {"fire"}, true},
    {"normal_attack", {"run", "death1"}, true},
    {"normal_attack2", {"run", "death1"}, true},
    {"fly2", {"fly", "run", "death1"}, true},
};

TEST_F(ShippedContent, EveryArmatureRegistersPlaysItsAnimationsAndHasCollisionBones) {
  // All armatures are registered before the first is created. "hero", for example, is registered
  // from armatures/hero.pvr.ccz, armatures/hero.plist and armatures/hero.xml. A failure here does
  // not stop the loop, so one run lists every armature that fails.
  for (const ArmatureUse& use : kArmatures) {
    const std::string base = std::string("armatures/") + use.name;
    EXPECT_TRUE(ArmatureLibrary::instance().registerArmature(base + ".pvr.ccz", base + ".plist", base + ".xml"))
        << use.name << " did not register";
  }
  // Looked at before any armature is created, so what is listed comes from loading, not from
  // playing.
  for (const std::string& w : warnings) ADD_FAILURE() << "warning while registering: " << w;
  for (const ArmatureUse& use : kArmatures) {
    RefPtr<Armature> armature(Armature::create(use.name));
    // Fatal, unlike the checks around it, because the lines below call through the pointer.
    ASSERT_TRUE(armature) << use.name;
    for (const char* anim : use.animations) {
      EXPECT_TRUE(armature->play(anim, 0, AnimationLoop::Loop)) << use.name << " cannot play \"" << anim << "\"";
      // One step of a sixtieth of a second, so the box below is measured on an armature that is
      // playing this animation.
      armature->update(1.0f / 60);
      EXPECT_GT(armature->armatureBoundingBox().size.width, 0.0f) << use.name << " shows nothing in " << anim;
    }
    if (use.collision) {
      // Looked up after the last animation in the list has been played, so c1 is checked in that
      // pose.
      ArmatureBone* c1 = armature->bone("c1");
      ASSERT_NE(c1, nullptr) << use.name << " has no collision bone c1";
      EXPECT_NE(c1->displayNode(), nullptr) << use.name << ": c1 has no display node for the bone test";
      EXPECT_GT(c1->displayBoundingBox().size.width, 0.0f) << use.name;
    }
  }
}

struct LayoutUse {
  const char* file;
  std::vector<std::vector<const char*>> paths;  // names from the root down
};

const std::vector<LayoutUse> kLayouts = {
    {"node/BeginNode.csb",
     {{"startBtn"}, {"audioNode", "soundBtn"}, {"audioNode", "musicBtn"}, {"audioNode", "musicDisableSp"},
      {"audioNode", "soundDisableSp"}}},
    {"node/LevelItemNode.csb",
     {{"levelBtn", "levelTxt"}, {"levelBtn", "gemBlank1Sp"}, {"levelBtn", "gemBlank2Sp"}, {"levelBtn", "gemBlank3Sp"},
      {"levelBtn", "gem1Sp"}, {"levelBtn", "gem2Sp"}, {"levelBtn", "gem3Sp"}}},
    {"node/ConNode.csb", {{"titleTxt"}, {"levelsBtn"}}},
    {"node/PreNode.csb", {{"levelTxt"}}},
    {"node/StageNode.csb",
     {{"gemNode", "gem1Sp"}, {"gemNode", "gem2Sp"}, {"gemNode", "gem3Sp"}, {"retryBtn"}, {"levelsBtn"}, {"nextBtn"}}},
    {"node/PauseNode.csb",
     {{"resumeBtn"}, {"retryBtn"}, {"levelsBtn"}, {"audioNode", "soundBtn"}, {"audioNode", "musicBtn"},
      {"audioNode", "musicDisableSp"}, {"audioNode", "soundDisableSp"}}},
    {"node/ReviveNode.csb",
     {{"closeBtn"}, {"timeTxt"}, {"gemBarNode"}, {"videoBtn"}, {"videoMiddleBtn"}, {"gemBtn", "gemNumText"},
      {"gemMiddleBtn", "gemNumText"}, {"bgHeadImage"}}},
    {"node/TopLeftHudNode.csb", {{"coinTxt"}, {"heart1Sp"}, {"heart2Sp"}, {"heart3Sp"}, {"pauseSp"}}},
    {"node/TopRightHudNode.csb", {{"timeTxt"}, {"bulletTxt"}, {"gem1Sp"}, {"gem2Sp"}, {"gem3Sp"}}},
};

TEST_F(ShippedContent, EveryLayoutBuildsWithItsNamedNodesAndPictures) {
  for (const LayoutUse& use : kLayouts) {
    RefPtr<Node> root(LayoutLoader::instance().load(use.file));
    ASSERT_TRUE(root) << use.file;
    for (const auto& path : use.paths) {
      Node* node = root.get();
      std::string shown;
      for (const char* name : path) {
        shown += std::string(shown.empty() ? "" : "/") + name;
        // Once a name is missing, node stays null for the rest of the path while shown keeps
        // growing, so the message gives the full path, such as "audioNode/soundBtn", and not just
        // the part that was found.
        node = node != nullptr ? node->childByName(name) : nullptr;
      }
      EXPECT_NE(node, nullptr) << use.file << " lacks " << shown;
    }
  }
  // A missing picture or font is reported and would leave a node blank.
  for (const std::string& w : warnings) ADD_FAILURE() << "warning while loading layouts: " << w;
  // The timeline is loaded by a call of its own, separate from the node tree.
  RefPtr<LayoutTimeline> timeline(LayoutLoader::instance().loadTimeline("node/StageNode.csb"));
  EXPECT_TRUE(timeline) << "StageNode.csb has no timeline";
}

}  // namespace
