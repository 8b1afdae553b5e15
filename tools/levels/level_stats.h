#pragma once

// The measures of a level's design: how hilly, how busy, how new. The
// definitions are those of docs/level-design.md; `quarn-level stats` prints
// them and checks them against the bounds there.

#include "level_map.h"

#include <string>
#include <vector>

namespace quarn::levels {

/// Columns of one screen (1136 points of 52-point tiles).
constexpr double kColumnsPerScreen = 21.85;
/// Columns of a one-screen window of the repetition measure.
constexpr int kWindowColumns = 22;

struct LevelStats {
  int columns = 0;
  int rows = 0;
  int heightChanges = 0;
  double commonHeightShare = 0;  // 0 to 1
  int floatingPlatforms = 0;
  int blocks = 0;
  int coins = 0;
  int enemies = 0;
  int gaps = 0;
  int hazardRuns = 0;
  bool secret = false;
  std::vector<std::string> unseenDangers;  // "enemy at column 40, row 2"

  double screens() const { return columns / kColumnsPerScreen; }
  double perScreen(int count) const { return columns > 0 ? count / screens() : 0; }
  int challenges() const { return gaps + hazardRuns + enemies; }
};

/// Every measure that the map alone shows.
LevelStats measureLevel(const LevelMap& map);

/// Each column's cells from the bottom row up as layout characters, the empty
/// cells at the top left out.
std::vector<std::string> columnSignatures(const LevelMap& map);

/// For each level (given by its column signatures), the share of its
/// one-screen windows that occur in another level of the list.
std::vector<double> repeatedWindowShares(const std::vector<std::vector<std::string>>& levels);

/// The challenges per screen that level n aims at.
double targetChallengeDensity(int level);

}  // namespace quarn::levels
