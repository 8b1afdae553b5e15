/*
 * Tests armatures as nodes in a running scene: registration in the library, bone boxes, playback
 * driven by frames, picture changes and the warnings for bad input. SetUp registers the walker
 * from its sheet and XML, then starts a scene, so a test only has to add the armature and run
 * frames. Bone boxes are measured in armature space, while boundingBox() is in the parent's space.
 * The library and the sprite sheet cache are shared instances, so tests about loading must empty
 * them first.
 */
#include "engine/resources/armature.h"

#include "engine/headless.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/resources/resource_fixture.h"

namespace engine {
namespace {

class ArmatureTest : public testing::ResourceTest {
 protected:
  // The base SetUp runs first because the registration below already reads files and its failure
  // text uses warnings.
  void SetUp() override {
    ResourceTest::SetUp();
    ASSERT_TRUE(ArmatureLibrary::instance().registerArmature("armatures/walker.png", "armatures/walker.plist",
                                                             "armatures/walker.xml"))
        << (warnings.empty() ? "" : warnings[0]);
    scene_ = Scene::create();
    SceneDirector::instance()->runScene(scene_.get());
    driver_.run(1);
  }
  Armature* addWalker() {
    Armature* armature = Armature::create("walker");
    EXPECT_NE(armature, nullptr);
    scene_->addChild(armature);
    return armature;
  }
  // A missing bone fails the test with its name and yields an empty box, instead of dereferencing
  // null.
  Rect boxOf(Armature* armature, const char* bone) {
    ArmatureBone* b = armature->bone(bone);
    EXPECT_NE(b, nullptr) << bone;
    return b ? b->displayBoundingBox() : Rect();
  }

  // Declared before scene_, so on destruction the scene reference is released while the driver
  // still exists.
  HeadlessDriver driver_{Size(1136, 640)};
  RefPtr<Scene> scene_;
};

TEST_F(ArmatureTest, BoneBoxesAndTheArmatureBoxInArmatureSpace) {
  Armature* walker = addWalker();
  EXPECT_EQ(boxOf(walker, "c1"), Rect(-26, 0, 52, 52));
  EXPECT_EQ(boxOf(walker, "c2"), Rect(-20, 52, 40, 20)) << "a collision box follows its parent bone";
  EXPECT_EQ(boxOf(walker, "body"), Rect(-26, 0, 52, 52));
  EXPECT_FALSE(walker->bone("c1")->displayNode()->isVisible());
  EXPECT_EQ(walker->bone("c9"), nullptr);
  // The union of the parts: x from -26 to 26, and y from 0 up to 52 + 20 = 72.
  EXPECT_EQ(walker->armatureBoundingBox(), Rect(-26, 0, 52, 72));
  // Moving or mirroring the armature leaves armature space alone, while its
  // own box in the parent follows.
  walker->setPosition(Vec2(100, 40));
  walker->setScaleX(-1);
  EXPECT_EQ(boxOf(walker, "c1"), Rect(-26, 0, 52, 52));
  // Mirrored about x = 100, the range -26 to 26 becomes 74 to 126; y moves up by 40.
  EXPECT_EQ(walker->boundingBox(), Rect(74, 40, 52, 72));
}

TEST_F(ArmatureTest, PlaybackMovesBonesEveryFrameAtTheSpeedScale) {
  Armature* walker = addWalker();
  ASSERT_TRUE(walker->play("run", 0, AnimationLoop::AsDefined));
  EXPECT_EQ(walker->currentAnimationName(), "run");
  driver_.run(10);
  // Ten frames move c2 from x = -20 to -10. Its right edge is then 30, which widens the armature
  // box from 52 to 56.
  EXPECT_EQ(boxOf(walker, "c2"), Rect(-10, 52, 40, 20));
  EXPECT_EQ(walker->armatureBoundingBox(), Rect(-26, 0, 56, 72));
  walker->setPosition(Vec2(100, 0));
  walker->setScaleX(-1);
  // The box is no longer symmetric, so mirroring shows: -26 to 30 becomes 100 - 30 = 70 to 126.
  EXPECT_EQ(walker->boundingBox(), Rect(70, 0, 56, 72));

  // Playing the same animation again with no transition restarts it. At half speed ten frames move
  // c2 by 5, from -20 to -15; the pause adds nothing, and ten more frames reach -10.
  walker->play("run", 0);
  walker->setSpeedScale(0.5f);
  driver_.run(10);
  EXPECT_EQ(boxOf(walker, "c2"), Rect(-15, 52, 40, 20));
  walker->pause();
  driver_.run(10);
  EXPECT_EQ(boxOf(walker, "c2"), Rect(-15, 52, 40, 20));
  walker->resume();
  driver_.run(10);
  EXPECT_EQ(boxOf(walker, "c2"), Rect(-10, 52, 40, 20));
}

TEST_F(ArmatureTest, LoopSettingsAndPictureChanges) {
  Armature* walker = addWalker();
  walker->play("death1", 0, AnimationLoop::AsDefined);
  // The pointer is kept for the whole test, so picture changes must happen on this same sprite.
  // The hit picture is already expected here, before a frame has run.
  auto* head = static_cast<Sprite*>(walker->bone("head")->displayNode());
  EXPECT_EQ(head->frame(), SpriteSheetCache::instance().frame("walker/head_hit.png"));
  driver_.run(12);
  EXPECT_TRUE(walker->isAnimationFinished());
  EXPECT_FALSE(head->isVisible());
  EXPECT_EQ(walker->armatureBoundingBox(), Rect(-26, 0, 52, 52)) << "a hidden picture leaves the box";

  walker->play("death1", 0, AnimationLoop::Loop);
  // Longer than the 12 frames after which the single run above had finished, so a loop setting
  // that was ignored would show.
  driver_.run(15);
  EXPECT_FALSE(walker->isAnimationFinished());
  walker->play("run", 0, AnimationLoop::Once);
  driver_.run(25);
  EXPECT_TRUE(walker->isAnimationFinished());
  EXPECT_EQ(walker->currentAnimationName(), "run");
  // The head still had death1's picture; starting run must put back the one from the bone
  // definition, not keep the last one shown.
  EXPECT_EQ(head->frame(), SpriteSheetCache::instance().frame("walker/head.png")) << "run shows the bone's own picture";
}

TEST_F(ArmatureTest, UnknownNamesAndBrokenFilesAreReported) {
  Armature* walker = addWalker();
  warnings.clear();
  EXPECT_FALSE(walker->play("fly"));
  EXPECT_EQ(warnings.size(), 1u);
  // An unregistered name gives null plus a warning, so callers have to check the result.
  EXPECT_EQ(Armature::create("dragon"), nullptr);
  EXPECT_NE(warnings.back().find("armature \"dragon\" is not registered"), std::string::npos);

  warnings.clear();
  EXPECT_FALSE(ArmatureLibrary::instance().registerArmature("armatures/walker.png", "armatures/walker.plist",
                                                            "armatures/none.xml"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("armatures/none.xml"), std::string::npos);
  // The sheet lacks a picture the definition names.
  SpriteSheetCache::instance().clear();
  // SetUp has filled both stores. Walker frames left in the cache could hide the missing picture,
  // and a walker left in the library would make the last check fail.
  ArmatureLibrary::instance().clear();
  warnings.clear();
  EXPECT_FALSE(ArmatureLibrary::instance().registerArmature("armatures/walker.png", "sheets/icons.plist",
                                                            "armatures/walker.xml"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("display frame \"walker/body.png\" is not in sheets/icons.plist"), std::string::npos)
      << warnings[0];
  EXPECT_FALSE(ArmatureLibrary::instance().contains("walker"));
}

// Declared armatures are read when first asked for, or all at once later;
// nothing is read at declaration.
TEST_F(ArmatureTest, DeclaredArmaturesAreReadOnFirstUseOrAllAtOnce) {
  // SetUp has already registered and loaded the walker, so both stores are emptied to start with
  // nothing read.
  ArmatureLibrary& library = ArmatureLibrary::instance();
  library.clear();
  SpriteSheetCache::instance().clear();
  library.declareArmature("armatures/walker.png", "armatures/walker.plist", "armatures/walker.xml");
  library.declareArmature("armatures/walker.png", "armatures/walker.plist", "armatures/broken.xml");
  EXPECT_FALSE(SpriteSheetCache::instance().isSheetLoaded("armatures/walker.plist"));
  EXPECT_NE(addWalker(), nullptr) << "created by name alone, read now";
  EXPECT_TRUE(SpriteSheetCache::instance().isSheetLoaded("armatures/walker.plist"));
  // Creating the walker must not report broken.xml, although it is declared too.
  EXPECT_TRUE(warnings.empty());
  // The bad one is reported, by file, when the rest is read; only once.
  library.registerDeclared();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("armatures/broken.xml"), std::string::npos) << warnings[0];
  EXPECT_FALSE(library.contains("broken"));
  // A second call finds nothing left to read, so the broken file isn't reported again.
  library.registerDeclared();
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace engine
