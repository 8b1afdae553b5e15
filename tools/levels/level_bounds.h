#pragma once

// The bounds every rebuilt level keeps (docs/level-design.md), checked on the
// measures of level_stats.h and the facts of the level's recorded route.

#include "level_stats.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::levels {

/// What a recorded route says about the run it plays (its "# result" line).
struct RouteFacts {
  int clockLeft = 0;  // seconds left at the gate
  int gems = 0;
};

/// The facts of a route text; nothing when it has no well-formed result line.
std::optional<RouteFacts> readRouteFacts(std::string_view route);

/// The gems a gem route takes, by number (its "# gems" line); empty when it has none.
std::vector<int> gemRouteGems(std::string_view route);

/// One measured level.
struct LevelReport {
  int number = 0;  // 0 when the file name gives none
  LevelStats stats;
  double repeatedShare = 0;  // 0 to 1
  std::optional<RouteFacts> route;

  /// Share of the level clock the recorded route uses, 0 to 1; nothing without a route.
  std::optional<double> clockUsed() const;
};

/// Each bound the level breaks, in words.
std::vector<std::string> boundProblems(const LevelReport& level);

/// Spearman's rank correlation of two equally long series (ties share their
/// mean rank); 0 when either is constant or shorter than two.
double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b);

/// The bounds of a range of levels (sorted by number): enough tall maps, and
/// no two neighbouring levels without a secret.
std::vector<std::string> rangeProblems(const std::vector<const LevelReport*>& range);

}  // namespace quarn::levels
