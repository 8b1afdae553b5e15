// Armature definitions and UI layouts: what the parsers accept and how they
// reject bad files.
#include <gtest/gtest.h>

#include "engine/resources/armature_definition.h"
#include "engine/resources/layout_data.h"

namespace engine {
namespace {

// A valid definition that leaves attributes out on purpose, so the defaults can be checked: run
// has no loop setting, its first key gives neither y nor a picture, and death1 has no tracks at
// all.
const char* kArmature = R"(<armature name="normal1" version="1" frameRate="30">
  <bone name="body" x="0" y="30" z="1" display="normal1/body.png"/>
  <bone name="head" parent="body" y="22" rotation="10" z="2" display="normal1/head.png" anchorX="0.5" anchorY="0"/>
  <bone name="c1" box="-20 0 40 56"/>
  <animation name="run" duration="24" transition="4">
    <track bone="head">
      <key frame="0" rotation="-5" ease="inOut"/>
      <key frame="24" rotation="5" display="normal1/head2.png" visible="false"/>
    </track>
  </animation>
  <animation name="death1" duration="10" loop="false"/>
</armature>)";

TEST(ArmatureDefinitionParse, ReadsBonesAndAnimations) {
  ArmatureDefinition def;
  std::string error;
  ASSERT_TRUE(parseArmatureDefinition(kArmature, "armatures/normal1.xml", def, error)) << error;
  EXPECT_EQ(def.name, "normal1");
  EXPECT_FLOAT_EQ(def.frameRate, 30);
  ASSERT_EQ(def.bones.size(), 3u);
  // Parents are stored as an index into bones, here 0 for body. A parent must be defined earlier,
  // so walking the list in order meets a parent before its children.
  EXPECT_EQ(def.bones[1].parent, 0);
  EXPECT_FLOAT_EQ(def.bones[1].rest.rotation, 10);
  EXPECT_FLOAT_EQ(def.bones[1].anchorY, 0);
  // Being a collision bone depends on the name, not on the box: c1 without a box is rejected
  // below, and so is arm with one. The box reads x, y, width, height, so "-20 0 40 56" gives -20
  // and 56.
  EXPECT_TRUE(def.bones[2].isCollision);
  EXPECT_FLOAT_EQ(def.bones[2].boxX, -20);
  EXPECT_FLOAT_EQ(def.bones[2].boxHeight, 56);
  ASSERT_EQ(def.animations.size(), 2u);
  const AnimationDefinition& run = def.animations[0];
  // Looping is the default; death1 has to turn it off explicitly.
  EXPECT_TRUE(run.loop);
  EXPECT_EQ(run.transition, 4);
  ASSERT_EQ(run.tracks.size(), 1u);
  const BoneKeyframe& first = run.tracks[0].keys[0];
  EXPECT_FLOAT_EQ(first.pose.y, 22) << "absent key values take the rest pose";
  EXPECT_EQ(first.ease, KeyEase::InOut);
  // A separate flag tells "this key names no picture" from a key that sets one, so playback can
  // leave the picture as it is.
  EXPECT_FALSE(first.changesDisplay);
  const BoneKeyframe& last = run.tracks[0].keys[1];
  EXPECT_TRUE(last.changesDisplay);
  EXPECT_EQ(last.display, "normal1/head2.png");
  EXPECT_TRUE(last.changesVisible);
  EXPECT_FALSE(last.visible);
  EXPECT_FALSE(def.animations[1].loop);
}

// Beyond syntax, the parser checks ranges and order. 1e99 is a well-formed number but too large
// for a float, and 12px has trailing text; both count as malformed. A key at frame 6 of a 5-frame
// animation is outside, while the key at 24 of 24 above is accepted, so the end frame is included.
// Keys at 3 and then 2 are refused for their order.
TEST(ArmatureDefinitionParse, RejectsBadDefinitions) {
  const struct {
    std::string text;
    // Only a fragment of the message, so the wording around it may change without breaking the
    // test.
    const char* problem;
  } cases[] = {
      {"<armature name=\"a\" version=\"1\"><bone name=\"b\"", "malformed XML"},
      {"<skeleton/>", "no <armature>"},
      {"<armature name=\"a\" version=\"2\"/>", "unsupported armature version 2"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"b\" parent=\"x\"/></armature>", "parent \"x\" is not an earlier bone"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"b\"/><bone name=\"b\"/></armature>", "defined twice"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"b\" x=\"1e99\"/></armature>", "attribute \"x\" is malformed"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"b\" y=\"12px\"/></armature>", "attribute \"y\" is malformed"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"c1\"/></armature>", "\"box\" is required"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"c3\" box=\"0 0 4\"/></armature>", "\"box\" is not"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"arm\" box=\"0 0 4 4\"/></armature>", "only allowed on the collision bones"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"c2\" box=\"0 0 4 4\" display=\"x.png\"/></armature>", "\"display\" is not allowed"},
      {"<armature name=\"a\" version=\"1\"><animation name=\"run\"/></armature>", "\"duration\" is required"},
      {"<armature name=\"a\" version=\"1\"><animation name=\"run\" duration=\"0\"/></armature>", "must be positive"},
      {"<armature name=\"a\" version=\"1\"><animation name=\"run\" duration=\"5\"><track bone=\"z\"/></animation></armature>",
       "unknown bone \"z\""},
      {"<armature name=\"a\" version=\"1\"><bone name=\"b\"/><animation name=\"r\" duration=\"5\"><track bone=\"b\">"
       "<key frame=\"3\"/><key frame=\"2\"/></track></animation></armature>",
       "not in increasing order"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"b\"/><animation name=\"r\" duration=\"5\"><track bone=\"b\">"
       "<key frame=\"6\"/></track></animation></armature>",
       "outside the animation"},
      {"<armature name=\"a\" version=\"1\"><bone name=\"b\"/><animation name=\"r\" duration=\"5\"><track bone=\"b\">"
       "<key frame=\"0\" ease=\"bouncy\"/></track></animation></armature>",
       "attribute \"ease\" is malformed"},
      {"<armature name=\"a\" version=\"1\"><animation name=\"r\" duration=\"5\"/><bone name=\"b\"/></armature>",
       "bones must come before"},
  };
  for (const auto& c : cases) {
    // A fresh definition and error for each case, so nothing from an earlier one can satisfy the
    // checks.
    ArmatureDefinition def;
    std::string error;
    EXPECT_FALSE(parseArmatureDefinition(c.text, "armatures/x.xml", def, error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the file name passed in.
    EXPECT_EQ(error.rfind("armatures/x.xml: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

// A valid layout with one node of each kind under the root. The button has no pressed picture and
// the last node no anchor, which exercises the defaults, and the timeline refers to panelSp by
// name.
const char* kLayout = R"(<layout version="1">
  <node name="root" width="600" height="400" anchorX="0.5" anchorY="0.5">
    <sprite name="panelSp" file="css_pics/panel.png" x="300" y="200" z="-1"/>
    <button name="startBtn" x="300" y="120" normal="css_pics/start.png" disabled="css_pics/off.png" enabled="false"/>
    <text name="titleTxt" string="Well done" font="res/fonts/a.ttf" size="36" color="#ffd344"
          outlineColor="#00000080" outlineWidth="2" tag="7"/>
    <node name="audioNode" visible="false" opacity="128" scaleX="-1" rotation="90"/>
  </node>
  <timeline duration="40">
    <track node="panelSp">
      <key frame="0" scaleX="0.2" opacity="0" ease="out"/>
      <key frame="20" scaleX="1" opacity="255" visible="true"/>
    </track>
  </timeline>
</layout>)";

TEST(LayoutParse, ReadsTreeAndTimeline) {
  LayoutData layout;
  std::string error;
  ASSERT_TRUE(parseLayout(kLayout, "node/StageNode.csb", layout, error)) << error;
  const LayoutNodeData& root = layout.root;
  EXPECT_EQ(root.name, "root");
  EXPECT_TRUE(root.hasSize);
  EXPECT_FLOAT_EQ(root.width, 600);
  ASSERT_EQ(root.children.size(), 4u);
  const LayoutNodeData& panel = root.children[0];
  EXPECT_EQ(panel.kind, LayoutNodeKind::Sprite);
  EXPECT_EQ(panel.file, "css_pics/panel.png");
  // The default anchor depends on the kind: a sprite without one is centred at 0.5, while the
  // plain node checked further down gets 0.
  EXPECT_FLOAT_EQ(panel.anchorX, 0.5f);
  EXPECT_EQ(panel.z, -1);
  const LayoutNodeData& button = root.children[1];
  EXPECT_EQ(button.kind, LayoutNodeKind::Button);
  EXPECT_EQ(button.pressedFile, "css_pics/start.png") << "pressed defaults to normal";
  EXPECT_EQ(button.disabledFile, "css_pics/off.png");
  EXPECT_FALSE(button.enabled);
  const LayoutNodeData& text = root.children[2];
  EXPECT_EQ(text.kind, LayoutNodeKind::Text);
  EXPECT_EQ(text.text, "Well done");
  // Colours are read in pairs of hex digits: #ffd344 has green d3, and six digits leave alpha at
  // 255. The outline's #00000080 has a fourth pair, which becomes alpha 0x80.
  EXPECT_EQ(text.color.g, 0xd3);
  EXPECT_EQ(text.color.a, 255);
  EXPECT_TRUE(text.hasOutline);
  EXPECT_EQ(text.outlineColor.a, 0x80);
  EXPECT_EQ(text.tag, 7);
  const LayoutNodeData& audio = root.children[3];
  EXPECT_FALSE(audio.visible);
  EXPECT_EQ(audio.opacity, 128);
  EXPECT_FLOAT_EQ(audio.anchorX, 0) << "plain nodes anchor at their corner";
  ASSERT_TRUE(layout.hasTimeline);
  EXPECT_EQ(layout.timeline.duration, 40);
  const TimelineTrackData& track = layout.timeline.tracks[0];
  // The mask has a bit for each property the key sets, so a property that was left out differs
  // from one set to 0, such as the opacity here. Frame and ease aren't properties and add no bit.
  EXPECT_EQ(track.keys[0].fields, unsigned{kTimelineScaleX | kTimelineOpacity});
  // The second key also sets visible, so it has one bit more than the first.
  EXPECT_EQ(track.keys[1].fields, unsigned{kTimelineScaleX | kTimelineOpacity | kTimelineVisible});
  EXPECT_EQ(track.keys[0].ease, KeyEase::Out);
}

// Each text has a fault that must stop the parse with its own message. A missing version is
// treated as unsupported rather than given a default, flags don't accept "yes", a track must name
// a node the layout has, and frame 11 lies outside a 10-frame timeline.
TEST(LayoutParse, RejectsBadLayouts) {
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"<layout version=\"1\"><node>", "malformed XML"},
      {"<node/>", "no <layout>"},
      {"<layout/>", "unsupported layout version"},
      {"<layout version=\"1\"/>", "no root node"},
      {"<layout version=\"1\"><node/><node/></layout>", "more than one root"},
      {"<layout version=\"1\"><node><slider/></node></layout>", "unknown element <slider>"},
      {"<layout version=\"1\"><text name=\"t\" color=\"red\"/></layout>", "\"color\" is not #rrggbb"},
      {"<layout version=\"1\"><text name=\"t\" color=\"#12345g\"/></layout>", "\"color\" is not #rrggbb"},
      {"<layout version=\"1\"><node opacity=\"300\"/></layout>", "\"opacity\" is not 0 to 255"},
      {"<layout version=\"1\"><node visible=\"yes\"/></layout>", "\"visible\" is malformed"},
      {"<layout version=\"1\"><node width=\"-3\"/></layout>", "\"width\" must not be negative"},
      {"<layout version=\"1\"><node name=\"a\"/><timeline duration=\"10\"><track node=\"b\"/></timeline></layout>",
       "node \"b\", which the layout lacks"},
      {"<layout version=\"1\"><node name=\"a\"/><timeline/></layout>", "\"duration\" is required"},
      {"<layout version=\"1\"><node name=\"a\"/><timeline duration=\"10\"><track node=\"a\"><key frame=\"11\"/></track></timeline></layout>",
       "outside the timeline"},
      {std::string("<layout version=\"1\">") + [] {
         // Opens and closes 100 nodes evenly, so the XML itself is well formed and only the depth
         // can be the reason for refusal. The limit keeps a file from deciding how deep the
         // nesting goes.
         std::string deep;
         for (int i = 0; i < 100; ++i) deep += "<node>";
         for (int i = 0; i < 100; ++i) deep += "</node>";
         return deep;
       }() + "</layout>",
       "nested too deeply"},
  };
  for (const auto& c : cases) {
    LayoutData layout;
    std::string error;
    EXPECT_FALSE(parseLayout(c.text, "node/X.csb", layout, error)) << c.text;
    // The file name must lead the message here too, so a log line shows which layout was refused.
    EXPECT_EQ(error.rfind("node/X.csb: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
