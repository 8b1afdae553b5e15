// The design measures and bounds on small drawn maps.

#include "level_bounds.h"
#include "level_draft.h"
#include "level_map.h"
#include "level_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quarn::levels;

// A map from rows of layout characters (all of one length).
LevelMap mapOf(const std::vector<std::string>& rows) {
  // Theme 1 is fixed, and the rows go in as one inline segment, so these maps need no piece
  // library.
  std::string draft = "theme 1\nsegment\n";
  for (const std::string& row : rows) draft += row + "\n";
  std::string document;
  std::string error;
  LevelMap map;
  EXPECT_TRUE(draftToMap(draft, document, error)) << error;
  EXPECT_TRUE(readLevelMap(document, map, error)) << error;
  return map;
}

LevelStats statsOf(const std::vector<std::string>& rows) { return measureLevel(mapOf(rows)); }

TEST(LevelStats, GroundHeightsGapsAndHazards) {
  // The share is taken over ground columns only. The step has heights 2 2 3 3 2 2, so two changes
  // and 4 of 6 columns at height 2. The pit leaves four ground columns, all 2 high, so its share
  // is 1.0 and not 4/6.
  const struct {
    const char* what;
    std::vector<std::string> rows;
    int heightChanges, gaps, hazardRuns;
    double commonShare;
  } cases[] = {
      {"flat", {"......", "######", "######"}, 0, 0, 0, 1.0},
      {"a step up and down", {"..##..", "######", "######"}, 2, 0, 0, 4.0 / 6},
      {"a pit is a gap, not a height change", {"......", "##..##", "##..##"}, 0, 1, 0, 1.0},
      {"a hole that does not reach the bottom is no gap", {"......", "##..##", "######"}, 2, 0, 0, 4.0 / 6},
      {"a two-tile step counts once", {"#.....", "#.....", "######"}, 1, 0, 0, 5.0 / 6},
      {"spikes end the ground and make one hazard run", {"..^^..", "######", "######"}, 0, 0, 1, 1.0},
      {"two spike runs apart", {"^..^.^", "######", "######"}, 0, 0, 3, 1.0},
      {"water is no ground", {"......", "##~~##", "##::##"}, 0, 1, 0, 1.0},
  };
  for (const auto& c : cases) {
    const LevelStats s = statsOf(c.rows);
    EXPECT_EQ(s.heightChanges, c.heightChanges) << c.what;
    EXPECT_EQ(s.gaps, c.gaps) << c.what;
    EXPECT_EQ(s.hazardRuns, c.hazardRuns) << c.what;
    EXPECT_DOUBLE_EQ(s.commonHeightShare, c.commonShare) << c.what;
  }
}

TEST(LevelStats, FloatingPlatforms) {
  // Touching tiles count as one platform, so "?B?" adds one and the single '=' another. The lift
  // map is 8 columns wide because a lift takes its own column and three of track: 0 to 3 and 4 to
  // 7.
  const struct {
    const char* what;
    std::vector<std::string> rows;
    int platforms;
  } cases[] = {
      {"one stone platform", {"......", "..==..", "......", "######"}, 1},
      {"two apart, and a row of blocks", {"......", "=..?B?", "......", "######"}, 2},
      {"a bridge in the air is a platform", {"......", ".----.", "......", "######"}, 1},
      {"a bridge between two cliffs is joined to the ground", {"......", "......", "#----#", "#....#"}, 0},
      {"an overhang joined to a cliff is not", {"......", "###...", "#.....", "######"}, 0},
      {"a ceiling is not", {"######", "......", "......", "######"}, 0},
      {"a block standing on the ground is ground", {"......", "......", "..B...", "######"}, 0},
      {"each lift counts", {"........", "V...V...", "........", "########"}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(statsOf(c.rows).floatingPlatforms, c.platforms) << c.what;
}

TEST(LevelStats, CountsMarkers) {
  // The '?' counts twice, as a coin and as one of the four blocks ?, B, H and S. With no gaps or
  // spikes here, the challenges are the four enemies alone.
  const LevelStats s = statsOf({".ooo..?BHS", "..........", "..n.k.t.c.", "##########"});
  EXPECT_EQ(s.coins, 4) << "three coins and a coin block";
  EXPECT_EQ(s.blocks, 4);
  EXPECT_EQ(s.enemies, 4) << "walker, spiny walker, blade, cannon";
  EXPECT_EQ(s.challenges(), 4);
  EXPECT_DOUBLE_EQ(s.screens(), 10 / kColumnsPerScreen);
}

TEST(LevelStats, Secrets) {
  const std::string sky(14, '.');
  const std::string ground(14, '#');
  // How near is near shows in the columns: H at 7 and a coin at 3 are 4 apart and no secret, while
  // H at 3 and a coin at 6 are 3 apart and one. The gem is also 3 columns off, one row higher.
  const struct {
    const char* what;
    std::vector<std::string> rows;
    bool secret;
  } cases[] = {
      {"none", {sky, "...o...H......", sky, ground}, false},
      {"a hidden block over a power-up", {sky, "...1..........", sky, ground}, true},
      {"a hidden block near a coin", {sky, "...H..o.......", sky, ground}, true},
      {"a hidden block near a gem", {"......*.......", "...H..........", sky, ground}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(statsOf(c.rows).secret, c.secret) << c.what;
  // At rest the camera shows the lowest 12 rows, so of 13 rows only row 0 is out of view and a
  // coin there counts as hidden.
  std::vector<std::string> tall(13, std::string(6, '.'));
  tall.back() = "######";
  EXPECT_FALSE(measureLevel(mapOf(tall)).secret);
  tall[0] = "..o...";
  EXPECT_TRUE(measureLevel(mapOf(tall)).secret) << "a coin above the camera's rest view";
  // The coin is taken out of row 0 first; left there, it would keep the level secret and hide the
  // result for row 1.
  tall[0] = "......";
  tall[1] = "..o...";
  EXPECT_FALSE(measureLevel(mapOf(tall)).secret) << "row 1 of 13 is still seen at rest";
}

TEST(LevelStats, DangersSeenBeforeTheyHurt) {
  // One map is edited step by step, and each check relies on the edits before it. An edit that
  // should not count later has to be undone first.
  std::vector<std::string> rows(15, std::string(16, '.'));
  rows[14] = std::string(16, '#');
  rows[13][12] = 'n';
  EXPECT_TRUE(measureLevel(mapOf(rows)).unseenDangers.empty()) << "a walker on the ground ahead";
  rows[13][12] = '.';
  rows[0][12] = 'v';
  const LevelStats high = measureLevel(mapOf(rows));
  ASSERT_EQ(high.unseenDangers.size(), 1u) << "a flyer above the view of a hero on the ground";
  EXPECT_EQ(high.unseenDangers[0], "enemy at column 12, row 0");
  // The ledge covers columns 0 to 2, ahead of the flyer at column 12, so a hero on it has the
  // flyer in view before reaching it.
  rows[6] = "===.............";
  EXPECT_TRUE(measureLevel(mapOf(rows)).unseenDangers.empty()) << "a ledge 7 rows up raises the camera";
  rows[6] = "................";
  // With the flyer gone, the single danger expected below can only be the spikes.
  rows[0][12] = '.';
  rows[13][2] = '^';
  EXPECT_EQ(measureLevel(mapOf(rows)).unseenDangers.size(), 1u) << "spikes 2 columns from the left edge";
}

TEST(LevelStats, RepeatedWindows) {
  std::vector<std::string> a;
  std::vector<std::string> b;
  // Each column gets a different number of coins, so no two windows of this level are alike and a
  // match can come only from the copied part.
  for (int k = 0; k < 30; ++k) a.push_back("#" + std::string(std::size_t(k), 'o'));
  b.assign(a.begin() + 4, a.begin() + 4 + 26);  // a's columns 4 to 29: windows 4 to 8 of a
  std::vector<std::string> c(30, "##n");
  // Nine windows in 30 columns means a window of 22. The second level has 26 columns and so 5
  // windows, all found in the first: 5/9 one way and 5/5 the other. The third is 30 equal columns,
  // whose windows match only each other.
  const std::vector<double> shares = repeatedWindowShares({a, b, c});
  EXPECT_DOUBLE_EQ(shares[0], 5.0 / 9) << "five of a's nine windows are b's";
  EXPECT_DOUBLE_EQ(shares[1], 1.0);
  EXPECT_DOUBLE_EQ(shares[2], 0.0) << "repeating itself is not repeating another level";
  // Two columns are less than one window, so such a level is compared whole.
  EXPECT_EQ(repeatedWindowShares({{"#", "#"}, {"#", "#"}}), (std::vector<double>{1.0, 1.0})) << "narrow levels";
}

TEST(LevelStats, SignaturesIgnoreThemeAndSky) {
  std::string first;
  std::string second;
  std::string error;
  LevelMap meadow;
  LevelMap desert;
  // The drafts differ in theme and by one row of sky, but hold the same ground and coin.
  ASSERT_TRUE(draftToMap("theme 1\nsegment\n..\no.\n##\n", first, error)) << error;
  ASSERT_TRUE(draftToMap("theme 2\nsegment\n..\n..\no.\n##\n", second, error)) << error;
  ASSERT_TRUE(readLevelMap(first, meadow, error) && readLevelMap(second, desert, error)) << error;
  EXPECT_EQ(columnSignatures(meadow), columnSignatures(desert));
  // A signature is read from the bottom up and stops at the last tile, so column 0 is ground then
  // coin and column 1 is ground alone.
  EXPECT_EQ(columnSignatures(meadow), (std::vector<std::string>{"#o", "#"}));
}

TEST(LevelBounds, RouteFacts) {
  const auto facts = readRouteFacts("# level 3\n# result frames=2754 coins=22 gems=2 hits=0 blood=2 time=129\n10 press right\n");
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->clockLeft, 129);
  EXPECT_EQ(facts->gems, 2);
  // A route with no result line, or with a number that cannot be read, gives no facts at all
  // instead of partly filled ones.
  EXPECT_FALSE(readRouteFacts("# level 3\n10 press right\n"));
  EXPECT_FALSE(readRouteFacts("# result frames=2754 gems=x time=129\n"));
  // The list comes from the "# gems" line and holds gem numbers; gems=2 in the result line is a
  // count and must not be taken for it.
  EXPECT_EQ(gemRouteGems("# level 6\n# gems 2 3\n# result frames=1926 gems=2 time=141\n"), (std::vector<int>{2, 3}));
  EXPECT_TRUE(gemRouteGems("# level 6\n# result frames=1926 gems=2 time=141\n").empty()) << "a main route";
}

LevelReport goodReport() {
  // The counts sit close above their bounds so that a small change breaks one. 44 columns are
  // slightly more than two screens, so whole counts fall just short: 3 height changes give 1.49
  // per screen and 4 coins 1.99. Level 1 sets the challenge target at 1.5.
  LevelReport r;
  r.number = 1;
  r.stats.columns = 44;  // about two screens
  r.stats.rows = 13;
  r.stats.heightChanges = 4;
  r.stats.commonHeightShare = 0.5;
  r.stats.floatingPlatforms = 4;
  r.stats.blocks = 3;
  r.stats.coins = 5;
  r.stats.gaps = 3;
  r.stats.enemies = 2;
  r.stats.secret = true;
  r.route = RouteFacts{120, 3};
  return r;
}

TEST(LevelBounds, EachBoundBroken) {
  EXPECT_TRUE(boundProblems(goodReport()).empty());
  // Each change must break one bound and leave the rest intact, as the test asks for exactly one
  // problem. Without gaps, 2 enemies remain over about two screens: 0.99, which is 0.51 below the
  // target, just past the allowed 0.5.
  const struct {
    const char* expected;
    void (*breakIt)(LevelReport&);
  } cases[] = {
      {"height changes 1.49 per screen", [](LevelReport& r) { r.stats.heightChanges = 3; }},
      {"most common height 61 %", [](LevelReport& r) { r.stats.commonHeightShare = 0.61; }},
      {"floating platforms 0.99", [](LevelReport& r) { r.stats.floatingPlatforms = 2; }},
      {"blocks 0.50", [](LevelReport& r) { r.stats.blocks = 1; }},
      {"coins 1.99", [](LevelReport& r) { r.stats.coins = 4; }},
      {"31 % of its one-screen windows", [](LevelReport& r) { r.repeatedShare = 0.31; }},
      {"challenges 0.99 per screen, more than 0.5 below its target 1.50", [](LevelReport& r) { r.stats.gaps = 0; }},
      {"enemy at column 3, row 4 cannot be seen", [](LevelReport& r) { r.stats.unseenDangers = {"enemy at column 3, row 4"}; }},
      {"no recorded route", [](LevelReport& r) { r.route.reset(); }},
      {"uses 61 % of the clock", [](LevelReport& r) { r.route->clockLeft = 66; }},
      {"collect 2 of the 3 gems", [](LevelReport& r) { r.route->gems = 2; }},
  };
  for (const auto& c : cases) {
    // A fresh report per case keeps one change from leaking into the next.
    LevelReport r = goodReport();
    c.breakIt(r);
    const std::vector<std::string> problems = boundProblems(r);
    ASSERT_EQ(problems.size(), 1u) << c.expected;
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
  }
}

TEST(LevelBounds, TargetRisesOverTheChapters) {
  // Levels 24 and 25 share a target, as do 47 and 48, so it does not jump there. Numbers outside 1
  // to 70 give 0.
  const struct {
    int level;
    double target;
  } cases[] = {{1, 1.5}, {24, 2.3}, {25, 2.3}, {47, 2.8}, {48, 2.8}, {61, 3.2}, {70, 3.6}, {0, 0}, {71, 0}};
  for (const auto& c : cases) EXPECT_NEAR(targetChallengeDensity(c.level), c.target, 1e-9) << c.level;
}

TEST(LevelBounds, RankCorrelation) {
  // Only order matters, so the uneven 9.0 still gives 1.0. In the tie case {1, 1, 2} gets ranks
  // 1.5, 1.5 and 3, and 1.5 / sqrt(2 * 1.5) is 0.866. Equal values or a single one have no spread
  // to divide by and give 0.
  const struct {
    std::vector<double> a, b;
    double expected;
  } cases[] = {
      {{1, 2, 3, 4}, {1.5, 1.7, 2.0, 9.0}, 1.0},
      {{1, 2, 3, 4}, {4, 3, 2, 1}, -1.0},
      {{1, 2, 3}, {1, 1, 2}, 0.8660254037844386},  // ties share their mean rank
      {{1, 2, 3}, {5, 5, 5}, 0.0},
      {{1}, {1}, 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(rankCorrelation(c.a, c.b), c.expected, 1e-9);
}

TEST(LevelBounds, RangeNeedsTallMapsAndSecrets) {
  std::vector<LevelReport> levels(6, goodReport());
  for (int k = 0; k < 6; ++k) levels[std::size_t(k)].number = k + 1;
  // The pointers are collected anew on each call and refer to the levels themselves, so edits made
  // between calls are seen.
  const auto problemsOf = [&]() {
    std::vector<const LevelReport*> range;
    for (const LevelReport& l : levels) range.push_back(&l);
    return rangeProblems(range);
  };
  EXPECT_TRUE(problemsOf().empty());
  // Only level 1 keeps its 13 rows. Exactly 12 does not count as taller than 12.
  for (int k = 1; k < 6; ++k) levels[std::size_t(k)].stats.rows = 12;
  ASSERT_EQ(problemsOf().size(), 1u);
  EXPECT_NE(problemsOf()[0].find("1 of the levels are taller than 12 rows, fewer than 2"), std::string::npos);
  levels[3].stats.rows = 15;
  // Index 2 is level 3 and index 4 is level 5. They are not neighbours, so both may lack a secret.
  levels[2].stats.secret = false;
  levels[4].stats.secret = false;
  EXPECT_TRUE(problemsOf().empty()) << "every other level may go without";
  // Level 4 now joins the gap, which makes two neighbouring pairs, 3 with 4 and 4 with 5, and so
  // one problem for each.
  levels[3].stats.secret = false;
  ASSERT_EQ(problemsOf().size(), 2u);
  EXPECT_EQ(problemsOf()[0], "levels 3 and 4 both have no secret");
}

}  // namespace
