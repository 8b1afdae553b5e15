/*
 * Checks measured levels against fixed limits and puts what breaks them into words. Route text is
 * first parsed into RouteFacts, the form in which a LevelReport holds it. boundProblems() then
 * judges one report alone, while rangeProblems() looks at the levels of a range together; an empty
 * list means that no bound is broken. rankCorrelation() stands apart and works on plain series of
 * numbers.
 */
#include "level_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quarn::levels {
namespace {

// Several messages below spell their bound out (60 %, 30 %, 0.5, 3 gems, 12 rows), so changing
// such a constant means changing its text too.
constexpr int kLevelClockSeconds = 170;
constexpr double kMinHeightChanges = 1.5;   // per screen
constexpr double kMaxCommonHeight = 0.6;
constexpr double kMinPlatforms = 1.5;       // per screen
constexpr double kMinBlocks = 1;            // per screen
constexpr double kMinCoins = 2;             // per screen
constexpr double kMaxRepeated = 0.3;
constexpr double kDensitySlack = 0.5;       // challenges per screen below the target
constexpr double kMaxClockUsed = 0.6;
constexpr int kGems = 3;
constexpr int kLowMapRows = 12;
constexpr int kTallShareDivisor = 3;        // a third of a range is taller than 12 rows

std::string fixed(double value, const char* format = "%.2f") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string percent(double share) { return fixed(share * 100, "%.0f") + " %"; }

// The integer after "key=" in a line, if any.
std::optional<int> field(std::string_view line, std::string_view key) {
  // The space in front makes the key match only at the start of a word.
  const std::string pattern = " " + std::string(key) + "=";
  const std::size_t at = line.find(pattern);
  if (at == std::string_view::npos) return std::nullopt;
  // strtol needs a terminated string, which a view into the route does not promise.
  const std::string rest(line.substr(at + pattern.size()));
  char* end = nullptr;
  const long value = std::strtol(rest.c_str(), &end, 10);
  // No digits after the "=" counts as a missing field, not as 0.
  if (end == rest.c_str()) return std::nullopt;
  return int(value);
}

}  // namespace

// Goes through the route line by line, and the first result line decides: if it lacks a readable
// "time" or "gems", the answer is nothing, even if another result line follows.
std::optional<RouteFacts> readRouteFacts(std::string_view route) {
  constexpr std::string_view kResult = "# result ";
  std::size_t start = 0;
  while (start < route.size()) {
    // Without a closing newline find() gives npos, and min() turns that into the end of the text.
    const std::size_t end = std::min(route.find('\n', start), route.size());
    const std::string_view line = route.substr(start, end - start);
    if (line.substr(0, kResult.size()) == kResult) {
      const auto clock = field(line, "time");
      const auto gems = field(line, "gems");
      if (!clock || !gems) return std::nullopt;
      return RouteFacts{*clock, *gems};
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::vector<int> gemRouteGems(std::string_view route) {
  constexpr std::string_view kGems = "# gems ";
  const std::size_t at = route.find(kGems);
  std::vector<int> gems;
  // The marker counts only at the start of the text or right after a newline.
  if (at == std::string_view::npos || (at > 0 && route[at - 1] != '\n')) return gems;
  const std::size_t end = std::min(route.find('\n', at), route.size());
  const std::string line(route.substr(at + kGems.size(), end - at - kGems.size()));
  const char* p = line.c_str();
  char* next = nullptr;
  // strtol leaves next at p when it finds no number, which ends the list: "1 3 x" gives 1 and 3.
  for (long gem = std::strtol(p, &next, 10); next != p; gem = std::strtol(p, &next, 10)) {
    gems.push_back(int(gem));
    p = next;
  }
  return gems;
}

std::optional<double> LevelReport::clockUsed() const {
  if (!route) return std::nullopt;
  // The route stores the seconds left, so the used share is the rest: 51 left of 170 gives 119 /
  // 170 = 0.7, which breaks the 0.6 bound.
  return double(kLevelClockSeconds - route->clockLeft) / kLevelClockSeconds;
}

std::vector<std::string> boundProblems(const LevelReport& level) {
  const LevelStats& s = level.stats;
  std::vector<std::string> problems;
  // A value equal to its bound passes.
  const auto atLeast = [&](double value, double bound, const char* what) {
    if (value < bound) problems.push_back(std::string(what) + " " + fixed(value) + " per screen, below " + fixed(bound));
  };
  atLeast(s.perScreen(s.heightChanges), kMinHeightChanges, "height changes");
  atLeast(s.perScreen(s.floatingPlatforms), kMinPlatforms, "floating platforms");
  atLeast(s.perScreen(s.blocks), kMinBlocks, "blocks");
  atLeast(s.perScreen(s.coins), kMinCoins, "coins");
  if (s.commonHeightShare > kMaxCommonHeight) {
    problems.push_back("ground at its most common height " + percent(s.commonHeightShare) + ", above 60 %");
  }
  if (level.repeatedShare > kMaxRepeated) {
    problems.push_back(percent(level.repeatedShare) + " of its one-screen windows found in another level, above 30 %");
  }
  const double target = targetChallengeDensity(level.number);
  // A target of 0 or less switches this check off. With a target of 4 the level is reported below
  // 3.5 challenges per screen.
  if (target > 0 && s.perScreen(s.challenges()) < target - kDensitySlack) {
    problems.push_back("challenges " + fixed(s.perScreen(s.challenges())) + " per screen, more than 0.5 below its target " +
                       fixed(target));
  }
  for (const std::string& danger : s.unseenDangers) problems.push_back(danger + " cannot be seen before it hurts");
  // A missing route is reported once, and the clock and gem checks, which read it, are skipped.
  if (!level.route) {
    problems.push_back("no recorded route with a result line");
  } else {
    if (*level.clockUsed() > kMaxClockUsed) {
      problems.push_back("the recorded route uses " + percent(*level.clockUsed()) + " of the clock, above 60 %");
    }
    if (level.route->gems < kGems) {
      problems.push_back("recorded routes collect " + std::to_string(level.route->gems) + " of the 3 gems");
    }
  }
  return problems;
}

namespace {

// Gives each value its place in ascending order, counted from 1, in the order of the input. Equal
// values share the mean of their places: {5, 2, 5} gives {2.5, 1, 2.5}.
std::vector<double> ranks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Sorts indexes instead of values, so that each rank can be written back to where its value came
  // from.
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return values[x] < values[y]; });
  std::vector<double> rank(values.size());
  for (std::size_t first = 0; first < order.size();) {
    std::size_t last = first;
    while (last + 1 < order.size() && values[order[last + 1]] == values[order[first]]) ++last;
    const double shared = (double(first) + double(last)) / 2 + 1;
    for (std::size_t k = first; k <= last; ++k) rank[order[k]] = shared;
    first = last + 1;
  }
  return rank;
}

}  // namespace

double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size() || a.size() < 2) return 0;
  const std::vector<double> ra = ranks(a);
  const std::vector<double> rb = ranks(b);
  // Sharing places keeps the sum of the ranks unchanged, so this mean holds with ties too.
  const double mean = (double(a.size()) + 1) / 2;
  double both = 0;
  double onlyA = 0;
  double onlyB = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    both += (ra[k] - mean) * (rb[k] - mean);
    onlyA += (ra[k] - mean) * (ra[k] - mean);
    onlyB += (rb[k] - mean) * (rb[k] - mean);
  }
  // In a constant series all ranks equal the mean and its sum is 0; the test avoids dividing by
  // it.
  return onlyA > 0 && onlyB > 0 ? both / std::sqrt(onlyA * onlyB) : 0;
}

std::vector<std::string> rangeProblems(const std::vector<const LevelReport*>& range) {
  std::vector<std::string> problems;
  int tall = 0;
  for (const LevelReport* level : range) tall += level->stats.rows > kLowMapRows ? 1 : 0;
  // Rounds the third up: 10 levels need 4 tall ones, an empty range needs none.
  const int needed = (int(range.size()) + kTallShareDivisor - 1) / kTallShareDivisor;
  if (tall < needed) {
    problems.push_back(std::to_string(tall) + " of the levels are taller than 12 rows, fewer than " +
                       std::to_string(needed) + " (a third)");
  }
  for (std::size_t k = 1; k < range.size(); ++k) {
    const LevelReport& a = *range[k - 1];
    const LevelReport& b = *range[k];
    // Neighbours in the list count only if their numbers follow each other, so a gap in the range
    // is not taken for a pair.
    if (b.number == a.number + 1 && !a.stats.secret && !b.stats.secret) {
      problems.push_back("levels " + std::to_string(a.number) + " and " + std::to_string(b.number) +
                         " both have no secret");
    }
  }
  return problems;
}

}  // namespace quarn::levels
