/*
 * Measures how a level is built, from its two tile grids alone. measureLevel first finds each
 * column's ground height, which the gap, height and platform counts rest on; the markers, the
 * secret and the unseen dangers are then read from the cells themselves. columnSignatures and
 * repeatedWindowShares form a second path, which compares levels with one another by their
 * columns. Rows count from the top, while ground heights and camera positions count from the
 * bottom.
 */
#include "level_stats.h"

#include "glyphs.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace quarn::levels {
namespace {

constexpr std::uint32_t kSpikes = 35;
constexpr std::uint32_t kHiddenBlock = 34;
constexpr std::uint32_t kCoin = 20;
constexpr std::uint32_t kCoinBlock = 33;
constexpr int kTilePoints = 52;
constexpr int kCameraRise = 312;       // points a standing hero may be above the camera's rest
constexpr int kViewHeight = 640;       // points
constexpr int kRestViewRows = 12;      // whole rows the camera shows at rest
constexpr int kSecretReach = 3;        // cells between a hidden block and its reward
constexpr int kNearestView = 4;        // columns: the closest a danger may first be seen
constexpr int kFarthestView = 10;      // columns the centred camera shows ahead

bool isHarmful(std::uint32_t g) { return g == kSpikes; }
bool isBridge(std::uint32_t g) { return (g >= 68 && g <= 70) || (g >= 85 && g <= 88); }
bool isLiftMarker(std::uint32_t g) { return g == gid::kLift || g == gid::kSideLift || g == gid::kDropLift; }
bool isEnemy(std::uint32_t g) { return (g >= 121 && g <= 131) || g == 133 || g == 44; }
bool isPickup(std::uint32_t g) { return g == kCoin || g == gid::kGem || g == 59 || g == 60 || isPowerupGid(g); }

// Reads the two layers of a map as the cell kinds the measures use.
class Cells {
 public:
  explicit Cells(const LevelMap& map) : map_(map) {}

  // Cells outside the map pass no test, so callers may ask about neighbours without a bounds
  // check.
  bool any(int c, int r, bool (*test)(std::uint32_t)) const {
    return inside(c, r) && (test(map_.itemsAt(c, r)) || test(map_.infoAt(c, r)));
  }
  bool solid(int c, int r) const { return any(c, r, isSolidGid); }
  bool harmful(int c, int r) const { return any(c, r, isHarmful); }
  // Spikes in either layer spoil the cell, even with solid ground in the other.
  bool harmlessSolid(int c, int r) const { return solid(c, r) && !harmful(c, r); }
  bool walkable(int c, int r) const { return harmlessSolid(c, r) || any(c, r, isBridge); }
  bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < map_.width && r < map_.height; }
  const LevelMap& map() const { return map_; }

 private:
  const LevelMap& map_;
};

// Counts the unbroken run of harmless solid cells up from the bottom row. With 13 rows and ground
// in rows 10 to 12 the loop stops at r = 9, giving 13 - 1 - 9 = 3. Spikes in the bottom row leave
// the height at 0, which measureGround takes for a gap.
std::vector<int> groundHeights(const Cells& cells) {
  const LevelMap& map = cells.map();
  std::vector<int> heights(std::size_t(map.width), 0);
  for (int c = 0; c < map.width; ++c) {
    int r = map.height - 1;
    while (r >= 0 && cells.harmlessSolid(c, r)) --r;
    heights[std::size_t(c)] = map.height - 1 - r;
  }
  return heights;
}

// Heights 2, 2, 0, 3, 3, 4 give one gap, one height change (3 to 4) and a common share of 2 / 5 =
// 0.4. A step across a gap is no height change, and gap columns are left out of the share.
void measureGround(const std::vector<int>& heights, LevelStats& stats) {
  std::map<int, int> columnsAtHeight;
  int withGround = 0;
  for (std::size_t c = 0; c < heights.size(); ++c) {
    const int h = heights[c];
    const bool startsGap = h == 0 && (c == 0 || heights[c - 1] != 0);
    if (startsGap) ++stats.gaps;
    if (h == 0) continue;
    ++withGround;
    ++columnsAtHeight[h];
    if (c > 0 && heights[c - 1] != 0 && heights[c - 1] != h) ++stats.heightChanges;
  }
  int most = 0;
  for (const auto& [height, count] : columnsAtHeight) most = std::max(most, count);
  stats.commonHeightShare = withGround > 0 ? double(most) / withGround : 0;
}

// Groups of walkable cells that are neither ground nor joined to it, nor ceilings.
int countFloatingPlatforms(const Cells& cells, const std::vector<int>& heights) {
  const LevelMap& map = cells.map();
  const auto isGround = [&](int c, int r) { return cells.inside(c, r) && r >= map.height - heights[std::size_t(c)]; };
  std::vector<char> seen(std::size_t(map.width * map.height), 0);
  int platforms = 0;
  for (int c = 0; c < map.width; ++c) {
    for (int r = 0; r < map.height; ++r) {
      if (seen[std::size_t(r * map.width + c)] || isGround(c, r) || !cells.walkable(c, r)) continue;
      bool floating = true;
      std::vector<std::pair<int, int>> open{{c, r}};
      seen[std::size_t(r * map.width + c)] = 1;
      while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        if (y == 0) floating = false;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx;
          const int ny = y + dy;
          // Touching ground rules the group out, but the fill goes on: the rest must still be
          // marked, or the outer loop could start again in it and count it as a platform of its
          // own.
          if (isGround(nx, ny)) floating = false;
          if (!cells.inside(nx, ny) || isGround(nx, ny) || !cells.walkable(nx, ny)) continue;
          char& mark = seen[std::size_t(ny * map.width + nx)];
          if (!mark) {
            mark = 1;
            open.emplace_back(nx, ny);
          }
        }
      }
      if (floating) ++platforms;
    }
  }
  return platforms;
}

void countMarkers(const LevelMap& map, LevelStats& stats) {
  for (int c = 0; c < map.width; ++c) {
    bool spikes = false;
    bool spikesLeft = false;
    for (int r = 0; r < map.height; ++r) {
      const std::uint32_t items = map.itemsAt(c, r);
      for (const std::uint32_t g : {items, map.infoAt(c, r)}) {
        if (isEnemy(g)) ++stats.enemies;
        if (isLiftMarker(g)) ++stats.floatingPlatforms;
        if (g == kCoin || g == kCoinBlock) ++stats.coins;
        if (g == kSpikes) spikes = true;
      }
      if (isBlockGid(items)) ++stats.blocks;
      if (c > 0 && map.itemsAt(c - 1, r) == kSpikes) spikesLeft = true;
      if (c > 0 && map.infoAt(c - 1, r) == kSpikes) spikesLeft = true;
    }
    // Neighbouring columns with spikes make one run whatever their rows: spikes in columns 10, 11
    // and 12 count once, at column 10.
    if (spikes && !spikesLeft) ++stats.hazardRuns;
  }
}

bool hasHiddenWayUp(const LevelMap& map) {
  for (int c = 0; c < map.width; ++c) {
    for (int r = 0; r < map.height; ++r) {
      if (map.itemsAt(c, r) != kHiddenBlock) continue;
      if (isPowerupGid(map.infoAt(c, r))) return true;
      for (int x = c - kSecretReach; x <= c + kSecretReach; ++x) {
        for (int y = r - kSecretReach; y <= r + kSecretReach; ++y) {
          if (x < 0 || y < 0 || x >= map.width || y >= map.height) continue;
          if (isPickup(map.itemsAt(x, y)) || isPickup(map.infoAt(x, y))) return true;
        }
      }
    }
  }
  return false;
}

bool hasHighRoad(const LevelMap& map) {
  // A map of 15 rows has its high rows at 0 to 15 - 1 - 12 = 2. With 12 rows or fewer the result
  // is negative, the loop doesn't run and there is no high road.
  const int lastHighRow = map.height - 1 - kRestViewRows;
  for (int r = 0; r <= lastHighRow; ++r) {
    for (int c = 0; c < map.width; ++c) {
      if (isPickup(map.itemsAt(c, r)) || isPickup(map.infoAt(c, r))) return true;
    }
  }
  return false;
}

// The hero stands in an empty cell over something walkable or over a lift marker.
bool isStand(const Cells& cells, int c, int r) {
  if (r + 1 >= cells.map().height || cells.solid(c, r)) return false;
  return cells.walkable(c, r + 1) || cells.any(c, r + 1, isLiftMarker);
}

// Asks whether the danger's middle is in the camera's view from a stand 4 to 10 columns to its
// left. With 15 rows, a danger in row 1 has its middle at 13 * 52 + 26 = 702. From row 7 (floor
// 364) the view covers 52 to 692 and misses it; from row 6 it covers 104 to 744 and shows it. A
// danger in columns 0 to 3 has no such stand, so the answer is false.
bool seenFromSomeStand(const Cells& cells, int c, int r) {
  const int rows = cells.map().height;
  const int middle = (rows - 1 - r) * kTilePoints + kTilePoints / 2;
  for (int x = c - kFarthestView; x <= c - kNearestView; ++x) {
    for (int y = 0; y < rows; ++y) {
      if (x < 0 || !isStand(cells, x, y)) continue;
      const int floor = (rows - 1 - y) * kTilePoints;
      const int bottom = std::max(0, floor - kCameraRise);
      if (middle >= bottom && middle <= bottom + kViewHeight) return true;
    }
  }
  return false;
}

void findUnseenDangers(const Cells& cells, LevelStats& stats) {
  const LevelMap& map = cells.map();
  for (int c = 0; c < map.width; ++c) {
    for (int r = 0; r < map.height; ++r) {
      const bool enemy = cells.any(c, r, isEnemy);
      if (!enemy && !cells.harmful(c, r)) continue;
      if (seenFromSomeStand(cells, c, r)) continue;
      stats.unseenDangers.push_back(std::string(enemy ? "enemy" : "spikes") + " at column " + std::to_string(c) +
                                    ", row " + std::to_string(r));
    }
  }
}

// The commas keep the ids 1, 12 and 11, 2 from giving the same key.
std::string windowKey(const std::vector<int>& ids, std::size_t first, std::size_t count) {
  std::string key;
  for (std::size_t k = first; k < first + count; ++k) key += std::to_string(ids[k]) + ',';
  return key;
}

}  // namespace

LevelStats measureLevel(const LevelMap& map) {
  LevelStats stats;
  stats.columns = map.width;
  stats.rows = map.height;
  const Cells cells(map);
  const std::vector<int> heights = groundHeights(cells);
  measureGround(heights, stats);
  // Has to run before countMarkers, which adds the lifts to this same count; the assignment would
  // wipe them out.
  stats.floatingPlatforms = countFloatingPlatforms(cells, heights);
  countMarkers(map, stats);
  stats.secret = hasHiddenWayUp(map) || hasHighRoad(map);
  findUnseenDangers(cells, stats);
  return stats;
}

std::vector<std::string> columnSignatures(const LevelMap& map) {
  std::vector<std::string> signatures;
  for (int c = 0; c < map.width; ++c) {
    std::string column;
    for (int r = map.height - 1; r >= 0; --r) column += glyphForTiles(map.itemsAt(c, r), map.infoAt(c, r));
    // For a column of nothing but '.' the search gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased. Cutting the top lets levels of different heights have equal columns.
    column.erase(column.find_last_not_of('.') + 1);
    signatures.push_back(column);
  }
  return signatures;
}

// Gives equal columns the same id across all levels, then slides a window of 22 columns over each
// level. A level of 100 columns has 79 windows, one narrower than 22 has a single window of its
// full width, and an empty one has none and a share of 0.
std::vector<double> repeatedWindowShares(const std::vector<std::vector<std::string>>& levels) {
  std::unordered_map<std::string, int> columnIds;
  std::vector<std::vector<std::string>> windows(levels.size());
  for (std::size_t level = 0; level < levels.size(); ++level) {
    std::vector<int> ids;
    // emplace leaves a known column's id alone; a new column gets the next free number, since the
    // size is read before the insertion.
    for (const std::string& column : levels[level]) ids.push_back(columnIds.emplace(column, int(columnIds.size())).first->second);
    const std::size_t width = std::min(ids.size(), std::size_t(kWindowColumns));
    for (std::size_t first = 0; width > 0 && first + width <= ids.size(); ++first) {
      windows[level].push_back(windowKey(ids, first, width));
    }
  }
  constexpr int kSeveral = -1;  // the window occurs in more than one level
  std::unordered_map<std::string, int> owner;
  for (std::size_t level = 0; level < windows.size(); ++level) {
    for (const std::string& window : windows[level]) {
      const auto [at, added] = owner.emplace(window, int(level));
      // A window repeated inside its own level keeps its owner. Once two levels have it, kSeveral
      // stays, as no level index is -1.
      if (!added && at->second != int(level)) at->second = kSeveral;
    }
  }
  std::vector<double> shares;
  for (const std::vector<std::string>& own : windows) {
    const auto repeated = std::count_if(own.begin(), own.end(), [&](const std::string& w) { return owner[w] == kSeveral; });
    shares.push_back(own.empty() ? 0 : double(repeated) / double(own.size()));
  }
  return shares;
}

// Interpolates linearly within the stretch that holds the level: level 36 gives 2.3 + 0.5 * 11 /
// 22 = 2.55. Levels outside 1 to 70 give 0.
double targetChallengeDensity(int level) {
  struct Stretch {
    int first, last;
    double from, to;
  };
  constexpr Stretch kRise[] = {{1, 24, 1.5, 2.3}, {25, 47, 2.3, 2.8}, {48, 60, 2.8, 3.2}, {61, 70, 3.2, 3.6}};
  for (const Stretch& s : kRise) {
    if (level >= s.first && level <= s.last) return s.from + (s.to - s.from) * (level - s.first) / (s.last - s.first);
  }
  return 0;
}

}  // namespace quarn::levels
