// quarn-level stats: measures levels, prints them as a table with medians,
// and checks a range of them against the bounds of docs/level-design.md.

#include "stats_command.h"

#include "files.h"
#include "level_bounds.h"
#include "level_map.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quarn::levels {
namespace {

// Both the span of --all and the span searched for other levels to compare with. The help text
// spells out 70 in words of its own, so the two change together.
constexpr int kLevelCount = 70;
// Level n falls in group (n - 1) / 10, so level 10 still belongs to 1-10 and level 11 opens 11-20.
constexpr int kGroupSize = 10;  // levels per row of medians by group
constexpr int kGemsPerLevel = 3;

// Goes to stdout for --help and to stderr after a usage error. Its numbers are plain text, not
// built from the constants above.
const char* const kHelp =
    "usage: quarn-level stats [--levels DIR] [--routes DIR] [--check FIRST-LAST] (--all | FILE...)\n"
    "\n"
    "Measures each level (a source .tmx or a shipped .pvr.ccz; --all: DIR/1.tmx to DIR/70.tmx,\n"
    "DIR content/levels by default) and prints one row per level, then medians over all and by\n"
    "groups of ten levels. Counts are per screen (screen = 21.85 columns):\n"
    "  hchg    height changes: neighbouring columns with ground of different heights (ground\n"
    "          height = solid harmless cells counted up from the bottom row; 0 = no ground)\n"
    "  common  share of the columns with ground that are at the most common ground height\n"
    "  float   floating platforms: groups of solid harmless or bridge cells, joined side to\n"
    "          side or top to bottom, neither ground nor touching ground nor in the top row;\n"
    "          each lift marker counts as one more\n"
    "  enemy, block, coin   enemy markers (blades, cannons included); blocks B S ? H;\n"
    "          coins and coin blocks\n"
    "  chall   challenges: gaps (runs of columns without ground) + hazard runs (runs of\n"
    "          columns holding spikes) + enemies; target: what the level aims at\n"
    "  repeat  share of the level's windows of 22 columns whose column signatures (cells from\n"
    "          the bottom up as layout characters, top sky left out) occur in another level\n"
    "          (the other levels of DIR, or the files given)\n"
    "  secret  a hidden block over a power-up or within 3 cells of a pick-up, or a pick-up in a\n"
    "          row at least 13 rows above the map's bottom (above the camera's rest view)\n"
    "  clock   share of the 170 s clock the recorded route (--routes DIR, tests/routes/levels by\n"
    "          default, file <n>.txt) uses; gems: gems it collects with the gem routes\n"
    "          (<n>-gems-<k>.txt, each taking the gems its \"# gems\" line lists)\n"
    "  unseen  enemies and spikes that no stand 4 to 10 columns before them shows on screen\n"
    "          (the camera shows from 312 points below a standing hero's feet, 640 points high)\n"
    "Below the table: the levels with a secret and the rank correlation (Spearman) of chall\n"
    "with the level number.\n"
    "--check FIRST-LAST fails when a level of the range breaks a bound: hchg >= 1.5, common <= 60 %,\n"
    "float >= 1.5, block >= 1, coin >= 2, repeat <= 30 %, chall >= target - 0.5, clock <= 60 %,\n"
    "3 gems, no unseen danger; a third of the range taller than 12 rows; no two neighbouring\n"
    "levels both without a secret.\n";

struct Options {
  std::string levelsDir = "content/levels";
  std::string routesDir = "tests/routes/levels";
  bool all = false;
  // The defaults 0 and -1 form an empty range, which runStats reads as "no --check given".
  // parseRange accepts only first >= 1 and first <= last, so a parsed range cannot look like this.
  int checkFirst = 0;
  int checkLast = -1;
  std::vector<std::string> files;
};

// Status 2 sets a wrong command line apart from status 1, which runStats returns for a failed load
// or a broken bound.
int usageError(const std::string& message) {
  std::fprintf(stderr, "quarn-level stats: %s\n%s", message.c_str(), kHelp);
  return 2;
}

// Reads "1-24" as 1 and 24, and a lone "7" as the range 7 to 7. The outputs may already be changed
// when it returns false, so callers must not use them then.
bool parseRange(const std::string& text, int& first, int& last) {
  const std::size_t dash = text.find('-');
  try {
    std::size_t used = 0;
    first = std::stoi(text.substr(0, dash), &used);
    // std::stoi stops quietly at the first character that is no digit, so the length it used is
    // compared with the length of the part: "1x-5" uses 1 character of 2 and is refused.
    if (used != (dash == std::string::npos ? text.size() : dash)) return false;
    last = dash == std::string::npos ? first : std::stoi(text.substr(dash + 1), &used);
    // For "1-24" the second part must use 4 - 1 - 1 = 2 characters. The first test skips that
    // comparison when there is no dash, as used then still belongs to the whole text.
    return (dash == std::string::npos || used == text.size() - dash - 1) && first >= 1 && first <= last;
  } catch (const std::exception&) {
    // std::stoi throws when a part has no number, as in "-5" or "3-", and when the number does not
    // fit an int. Both count as a bad range.
    return false;
  }
}

bool parseOptions(int count, char** arguments, Options& options, std::string& error) {
  for (int i = 0; i < count; ++i) {
    const std::string word = arguments[i];
    // An option that needs a value but stands last matches none of its branches and ends up
    // reported as an unknown option.
    const bool hasValue = i + 1 < count;
    if (word == "--all") {
      options.all = true;
    } else if (word == "--levels" && hasValue) {
      options.levelsDir = arguments[++i];
    } else if (word == "--routes" && hasValue) {
      options.routesDir = arguments[++i];
    } else if (word == "--check" && hasValue) {
      if (!parseRange(arguments[++i], options.checkFirst, options.checkLast)) {
        error = std::string("\"") + arguments[i] + "\" is not a range of levels such as 1-24";
        return false;
      }
    } else if (word.rfind("--", 0) == 0) {
      error = "unknown option " + word;
      return false;
    } else {
      options.files.push_back(word);
    }
  }
  // Equal sides mean both or neither: with --all and files it is true == true, with nothing given
  // false == false. Just one of the two leaves the error empty, which is what the return tests.
  if (options.all == !options.files.empty()) error = "give --all or level files, not both or neither";
  return error.empty();
}

// The level number a file name starts with ("12.tmx", "12.pvr.ccz"), or 0.
int levelNumberOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  // The limit of three digits keeps std::stoi below from overflowing. A dot or the end of the name
  // must follow, so "12a.tmx" and "1234.tmx" both give 0, the mark for a file without a level
  // number.
  if (digits == 0 || digits > 3 || (digits < name.size() && name[digits] != '.')) return 0;
  return std::stoi(name.substr(0, digits));
}

// What is kept of a level once its map is gone: loadLevel drops the map, so the signatures are
// taken along for measureRepetition, which needs those of all levels at once.
struct Loaded {
  std::string path;
  LevelReport report;
  std::vector<std::string> signatures;
};

// Gem routes (<n>-gems-<k>.txt, k = 1, 2, ...) take the gems the main route misses.
void addGemRoutes(const Options& options, LevelReport& report) {
  // Gem routes only add to a main route. Without one the gems cell stays a dash, and the last line
  // here would have nothing to write to.
  if (!report.route) return;
  // A set, so a gem listed by two gem routes counts once.
  std::set<int> gems;
  std::string route;
  std::string error;
  // The first number whose file cannot be read ends the loop, so the files must be numbered
  // without a gap: with 1 and 3 but no 2, only 1 counts.
  for (int k = 1; readFile(options.routesDir + "/" + std::to_string(report.number) + "-gems-" + std::to_string(k) + ".txt",
                           route, error);
       ++k) {
    for (const int gem : gemRouteGems(route)) gems.insert(gem);
  }
  // The sum is capped at the gems a level has: 2 from the main route and 2 listed by gem routes
  // give min(3, 4) = 3.
  report.route->gems = std::min(kGemsPerLevel, report.route->gems + int(gems.size()));
}

bool loadLevel(const std::string& path, const Options& options, Loaded& level) {
  std::string document;
  std::string error;
  LevelMap map;
  // The map is read only if the document loaded, so the error text belongs to the step that
  // failed. The level is filled in only after both succeed.
  if (!loadLevelDocument(path, document, error) || !readLevelMap(document, map, error)) {
    // The path is put in front only when the message does not already start with it.
    std::fprintf(stderr, "quarn-level: %s\n", error.rfind(path, 0) == 0 ? error.c_str() : (path + ": " + error).c_str());
    return false;
  }
  level.path = path;
  level.report.number = levelNumberOf(path);
  level.report.stats = measureLevel(map);
  level.signatures = columnSignatures(map);
  std::string route;
  const std::string routePath = options.routesDir + "/" + std::to_string(level.report.number) + ".txt";
  // A route that cannot be read is no load failure: the level is still measured, without route
  // facts. Files without a level number have no route to look for.
  if (level.report.number > 0 && readFile(routePath, route, error)) level.report.route = readRouteFacts(route);
  // Must follow the main route, whose gem count it raises.
  addGemRoutes(options, level.report);
  return true;
}

std::string sourcePath(const Options& options, int number) {
  return options.levelsDir + "/" + std::to_string(number) + ".tmx";
}

// The levels to print, then the other levels of the levels folder that only
// count for the repetition measure.
bool loadLevels(const Options& options, std::vector<Loaded>& shown, std::vector<Loaded>& others) {
  bool good = true;
  std::vector<std::string> paths = options.files;
  if (options.all) {
    for (int n = 1; n <= kLevelCount; ++n) paths.push_back(sourcePath(options, n));
  }
  // A level that fails to load is reported and skipped, and the rest are still measured. The false
  // result only turns the exit status to 1.
  for (const std::string& path : paths) {
    Loaded level;
    if (loadLevel(path, options, level)) shown.push_back(std::move(level));
    else good = false;
  }
  // With --all the whole numbered set is already in the first list, so nothing is left to add for
  // comparison.
  if (options.all) return good;
  for (int n = 1; n <= kLevelCount; ++n) {
    // Matching goes by level number, not path. Given 12.pvr.ccz, the folder's 12.tmx is left out,
    // or the level would be compared with its own other form and seem to repeat almost entirely.
    const bool given = std::any_of(shown.begin(), shown.end(), [n](const Loaded& l) { return l.report.number == n; });
    Loaded level;
    // Asking for existence first lets a folder lack some levels without an error message. A file
    // that exists but fails to load does print one, yet leaves the result alone.
    if (!given && std::filesystem::exists(sourcePath(options, n)) && loadLevel(sourcePath(options, n), options, level)) {
      others.push_back(std::move(level));
    }
  }
  return good;
}

void measureRepetition(std::vector<Loaded>& shown, const std::vector<Loaded>& others) {
  std::vector<std::vector<std::string>> signatures;
  // The shown levels go in first so that share k belongs to shown[k]. With 2 shown and 68 others,
  // only shares 0 and 1 are used; the others serve as material to compare with.
  for (const Loaded& level : shown) signatures.push_back(level.signatures);
  for (const Loaded& level : others) signatures.push_back(level.signatures);
  const std::vector<double> shares = repeatedWindowShares(signatures);
  for (std::size_t k = 0; k < shown.size(); ++k) shown[k].report.repeatedShare = shares[k];
}

// One table column. The format is handed a double and must print 7 characters wide to stay under
// its title. An empty value prints as a dash and is left out of the medians.
struct Column {
  const char* title;
  const char* format;
  std::function<std::optional<double>(const LevelReport&)> value;
};

std::vector<Column> tableColumns() {
  // Turns a pointer to one of the int counts into a column function giving that count per screen.
  // The pointer is captured by value because the returned function outlives this call.
  const auto per = [](int LevelStats::*count) {
    return [count](const LevelReport& r) -> std::optional<double> { return r.stats.perScreen(r.stats.*count); };
  };
  return {
      {"rows", "%7.0f", [](const LevelReport& r) { return double(r.stats.rows); }},
      {"cols", "%7.0f", [](const LevelReport& r) { return double(r.stats.columns); }},
      {"hchg", "%7.2f", per(&LevelStats::heightChanges)},
      {"common", "%7.2f", [](const LevelReport& r) { return r.stats.commonHeightShare; }},
      {"float", "%7.2f", per(&LevelStats::floatingPlatforms)},
      {"enemy", "%7.2f", per(&LevelStats::enemies)},
      {"block", "%7.2f", per(&LevelStats::blocks)},
      {"coin", "%7.2f", per(&LevelStats::coins)},
      {"chall", "%7.2f", [](const LevelReport& r) { return r.stats.perScreen(r.stats.challenges()); }},
      {"target", "%7.2f",
       [](const LevelReport& r) -> std::optional<double> {
         // Number 0 means the file name gave no level number, so there is no target to look up.
         if (r.number == 0) return std::nullopt;
         return targetChallengeDensity(r.number);
       }},
      {"repeat", "%7.2f", [](const LevelReport& r) { return r.repeatedShare; }},
      {"secret", "%7.0f", [](const LevelReport& r) { return r.stats.secret ? 1.0 : 0.0; }},
      {"clock", "%7.2f", [](const LevelReport& r) { return r.clockUsed(); }},
      {"gems", "%7.0f",
       [](const LevelReport& r) -> std::optional<double> {
         // A level without a route shows a dash rather than 0, which would pull the median down.
         if (!r.route) return std::nullopt;
         return double(r.route->gems);
       }},
      {"unseen", "%7.0f", [](const LevelReport& r) { return double(r.stats.unseenDangers.size()); }},
  };
}

// Takes a copy, since it sorts. An odd count gives the middle value, an even one the mean of the
// middle two: 1, 2, 4, 10 has mid = 2 and gives (2 + 4) / 2 = 3.
std::optional<double> median(std::vector<double> values) {
  // With no values, mid - 1 below would wrap around and index outside the vector.
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Lays out level rows and median rows alike; the callback decides what a cell holds.
void printRow(const std::string& label, const std::vector<Column>& columns,
              const std::function<std::optional<double>(const Column&)>& cell) {
  std::printf("%-10s", label.c_str());
  for (const Column& column : columns) {
    const std::optional<double> value = cell(column);
    if (value) std::printf(column.format, *value);
    else std::printf("%7s", "-");
  }
  std::printf("\n");
}

void printMedians(const std::string& label, const std::vector<Column>& columns, const std::vector<const Loaded*>& group) {
  printRow(label, columns, [&](const Column& column) {
    std::vector<double> values;
    for (const Loaded* level : group) {
      // Levels without a value in this column are passed over, so the median covers only those
      // that have one. If none has, median returns nothing and the cell is a dash.
      if (const auto value = column.value(level->report)) values.push_back(*value);
    }
    return median(values);
  });
}

void printTable(const std::vector<Loaded>& levels) {
  const std::vector<Column> columns = tableColumns();
  std::printf("%-10s", "level");
  for (const Column& column : columns) std::printf("%7s", column.title);
  std::printf("\n");
  // These lists hold pointers into the levels passed in, which must not move while the table is
  // printed.
  std::vector<const Loaded*> all;
  // An ordered map, so the group rows come out ascending whatever order the files were given in.
  std::map<int, std::vector<const Loaded*>> groups;
  for (const Loaded& level : levels) {
    const std::string label = level.report.number > 0 ? std::to_string(level.report.number) : level.path;
    printRow(label, columns, [&](const Column& column) { return column.value(level.report); });
    all.push_back(&level);
    // Level 24 goes to group 23 / 10 = 2, labelled 21-30. Files without a number count only in the
    // overall median.
    if (level.report.number > 0) groups[(level.report.number - 1) / kGroupSize].push_back(&level);
  }
  // For a single level the medians would just repeat its row, and a rank correlation needs at
  // least two points.
  if (levels.size() < 2) return;
  printMedians("median", columns, all);
  for (const auto& [group, members] : groups) {
    printMedians(std::to_string(group * kGroupSize + 1) + "-" + std::to_string(group * kGroupSize + kGroupSize), columns,
                 members);
  }
  int secrets = 0;
  for (const Loaded& level : levels) secrets += level.report.stats.secret ? 1 : 0;
  std::printf("levels with a secret: %d of %zu\n", secrets, levels.size());
  std::vector<double> numbers;
  std::vector<double> densities;
  for (const Loaded& level : levels) {
    numbers.push_back(level.report.number);
    densities.push_back(level.report.stats.perScreen(level.report.stats.challenges()));
  }
  std::printf("rank correlation of challenges per screen with the level number: %.2f\n",
              rankCorrelation(numbers, densities));
}

// Looks only at the levels shown, not those loaded for comparison. It carries on after a problem,
// so one run lists them all.
bool checkRange(const Options& options, const std::vector<Loaded>& levels) {
  std::vector<const LevelReport*> range;
  bool good = true;
  for (const Loaded& level : levels) {
    const int n = level.report.number;
    if (n < options.checkFirst || n > options.checkLast) continue;
    range.push_back(&level.report);
    for (const std::string& problem : boundProblems(level.report)) {
      std::fprintf(stderr, "quarn-level: level %d (%s): %s\n", n, level.path.c_str(), problem.c_str());
      good = false;
    }
  }
  // Files may be given in any order, but the rule on neighbouring levels needs them by number.
  std::sort(range.begin(), range.end(), [](const LevelReport* a, const LevelReport* b) { return a->number < b->number; });
  // Both ends count: 1-24 expects 24 levels.
  const int expected = options.checkLast - options.checkFirst + 1;
  if (int(range.size()) != expected) {
    std::fprintf(stderr, "quarn-level: only %zu of the %d levels %d-%d were measured\n", range.size(), expected,
                 options.checkFirst, options.checkLast);
    good = false;
  }
  for (const std::string& problem : rangeProblems(range)) {
    std::fprintf(stderr, "quarn-level: levels %d-%d: %s\n", options.checkFirst, options.checkLast, problem.c_str());
    good = false;
  }
  if (good) std::printf("levels %d-%d keep every bound\n", options.checkFirst, options.checkLast);
  return good;
}

}  // namespace

// Runs parsing, loading, measuring repetition, printing and checking in that order. Repetition
// must come before the last two, as both work on reports that hold its share. Returns 0 when
// everything loaded and no bound broke, 1 otherwise, and 2 for a wrong command line.
int runStats(int count, char** arguments) {
  // Recognised only as the sole argument; next to others it is an unknown option.
  if (count == 1 && std::string(arguments[0]) == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  Options options;
  std::string error;
  if (!parseOptions(count, arguments, options, error)) return usageError(error);
  std::vector<Loaded> shown;
  std::vector<Loaded> others;
  const bool loaded = loadLevels(options, shown, others);
  measureRepetition(shown, others);
  printTable(shown);
  // The table is already out by now, so a failed check still leaves its numbers to read. Without
  // --check the range is empty (-1 < 0) and checkRange is not called.
  const bool checked = options.checkLast < options.checkFirst || checkRange(options, shown);
  return loaded && checked ? 0 : 1;
}

}  // namespace quarn::levels
