// quarn-walk: the game played through its menus by keys alone or by a pad
// alone, headless, from the title with a fresh save folder, every level by
// its recorded route; prints each step the keys or the pad could not do.
//
//   quarn-walk [--keys|--pad] [--last N] [--routes DIR] [--data DIR] [--verbose]
//
// --last N: play levels 1 to N (default 70). Exit code 0 when the walk got
// back to the title with nothing to report, 1 otherwise, 2 on bad options.

#include <chrono>
#include <cstdio>
#include <string>

#include "app/whole_number.h"
#include "game_run.h"
#include "menu_walk.h"

namespace {

constexpr int kLastLevel = 70;

int usage() {
    std::fprintf(stderr, "usage: quarn-walk [--keys|--pad] [--last N (1 to %d)] [--routes DIR] [--data DIR] [--verbose]\n",
                 kLastLevel);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    quarn::walk::WalkOptions options;
    options.routeDir = QUARN_WALK_ROUTES_DIR;
    options.dataDir = quarn::routes::defaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long last = 0;
        if (arg == "--pad" || arg == "--keys") {
            options.device = arg == "--pad" ? quarn::walk::Device::Pad : quarn::walk::Device::Keys;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--last" && hasValue && parseWholeNumber(argv[i + 1], 1, kLastLevel, last)) {
            options.lastLevel = static_cast<int>(last);
            ++i;
        } else if (arg == "--routes" && hasValue) {
            options.routeDir = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else {
            return usage();
        }
    }
    const auto began = std::chrono::steady_clock::now();
    const quarn::walk::WalkReport report = quarn::walk::runWalk(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (const std::string& fault : report.faults) std::printf("%s\n", fault.c_str());
    std::printf("%s: %d of %d levels won through the menus, %ld frames, %.1f s, %zu to report%s\n",
                quarn::walk::deviceName(options.device), report.levelsWon, options.lastLevel, report.frames, seconds,
                report.faults.size(), report.finished ? "" : ", the walk did not end at the title");
    return report.faults.empty() && report.finished ? 0 : 1;
}
