/*
 * Turns a text draft into a Tiled map with the layers "Items" and "Info". draftToMap() parses the
 * library into named pieces, then reads the draft and joins its segments and pieces from left to
 * right into one grid of characters, and last resolves the characters into tile numbers. The grid
 * has to be complete before that last step, because the tile at the edge of a segment depends on
 * its neighbour in the next one. The first error ends the work with false and leaves the document
 * as it was.
 */
#include "level_draft.h"

#include "glyphs.h"
#include "level_map.h"
#include "tileset_text.h"

#include <map>
#include <sstream>
#include <vector>

namespace quarn::levels {
namespace {

constexpr int kLiftTrackTiles = 3;

std::string str(int value) { return std::to_string(value); }

// The grid being built. Its rows stay equally long, since whole segments of checked width are
// added; theme 0 means that no theme was given.
struct Draft {
  int theme = 0;
  int height = 0;  // 0 until a "height" line or the first segment sets it
  std::vector<std::string> rows;
};

using Pieces = std::map<std::string, std::vector<std::string>, std::less<>>;

bool fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// Adds the segment at the right end of the grid. The first one creates the rows; later ones must
// have the same number of rows, which the callers check before. The segment is left empty for the
// next one.
void appendSegment(std::vector<std::string>& segment, Draft& draft) {
  if (draft.rows.empty()) draft.rows.resize(segment.size());
  for (std::size_t r = 0; r < segment.size(); ++r) draft.rows[r] += segment[r];
  segment.clear();
}

// Removes spaces and carriage returns at the end only, so that Windows line ends do not count
// towards the width of a row. Spaces at the start stay.
std::string trimmed(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

bool parseLibrary(std::string_view text, Pieces& pieces, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string line;
  // Points into the map. It stays valid while pieces are added, because std::map does not move its
  // elements.
  std::vector<std::string>* piece = nullptr;
  std::string name;
  int number = 0;
  // Checks the piece read so far. It runs when the next piece starts and once more at the end of
  // the text, and does nothing before the first piece.
  auto closePiece = [&]() {
    if (piece == nullptr) return true;
    if (piece->empty()) return fail(error, "library: piece \"" + name + "\" has no rows");
    for (const std::string& row : *piece) {
      if (row.size() != piece->front().size()) {
        return fail(error, "library: the rows of piece \"" + name + "\" differ in length");
      }
    }
    return true;
  };
  while (std::getline(in, line)) {
    ++number;
    line = trimmed(line);
    // Blank lines are skipped even between the rows of a piece, unlike in an open segment of a
    // draft.
    if (line.rfind("//", 0) == 0 || line.empty()) continue;
    if (line.rfind("piece ", 0) == 0) {
      if (!closePiece()) return false;
      name = line.substr(6);
      if (pieces.count(name) != 0) return fail(error, "library line " + str(number) + ": piece \"" + name + "\" twice");
      piece = &pieces[name];
      continue;
    }
    if (piece == nullptr) return fail(error, "library line " + str(number) + ": rows must follow a \"piece\" line");
    piece->push_back(line);
  }
  return closePiece();
}

// "use NAME [from=to ...]": the named piece with its glyphs swapped, raised to
// the draft's height with sky rows on top.
bool usePiece(const std::string& line, int number, const Pieces& pieces, Draft& draft, std::vector<std::string>& rows,
              std::string& error) {
  std::istringstream words(line.substr(4));
  std::string name;
  words >> name;
  const auto found = pieces.find(name);
  if (found == pieces.end()) return fail(error, "line " + str(number) + ": no piece \"" + name + "\" in the library");
  // A copy, so that swaps and added rows do not change the piece for its next use.
  rows = found->second;
  std::string swap;
  // Starts with every character standing for itself. Each glyph is looked up once, so swaps do not
  // chain: "a=b b=a" exchanges the two. If a character is swapped twice, the last swap counts.
  char to[256];
  for (int c = 0; c < 256; ++c) to[c] = char(c);
  while (words >> swap) {
    if (swap.size() != 3 || swap[1] != '=') {
      return fail(error, "line " + str(number) + ": \"" + swap + "\" is not a swap like n=a");
    }
    // The cast keeps the index from going negative where char is signed.
    to[static_cast<unsigned char>(swap[0])] = swap[2];
  }
  for (std::string& row : rows) {
    for (char& glyph : row) glyph = to[static_cast<unsigned char>(glyph)];
  }
  // Without a "height" line or an earlier segment, the first piece sets the height of the level.
  if (draft.height == 0) draft.height = int(rows.size());
  if (int(rows.size()) > draft.height) {
    return fail(error, "line " + str(number) + ": piece \"" + name + "\" has " + str(int(rows.size())) +
                           " rows, more than the level's " + str(draft.height));
  }
  // Keeps the piece at the bottom: 8 rows in a level of 12 get 4 rows of '.' on top. front() is
  // there to read because parseLibrary() rejects pieces without rows.
  rows.insert(rows.begin(), std::size_t(draft.height) - rows.size(), std::string(rows.front().size(), '.'));
  return true;
}

bool parseDraft(std::string_view text, const Pieces& pieces, Draft& draft, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string line;
  std::vector<std::string> segment;
  bool inSegment = false;
  int number = 0;
  // Checks the open segment and adds it to the grid; without an open one it does nothing. A
  // segment has no end mark, so this runs at the next "segment" or "use" line and at the end of
  // the text.
  auto closeSegment = [&]() {
    if (!inSegment) return true;
    for (const std::string& row : segment) {
      if (row.size() != segment.front().size()) {
        return fail(error, "line " + str(number) + ": the rows of the segment before it differ in length");
      }
    }
    // The first segment sets the height if nothing has done so before; the later ones have to
    // match it.
    if (draft.height == 0) draft.height = int(segment.size());
    if (int(segment.size()) != draft.height) {
      return fail(error, "line " + str(number) + ": segment has " + str(int(segment.size())) + " rows, not " +
                             str(draft.height));
    }
    appendSegment(segment, draft);
    inSegment = false;
    return true;
  };
  while (std::getline(in, line)) {
    ++number;
    line = trimmed(line);
    if (line.rfind("//", 0) == 0) continue;
    if (line.rfind("theme ", 0) == 0) {
      // Text that is no number gives 0, which the range check at the end rejects. The line may
      // stand anywhere, and the last one counts.
      draft.theme = std::atoi(line.c_str() + 6);
      continue;
    }
    if (line.rfind("height ", 0) == 0) {
      // Rows already read were measured against another height, so it cannot change after them.
      if (!draft.rows.empty() || inSegment) return fail(error, "line " + str(number) + ": \"height\" must come first");
      draft.height = std::atoi(line.c_str() + 7);
      if (draft.height < 1) return fail(error, "line " + str(number) + ": the height must be a positive number");
      continue;
    }
    if (line == "segment") {
      if (!closeSegment()) return false;
      inSegment = true;
      continue;
    }
    if (line.rfind("use ", 0) == 0) {
      // The open segment goes in first, to keep the order from left to right.
      if (!closeSegment()) return false;
      std::vector<std::string> rows;
      if (!usePiece(line, number, pieces, draft, rows, error)) return false;
      appendSegment(rows, draft);
      continue;
    }
    // Blank lines are ignored only outside a segment. Inside one they are stored as empty rows, so
    // rows and the next "segment" line have to follow without a gap.
    if (line.empty() && !inSegment) continue;
    if (!inSegment) return fail(error, "line " + str(number) + ": rows must follow a \"segment\" line");
    segment.push_back(line);
  }
  if (!closeSegment()) return false;
  if (draft.theme < 1 || draft.theme > 5) return fail(error, "the draft needs a line \"theme N\" with N from 1 to 5");
  if (draft.rows.empty()) return fail(error, "the draft has no segment");
  return true;
}

// Starts a new line after each full row and puts no comma after the last number: six cells at
// width 3 give "1,2,3," and "4,5,6".
std::string csv(const std::vector<std::uint32_t>& cells, int width) {
  std::string text = "\n";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    text += std::to_string(cells[i]);
    if (i + 1 < cells.size()) text += (int(i + 1) % width == 0) ? ",\n" : ",";
  }
  return text + "\n";
}

std::string layerText(int id, const char* name, int width, int height, const std::vector<std::uint32_t>& cells) {
  return " <layer id=\"" + str(id) + "\" name=\"" + name + "\" width=\"" + str(width) + "\" height=\"" + str(height) +
         "\">\n  <data encoding=\"csv\">" + csv(cells, width) + "</data>\n </layer>\n";
}

}  // namespace

bool draftToMap(std::string_view text, std::string& document, std::string& error) {
  // With an empty library, drafts still work as long as they have no "use" line.
  return draftToMap(text, {}, document, error);
}

bool draftToMap(std::string_view text, std::string_view library, std::string& document, std::string& error) {
  Pieces pieces;
  if (!parseLibrary(library, pieces, error)) return false;
  Draft draft;
  if (!parseDraft(text, pieces, draft, error)) return false;
  const int height = int(draft.rows.size());
  const int width = int(draft.rows[0].size());
  std::vector<std::uint32_t> items(std::size_t(width * height), 0);
  std::vector<std::uint32_t> info(items.size(), 0);
  for (int r = 0; r < height; ++r) {
    const std::string& row = draft.rows[std::size_t(r)];
    int runIndex = 0;
    for (int c = 0; c < width; ++c) {
      const char glyph = row[std::size_t(c)];
      // Counts from 0 within a run of equal characters, across segment borders too;
      // tilesForGlyph() needs it for the pattern of '-'.
      runIndex = (c > 0 && row[std::size_t(c - 1)] == glyph) ? runIndex + 1 : 0;
      Neighbours around;
      // Neighbours are read as characters from the grid, not as tiles, so the order in which cells
      // are resolved does not matter.
      around.above = r > 0 ? draft.rows[std::size_t(r - 1)][std::size_t(c)] : '.';
      around.left = c > 0 ? row[std::size_t(c - 1)] : '.';
      around.right = c + 1 < width ? row[std::size_t(c + 1)] : '.';
      around.runIndex = runIndex;
      const auto tiles = tilesForGlyph(glyph, draft.theme, around);
      const std::string at = "column " + str(c) + ", row " + str(r);
      if (!tiles) return fail(error, std::string("unknown character '") + glyph + "' at " + at);
      const std::size_t cell = std::size_t(r * width + c);
      items[cell] = tiles->items;
      info[cell] = tiles->info;
      if (glyph == 'V' || glyph == 'Z' || glyph == 'D') {
        // The last track cell must still be inside the row: at width 10 a lift may stand in column
        // 6 but not in 7. The test also keeps the loop below within this row.
        if (c + kLiftTrackTiles >= width || row.compare(std::size_t(c + 1), kLiftTrackTiles, "...") != 0) {
          return fail(error, "the lift at " + at + " needs three '.' to its right");
        }
        for (int k = 1; k <= kLiftTrackTiles; ++k) items[cell + std::size_t(k)] = gid::kLiftTrack;
        // Skips the track cells; resolving their '.' would set them back to 0.
        c += kLiftTrackTiles;
      }
    }
  }
  // The tileset starts at GID 1, so the numbers from tilesForGlyph() go into the layers unchanged.
  // The layers take the ids 1 and 2, which makes 3 the next free one.
  document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
             "width=\"" + str(width) + "\" height=\"" + str(height) +
             "\" tilewidth=\"52\" tileheight=\"52\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n"
             " <tileset firstgid=\"1\" name=\"map_1\" " + std::string(kSourceSize) +
             " tilecount=\"144\" columns=\"16\">\n"
             "  <image source=\"" + std::string(kSourceImage) + "\" width=\"960\" height=\"540\"/>\n"
             " </tileset>\n" +
             layerText(1, "Items", width, height, items) + layerText(2, "Info", width, height, info) + "</map>\n";
  return true;
}

}  // namespace quarn::levels
