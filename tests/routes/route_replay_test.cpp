// The recorded routes: each level, 1 to 70, replayed with the real game by
// pressing the four buttons as its route in tests/routes/levels lists them,
// reaches the gate within the clock with at least one hit point left, exactly
// as recorded, its gem routes take the gems they list, and together its
// routes take every gem it has.

#include "route_file.h"
#include "files.h"
#include "route_replay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace quarn::routes;

const std::string kRouteDir = std::string(QUARN_SOURCE_DIR) + "/tests/routes/levels";

// The levels whose routes do not yet take every gem. Every other level must
// have all its gems taken; take a level off this list once its routes do.
const std::set<int> kLevelsMissingGems = {};

TEST(RouteFile, ReadsWhatItWrites) {
    Route route;
    route.level = 12;
    route.result = {3120, 14, 1, 1, 1, 118};
    route.checkpoints = {{60, "226.5", "104", 2}, {120, "530", "187.2", 1}};
    route.events = {{5, Button::Right, true}, {40, Button::Jump, true}, {59, Button::Jump, false},
                    {80, Button::Fire, true}};
    Route back;
    std::string error;
    ASSERT_TRUE(parseRoute(routeText(route), "r", back, error)) << error;
    EXPECT_EQ(routeText(back), routeText(route));
    EXPECT_EQ(back.result.time, 118);
    EXPECT_EQ(back.checkpoints[1].y, "187.2");
    EXPECT_EQ(back.events[2].button, Button::Jump);
    EXPECT_FALSE(back.events[2].pressed);
}

TEST(RouteFile, ReportsTheLineAtFault) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"# level 3\n10 press up\n", "r:2: unknown button \"up\""},
        {"# level 3\n10 hold right\n", "r:2: expected"},
        {"# level 3\n0 press right\n", "r:2: an event starts with a frame number from 1"},
        {"# level 3\n10 press right\n9 release right\n", "r:3: events must come in frame order"},
        {"# level 3\n# at 60 x=1 y=2\n", "r:2: \"# at\" needs"},
        {"# level 3\n# at 60 x=1 y=2 blood=2\n# at 60 x=1 y=2 blood=2\n", "r:3: checkpoints must come in frame order"},
        {"# level 3\n# result frames=10 coins=1\n", "r:2: \"# result\" needs"},
        {"10 press right\n", "names no level"},
    };
    for (const auto& c : cases) {
        Route route;
        std::string error;
        EXPECT_FALSE(parseRoute(c.text, "r", route, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.expected << "\n" << error;
    }
}

TEST(RouteReplay, SaysWhereARouteDiverges) {
    std::string error;
    Route route;
    // Level 1 with the hero said to stand elsewhere than where it starts.
    const std::string text = "# level 1\n# result frames=100 coins=0 gems=0 hits=0 blood=2 time=170\n"
                             "# at 200 x=99999 y=104 blood=2\n";
    ASSERT_TRUE(parseRoute(text, "r", route, error)) << error;
    const std::vector<std::string> lines = forEachInProcess(1, 1, [&](int) {
        const std::string save = freshFolder("quarn-route-test");
        const ReplayReport report = replayRoute(route, text, QUARN_RES_DIR, save);
        removeFolder(save);
        return reportLine(report);
    });
    const ReplayReport report = reportFromLine(lines[0], 1);
    EXPECT_FALSE(report.matches);
    EXPECT_NE(report.problem.find("level 1 diverged at frame 200: recorded x=99999"), std::string::npos)
        << report.problem;
}

// Variants forked off one replay where they part from it are recorded as
// if each were played from the start.
TEST(RouteReplay, VariantsForkedOffAReplayEndAsPlayedFromTheStart) {
    Route base;
    std::string text;
    std::string error;
    const std::string path = routePath(kRouteDir, 1);
    ASSERT_TRUE(quarn::levels::readFile(path, text, error)) << error;
    ASSERT_TRUE(parseRoute(text, path, base, error)) << error;
    ASSERT_GT(base.events.size(), 20u);
    std::vector<Route> variants;
    for (const long by : {-3L, 4L}) {
        Route v = base;
        for (std::size_t i = 10; i < v.events.size(); ++i) v.events[i].frame += by;
        variants.push_back(v);
    }
    Route released = base;
    released.events.resize(12);  // everything let go from there on
    variants.push_back(released);
    const std::vector<std::string> forked = rerecordVariants(base, variants, QUARN_RES_DIR, 2);
    ASSERT_EQ(forked.size(), variants.size());
    const std::vector<std::string> fromStart = forEachInProcess(int(variants.size()), 2, [&](int i) {
        return rerecordFromStart(variants[std::size_t(i)], QUARN_RES_DIR);
    });
    for (std::size_t i = 0; i < variants.size(); ++i) {
        EXPECT_FALSE(forked[i].empty()) << "variant " << i;
        EXPECT_EQ(forked[i], fromStart[i]) << "variant " << i;
    }
}

// The gem routes beside the main routes replay as recorded too, and every
// gem is taken by one of its level's routes (but on the levels still listed
// as missing some).
TEST(RouteReplay, EveryLevelReachesTheGateAsRecordedAndItsRoutesTakeEveryGem) {
    std::vector<int> levels;
    for (int n = 1; n <= 70; ++n) levels.push_back(n);
    ReplayOptions options;
    options.dataDir = QUARN_RES_DIR;
    options.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<LevelReplay> replays = replayLevels(kRouteDir, levels, options, true);
    ASSERT_EQ(replays.size(), levels.size());
    std::printf("level  frames  coins  gems  hits  blood  time-left  gem-routes  gems-taken\n");
    int placed = 0;
    int taken = 0;
    for (const LevelReplay& level : replays) {
        const ReplayReport& r = level.main;
        std::printf("%5d  %6ld  %5d  %4d  %4d  %5d  %9d  %10zu  %d of %d\n", r.level, r.result.frames, r.result.coins,
                    r.result.gems, r.result.hits, r.result.blood, r.result.time, level.gemRoutes.size(),
                    level.gemsPlaced - level.gemsMissed(), level.gemsPlaced);
        EXPECT_TRUE(r.reachedGate && r.matches) << "level " << r.level << ": " << r.problem
                                                << " (record it again with quarn-route refresh " << r.level << ")";
        EXPECT_GE(r.result.blood, 1) << "level " << r.level;
        EXPECT_GT(r.result.time, 0) << "level " << r.level;
        for (std::size_t k = 0; k < level.gemRoutes.size(); ++k) {
            EXPECT_TRUE(level.gemRoutes[k].matches) << level.gemRoutePaths[k] << ": " << level.gemRoutes[k].problem;
        }
        const bool exempt = kLevelsMissingGems.count(r.level) > 0;
        if (exempt) {
            EXPECT_GT(level.gemsMissed(), 0) << "level " << r.level
                                             << ": its routes take every gem now; take it off kLevelsMissingGems";
        } else {
            EXPECT_EQ(level.gemsMissed(), 0) << "level " << r.level << ": no route takes " << level.gemsMissed()
                                             << " of its gems (find them with quarn-route gems " << r.level << ")";
        }
        if (exempt && level.gemsMissed() > 0) {
            std::printf("level %d: no route takes %d of its gems yet\n", r.level, level.gemsMissed());
        }
        placed += level.gemsPlaced;
        taken += level.gemsPlaced - level.gemsMissed();
    }
    std::printf("the routes take %d of %d gems\n", taken, placed);
}

TEST(RouteFile, GemRoutesSayWhichGemsTheyTake) {
    Route route;
    route.level = 5;
    route.gems = {1, 3};
    route.result = {1480, 9, 2, 0, 2, 146};
    route.events = {{5, Button::Right, true}};
    Route back;
    std::string error;
    ASSERT_TRUE(parseRoute(routeText(route), "r", back, error)) << error;
    EXPECT_EQ(back.gems, (std::vector<int>{1, 3}));
    EXPECT_EQ(routeText(back), routeText(route));
    EXPECT_EQ(routePath("dir", 5, 2), "dir/5-gems-2.txt");
    EXPECT_EQ(routePath("dir", 5), "dir/5.txt");
    for (const char* bad : {"# level 3\n# gems\n", "# level 3\n# gems 4\n", "# level 3\n# gems 1 x\n"}) {
        EXPECT_FALSE(parseRoute(bad, "r", back, error)) << bad;
        EXPECT_NE(error.find("r:2: \"# gems\" lists gem numbers 1 to 3"), std::string::npos) << error;
    }
}

}  // namespace
