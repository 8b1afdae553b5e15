/*
 * Describes the game's screens and HUD parts as layout trees, one function per layout, and returns
 * them with their file names. The functions place kit pictures, buttons and texts by name, with y
 * growing upwards, and share audioButtons() and titled() for parts that recur. Where a part has
 * two looks, such as an empty and a filled gem, both nodes sit at the same spot and z decides
 * which is on top.
 */
#include "layouts.h"

#include "ui_pictures.h"

namespace layouts {
namespace {

// Half the width that is always visible; centred layouts stay inside it.
constexpr float kSafeHalfWidth = 480.0f;
// Centre to centre; a 34-pixel gem slot scaled by 1.8 is about 61 wide, which leaves a clear gap.
constexpr float kGemSpacing = 90.0f;
// The title ribbon of the large panels, and how far its text stands above
// the ribbon's middle (the band is the upper part of the picture).
constexpr float kRibbonY = 200.0f;
constexpr float kTitleRise = 8.0f;

// The slashes share the buttons' positions and lie above them, so showing or hiding one marks a
// switch as off or on.
void audioButtons(Node& parent, float x, float y, float spacing) {
  Node& audio = parent.plain("audioNode", x, y).z(2);
  audio.button("soundBtn", "btn_sound", -spacing / 2, 0);
  audio.button("musicBtn", "btn_music", spacing / 2, 0);
  audio.sprite("soundDisableSp", kitFile("disabled_slash"), -spacing / 2, 0).z(2);
  audio.sprite("musicDisableSp", kitFile("disabled_slash"), spacing / 2, 0).z(2);
}

// The stage timeline addresses these two nodes by name, so renaming them here means renaming its
// tracks.
void titled(Node& root, const std::string& title, float y) {
  root.sprite("ribbonSp", pictureFile("ribbon"), 0, y).z(1);
  root.text("titleTxt", title, 0, y + kTitleRise, 44).z(2);
}

Layout beginNode() {
  Layout l;
  l.root.sprite("logoSp", kitFile("logo"), 0, 150);
  l.root.button("startBtn", "btn_start", 0, -70);
  // The group is centred at x = 350, with its buttons at 295 and 405. Half a button more gives
  // 455, inside the safe 480.
  audioButtons(l.root, kSafeHalfWidth - 130, -230, 110);
  return l;
}

Layout levelItemNode() {
  Layout l;
  Node& btn = l.root.add("button", "levelBtn")
                   .set("normal", kitFile("level_tile"))
                   .set("pressed", kitFile("level_tile_pressed"))
                   .set("disabled", kitFile("level_tile_locked"));
  // Children sit in the button's own space (140 x 140, origin bottom-left).
  btn.text("levelTxt", "1", 70, 84, 44);
  // The slots are 34 wide and 34 apart, so they stand edge to edge; the middle one hangs 6 lower.
  const float gx[3] = {36, 70, 104}, gy[3] = {36, 30, 36};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    btn.sprite("gemBlank" + n + "Sp", kitFile("gem_blank"), gx[i], gy[i]).z(1);
    btn.sprite("gem" + n + "Sp", kitFile("gem_filled"), gx[i], gy[i]).z(2);
  }
  return l;
}

Layout conNode() {
  Layout l;
  l.root.sprite("panelSp", kitFile("panel_large"), 0, 0);
  titled(l.root, "Well done!", 190);
  l.root.text("messageTxt", "Every level cleared", 0, 50, 32).set("color", "#ffd23a");
  l.root.button("levelsBtn", "btn_levels", 0, -100);
  return l;
}

Layout preNode() {
  Layout l;
  l.root.text("captionTxt", "Level", 0, 70, 52).set("color", "#ffd23a");
  l.root.text("levelTxt", "1", 0, -30, 110);
  return l;
}

Layout stageNode() {
  Layout l;
  // A filled panel like the pause and revive ones; the game draws the lost
  // hero over its middle and sets the ribbon's text to what happened.
  l.root.sprite("panelSp", kitFile("panel_large"), 0, 0);
  titled(l.root, "Level complete!", kRibbonY);
  Node& gems = l.root.plain("gemNode", 0, 60).z(2);
  const float gy[3] = {0, 18, 0};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    const float x = kGemSpacing * static_cast<float>(i - 1);
    gems.sprite("gemSlot" + n + "Sp", kitFile("gem_blank"), x, gy[i]).set("scaleX", 1.8f).set("scaleY", 1.8f);
    gems.sprite("gem" + n + "Sp", kitFile("gem_filled"), x, gy[i]).set("scaleX", 1.8f).set("scaleY", 1.8f).z(1);
  }
  const char* buttons[3][2] = {{"retryBtn", "btn_retry"}, {"levelsBtn", "btn_levels"}, {"nextBtn", "btn_next"}};
  for (int i = 0; i < 3; ++i) l.root.button(buttons[i][0], buttons[i][1], 140.0f * static_cast<float>(i - 1), -130).z(3);

  // The ribbon and its text drop in from above together.
  constexpr float kRibbonDrop = 220.0f;
  l.timelineDuration = 40;
  l.tracks.push_back({"panelSp",
                      {{0, {{"scaleX", 0.2f}, {"scaleY", 0.2f}, {"opacity", 0}}, "out"},
                       {18, {{"scaleX", 1.06f}, {"scaleY", 1.06f}, {"opacity", 255}}, "inOut"},
                       {26, {{"scaleX", 1}, {"scaleY", 1}}, ""}}});
  for (const auto& [name, y] : {std::pair<const char*, float>{"ribbonSp", kRibbonY}, {"titleTxt", kRibbonY + kTitleRise}}) {
    // Two equal keys hold the node 220 above its place until frame 10. Ribbon and text share the
    // times and the offset, so the 8 pixels between them stay the same throughout.
    l.tracks.push_back(
        {name, {{0, {{"y", y + kRibbonDrop}}, "step"}, {10, {{"y", y + kRibbonDrop}}, "out"}, {26, {{"y", y}}, ""}}});
  }
  for (int i = 0; i < 3; ++i) {
    // The buttons pop in one after another, starting at frames 16, 21 and 26. The last one ends at
    // 26 + 14 = 40, the timeline's full length, so a longer stagger needs a longer duration.
    const int start = 16 + 5 * i;
    l.tracks.push_back({buttons[i][0],
                        {{0, {{"scaleX", 0}, {"scaleY", 0}}, "step"},
                         {start, {{"scaleX", 0}, {"scaleY", 0}}, "out"},
                         {start + 10, {{"scaleX", 1.1f}, {"scaleY", 1.1f}}, "inOut"},
                         {start + 14, {{"scaleX", 1}, {"scaleY", 1}}, ""}}});
  }
  return l;
}

Layout pauseNode() {
  Layout l;
  l.root.sprite("panelSp", kitFile("panel_large"), 0, 0);
  titled(l.root, "Paused", kRibbonY);
  l.root.button("resumeBtn", "btn_resume", -140, 30);
  l.root.button("retryBtn", "btn_retry", 0, 30);
  l.root.button("levelsBtn", "btn_levels", 140, 30);
  audioButtons(l.root, 0, -110, 110);
  return l;
}

Layout reviveNode() {
  Layout l;
  l.root.sprite("panelSp", kitFile("panel_large"), 0, 0);
  titled(l.root, "Continue?", kRibbonY);
  l.root.sprite("bgHeadImage", kitFile("hero_dead"), -170, 60).z(1);
  l.root.sprite("clockSp", kitFile("icon_clock"), -40, 60).set("scaleX", 1.8f).set("scaleY", 1.8f);
  l.root.text("timeTxt", "9", 50, 60, 90).set("color", "#ffd23a");
  l.root.button("closeBtn", "btn_close", 262, 172).z(3);
  Node& bar = l.root.plain("gemBarNode", 0, -40);
  bar.sprite("gemBarSp", kitFile("hud_bar"), 0, 0);
  bar.sprite("gemBarIconSp", kitFile("icon_gem"), -130, 0);
  // The offers come in two arrangements: video and gem side by side at -130 and 130, or a single
  // one in the middle. They overlap, so just one arrangement can be shown at a time; the layout
  // starts with the middle video button.
  l.root.button("videoBtn", "btn_video", -130, -120).hidden();
  l.root.button("videoMiddleBtn", "btn_video", 0, -120);
  // The gem offers: a gem icon and the price ("gemNumText") on the button.
  for (const auto& offer : {std::pair<const char*, float>{"gemBtn", 130}, {"gemMiddleBtn", 0}}) {
    // The kit's button shows a gem in its middle; the price stands right of it.
    Node& b = l.root.button(offer.first, "btn_gem_buy", offer.second, -120).hidden();
    // In the button's own space, 200 wide with the gem at 100, so 152 puts the price to the right
    // of it.
    b.text("gemNumText", "2", 152, 47, 36);
  }
  return l;
}

Layout topLeftHudNode() {
  Layout l;
  l.root.sprite("pauseSp", kitFile("pause"), 46, -46);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    // Hearts are 40 wide at a pitch of 42. A filled heart covers its slot, and hiding it uncovers
    // the empty one.
    const float x = 112 + 42.0f * static_cast<float>(i);
    l.root.sprite("heartSlot" + n + "Sp", pictureFile("heart_blank"), x, -40);
    l.root.sprite("heart" + n + "Sp", kitFile("icon_heart"), x, -40).z(1);
  }
  l.root.sprite("coinIconSp", kitFile("icon_coin"), 112, -90);
  // Anchored at its left edge, so a longer number grows away from the icon.
  l.root.text("coinTxt", "0", 136, -90, 30).anchor(0, 0.5f);
  return l;
}

Layout topRightHudNode() {
  Layout l;
  l.root.sprite("clockIconSp", kitFile("icon_clock"), -150, -40);
  l.root.text("timeTxt", "300", -126, -40, 30).anchor(0, 0.5f);
  l.root.sprite("bulletIconSp", kitFile("icon_bullet"), -150, -88);
  l.root.text("bulletTxt", "0", -126, -88, 30).anchor(0, 0.5f);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    // The gems end at x = -222, which keeps them left of the clock icon at -150.
    const float x = -310 + 44.0f * static_cast<float>(i);
    l.root.sprite("gemSlot" + n + "Sp", kitFile("gem_blank"), x, -40);
    l.root.sprite("gem" + n + "Sp", kitFile("gem_filled"), x, -40).z(1);
  }
  return l;
}

}  // namespace

std::vector<std::pair<std::string, Layout>> buildLayouts() {
  std::vector<std::pair<std::string, Layout>> out;
  // A Layout owns its nodes through unique pointers, so it can be moved into the list but not
  // copied.
  out.emplace_back("BeginNode.csb", beginNode());
  out.emplace_back("LevelItemNode.csb", levelItemNode());
  out.emplace_back("ConNode.csb", conNode());
  out.emplace_back("PreNode.csb", preNode());
  out.emplace_back("StageNode.csb", stageNode());
  out.emplace_back("PauseNode.csb", pauseNode());
  out.emplace_back("ReviveNode.csb", reviveNode());
  out.emplace_back("TopLeftHudNode.csb", topLeftHudNode());
  out.emplace_back("TopRightHudNode.csb", topRightHudNode());
  return out;
}

}  // namespace layouts
