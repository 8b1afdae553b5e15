// Every armature the game loads at start-up: its three files, the animations
// and collision bones the game asks for by name, and that its pictures have
// the size and footing the characters' boxes expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content_files.h"
#include "engine/resources/armature_animator.h"
#include "engine/resources/armature_definition.h"
#include "engine/resources/sprite_sheet_data.h"

namespace {

using engine::ArmatureDefinition;

struct Expected {
  std::string name;
  std::vector<std::string> animations;
  float width;   // the character's content size, points (0: not checked)
  float height;
  std::string initial;  // animation the game starts with
  bool collision;       // needs bones c1..c9 for the bone tests
  float footY = 0;      // where the pictures reach down to
  float middleX = 0;    // the middle of the pictures
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// Sizes are the characters' content sizes; the sewer's is the pipe window's width
// and the height it must stay under to hide in the pipe. The blade trap stands
// on its tile's centre, so its base reaches half a tile down to the floor; the
// cannon's barrel reaches left to where its shot appears, 104 points out.
const std::vector<Expected>& expectations() {
  static const std::vector<Expected> list = {
      {"end", {"run"}, 0, 0, "run", false},
      {"hero", {"stand", "run", "jumpup", "jumpdown", "dead"}, 45, 90, "stand", true},
      {"sword", {"run"}, 56, 40, "run", true, -26},
      {"normal1", {"run", "death1"}, 58, 40, "run", true},
      {"ghost", {"run"}, 56, 75, "run", true},
      {"normal_armor", {"run", "death1"}, 58, 40, "run", true},
      {"normal_armor2", {"run", "death1"}, 58, 40, "run", true},
      {"prick", {"run"}, 120, 56, "run", true},
      {"fly", {"fly", "run", "death1"}, 55, 50, "fly", true},
      {"mather", {"fly"}, 90, 70, "fly", true},
      {"sewer", {"run"}, 80, 100, "run", true},
      {"fly_armor", {"fly", "run", "death1"}, 55, 50, "fly", true},
      {"jump_fire", {"run"}, 80, 60, "run", true},
      {"jump_water", {"run"}, 100, 45, "run", true},
      {"battery_attack", {"fire"}, 108, 90, "fire", true, 0, -27},
      {"normal_attack", {"run", "death1"}, 56, 45, "run", true},
      {"normal_attack2", {"run", "death1"}, 56, 45, "run", true},
      {"fly2", {"fly", "run", "death1"}, 55, 50, "fly", true},
  };
  return list;
}

struct Box {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  bool empty() const { return maxX < minX; }
  void include(float x, float y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  float width() const { return maxX - minX; }
  float height() const { return maxY - minY; }
};

void includeRect(Box& box, const engine::BoneMatrix& m, float x0, float y0, float x1, float y1) {
  for (float x : {x0, x1}) {
    for (float y : {y0, y1}) box.include(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
  }
}

struct Loaded {
  ArmatureDefinition definition;
  std::map<std::string, engine::SheetFrameData> frames;
  bool ok = false;
};

Loaded load(const std::string& name) {
  Loaded out;
  std::string error;
  const std::string xml = content_test::readResText("armatures/" + name + ".xml");
  if (!engine::parseArmatureDefinition(xml, "armatures/" + name + ".xml", out.definition, error)) {
    ADD_FAILURE() << error;
    return out;
  }
  engine::SpriteSheetData sheet;
  if (!engine::parseSpriteSheet(content_test::readResText("armatures/" + name + ".plist"), name + ".plist", sheet, error)) {
    ADD_FAILURE() << error;
    return out;
  }
  for (const auto& f : sheet.frames) out.frames[f.name] = f;
  out.ok = true;
  return out;
}

// Union of the visible pictures' boxes in armature space (the armature's bounding box).
Box pictureBox(const Loaded& a, const engine::ArmatureAnimator& animator) {
  Box box;
  for (std::size_t i = 0; i < animator.bones().size(); ++i) {
    const engine::BoneState& s = animator.bones()[i];
    auto f = a.frames.find(s.display);
    if (!s.visible || s.display.empty() || f == a.frames.end()) continue;
    const engine::BoneDefinition& bone = a.definition.bones[i];
    const float w = f->second.width, h = f->second.height;
    includeRect(box, s.world, -bone.anchorX * w, -bone.anchorY * h, (1 - bone.anchorX) * w, (1 - bone.anchorY) * h);
  }
  return box;
}

std::vector<Box> collisionBoxes(const Loaded& a, const engine::ArmatureAnimator& animator) {
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < a.definition.bones.size(); ++i) {
    const engine::BoneDefinition& bone = a.definition.bones[i];
    if (!bone.isCollision) continue;
    Box box;
    includeRect(box, animator.bones()[i].world, bone.boxX, bone.boxY, bone.boxX + bone.boxWidth, bone.boxY + bone.boxHeight);
    boxes.push_back(box);
  }
  return boxes;
}

class ArmatureContent : public ::testing::TestWithParam<Expected> {};

TEST_P(ArmatureContent, FilesLoadAndNameEveryAnimationTheGamePlays) {
  const Expected& e = GetParam();
  const Loaded a = load(e.name);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.definition.name, e.name);
  for (const std::string& anim : e.animations) {
    EXPECT_GE(a.definition.animationIndex(anim), 0) << e.name << " has no animation \"" << anim << "\"";
  }
  engine::RgbaImage picture;
  std::string error;
  ASSERT_TRUE(content_test::readResPicture("armatures/" + e.name + ".pvr.ccz", picture, error)) << error;
  for (const auto& entry : a.frames) {
    const engine::SheetFrameData& f = entry.second;
    EXPECT_LE(f.x + f.width, static_cast<float>(picture.width)) << entry.first;
    EXPECT_LE(f.y + f.height, static_cast<float>(picture.height)) << entry.first;
    EXPECT_EQ(entry.first.rfind(e.name + "/", 0), 0u) << "frame " << entry.first << " outside the armature's folder";
  }
}

TEST_P(ArmatureContent, EveryShownPictureIsInTheSheet) {
  const Expected& e = GetParam();
  const Loaded a = load(e.name);
  ASSERT_TRUE(a.ok);
  for (const auto& bone : a.definition.bones) {
    if (!bone.display.empty()) {
      EXPECT_EQ(a.frames.count(bone.display), 1u) << e.name << " bone " << bone.name << ": " << bone.display;
    }
  }
  for (const auto& anim : a.definition.animations) {
    for (const auto& track : anim.tracks) {
      for (const auto& key : track.keys) {
        if (key.changesDisplay && !key.display.empty()) {
          EXPECT_EQ(a.frames.count(key.display), 1u) << e.name << " " << anim.name << ": " << key.display;
        }
      }
    }
  }
}

TEST_P(ArmatureContent, StandsOnTheGroundWithTheCharactersSize) {
  const Expected& e = GetParam();
  if (e.width <= 0) GTEST_SKIP() << "the gate has no character box";
  const Loaded a = load(e.name);
  ASSERT_TRUE(a.ok);
  engine::ArmatureAnimator animator(a.definition);
  ASSERT_TRUE(animator.play(e.initial, 0, engine::AnimationLoop::Loop));
  animator.advance();
  const Box box = pictureBox(a, animator);
  ASSERT_FALSE(box.empty());
  EXPECT_NEAR(box.minY, e.footY, 5.0f) << e.name << " does not stand on y = " << e.footY;
  EXPECT_NEAR((box.minX + box.maxX) / 2, e.middleX, 8.0f) << e.name << " is not centred on x = " << e.middleX;
  EXPECT_GT(box.width(), 0.75f * e.width) << e.name;
  EXPECT_LT(box.width(), 1.3f * e.width) << e.name;
  EXPECT_GT(box.height(), 0.75f * e.height) << e.name;
  EXPECT_LT(box.height(), 1.3f * e.height) << e.name;
}

TEST_P(ArmatureContent, CollisionBonesCoverTheBodyThroughoutItsAnimations) {
  const Expected& e = GetParam();
  if (!e.collision) GTEST_SKIP();
  const Loaded a = load(e.name);
  ASSERT_TRUE(a.ok);
  int count = 0;
  for (const auto& bone : a.definition.bones) count += bone.isCollision ? 1 : 0;
  ASSERT_GE(count, 1) << e.name << " has no collision bone c1..c9";
  for (const std::string& anim : e.animations) {
    if (anim == "death1" || anim == "dead") continue;  // the game no longer tests a dying character
    engine::ArmatureAnimator animator(a.definition);
    ASSERT_TRUE(animator.play(anim, 0, engine::AnimationLoop::Loop));
    for (int frame = 0; frame < 120; ++frame) {
      animator.advance();
      const Box pictures = pictureBox(a, animator);
      Box cover;
      for (const Box& c : collisionBoxes(a, animator)) {
        // Each box stays on the visible body, with a few points of slack for
        // outlines and for feet tucked up in a jump.
        constexpr float kSlack = 6.0f;
        EXPECT_GE(c.minX, pictures.minX - kSlack) << e.name << " " << anim << " frame " << frame;
        EXPECT_LE(c.maxX, pictures.maxX + kSlack) << e.name << " " << anim << " frame " << frame;
        EXPECT_GE(c.minY, pictures.minY - kSlack) << e.name << " " << anim << " frame " << frame;
        EXPECT_LE(c.maxY, pictures.maxY + kSlack) << e.name << " " << anim << " frame " << frame;
        cover.include(c.minX, c.minY);
        cover.include(c.maxX, c.maxY);
      }
      // Together they span most of the body, so stomps, shots and touches land.
      EXPECT_GE(cover.width(), 0.6f * pictures.width()) << e.name << " " << anim << " frame " << frame;
      EXPECT_GE(cover.height(), 0.6f * pictures.height()) << e.name << " " << anim << " frame " << frame;
      if (HasFailure()) return;
    }
  }
}

TEST_P(ArmatureContent, DeathSquashesTheBody) {
  const Expected& e = GetParam();
  if (std::find(e.animations.begin(), e.animations.end(), "death1") == e.animations.end()) GTEST_SKIP();
  const Loaded a = load(e.name);
  ASSERT_TRUE(a.ok);
  engine::ArmatureAnimator run(a.definition);
  ASSERT_TRUE(run.play(e.initial, 0, engine::AnimationLoop::Loop));
  run.advance();
  engine::ArmatureAnimator death(a.definition);
  ASSERT_TRUE(death.play("death1", 0, engine::AnimationLoop::Once));
  // The game plays it at speed 5 and removes the enemy a second later.
  death.setSpeedScale(5);
  for (int frame = 0; frame < 60; ++frame) death.advance();
  EXPECT_TRUE(death.isFinished()) << e.name << " death1 still playing after a second at speed 5";
  Box body;
  const int bodyBone = a.definition.boneIndex("body");
  ASSERT_GE(bodyBone, 0);
  const auto& world = death.bones()[static_cast<std::size_t>(bodyBone)].world;
  const auto& rest = run.bones()[static_cast<std::size_t>(bodyBone)].world;
  EXPECT_LT(world.d, 0.7f * rest.d) << e.name << ": body not flattened at the end of death1";
}

TEST(ArmatureContent, HeroDeadPoseShowsFromItsFirstFrame) {
  // The result panel pauses "dead" at once: its first frame must already differ from standing.
  const Loaded a = load("hero");
  ASSERT_TRUE(a.ok);
  engine::ArmatureAnimator stand(a.definition), dead(a.definition);
  ASSERT_TRUE(stand.play("stand", 0, engine::AnimationLoop::Loop));
  ASSERT_TRUE(dead.play("dead", 0, engine::AnimationLoop::Once));
  stand.advance();
  dead.advance();
  const int head = a.definition.boneIndex("head");
  ASSERT_GE(head, 0);
  EXPECT_NE(stand.bones()[static_cast<std::size_t>(head)].display, dead.bones()[static_cast<std::size_t>(head)].display);
}

INSTANTIATE_TEST_SUITE_P(All, ArmatureContent, ::testing::ValuesIn(expectations()),
                         [](const ::testing::TestParamInfo<Expected>& info) { return info.param.name; });

}  // namespace
