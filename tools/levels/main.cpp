// quarn-level: turns level sources (Tiled maps) into shipped level files and
// back, and checks that a level keeps the rules of our levels.

#include "files.h"
#include "glyphs.h"
#include "level/level_codec.h"
#include "level_map.h"
#include "stats_command.h"
#include "tileset_text.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace quarn::levels;

// Returns 2, so that a wrong call can be told from the 1 of a command that failed.
int usage() {
  std::fputs(
      "usage: quarn-level encode SOURCE.tmx OUT.pvr.ccz   make a shipped level file\n"
      "       quarn-level decode LEVEL.pvr.ccz OUT.tmx    turn a shipped level back into a source\n"
      "       quarn-level check FILE...                   check sources (.tmx) or shipped levels (.pvr.ccz)\n"
      "       quarn-level show FILE                       print the level as layout text\n"
      "       quarn-level stats [OPTIONS] (--all | FILE...) measure levels (quarn-level stats --help)\n",
      stderr);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "quarn-level: %s\n", message.c_str());
  return 1;
}

bool reportProblems(const std::string& path, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) std::fprintf(stderr, "quarn-level: %s: %s\n", path.c_str(), problem.c_str());
  return problems.empty();
}

int encode(const std::string& in, const std::string& out) {
  std::string source;
  std::string error;
  if (!readFile(in, source, error)) return fail(error);
  // The rules are checked before anything is written, so a level that breaks one leaves the output
  // file untouched.
  if (!reportProblems(in, checkLevel(source, DocumentForm::Source))) return 1;
  std::string shipped;
  std::string text;
  if (!toShippedText(source, shipped, error)) return fail(in + ": " + error);
  if (!quarn::level::encodeLevelText(shipped, text, error)) return fail(in + ": " + error);
  if (!writeFile(out, text, error)) return fail(error);
  return 0;
}

// Does not run checkLevel: a shipped level that breaks our rules can still be turned into a
// source, as long as it loads and its tileset text can be rewritten.
int decode(const std::string& in, const std::string& out) {
  std::string shipped;
  std::string source;
  std::string error;
  if (!loadLevelDocument(in, shipped, error)) return fail(error);
  if (!toSourceText(shipped, source, error)) return fail(in + ": " + error);
  if (!writeFile(out, source, error)) return fail(error);
  return 0;
}

int check(int count, char** paths) {
  bool good = true;
  for (int i = 0; i < count; ++i) {
    const std::string path = paths[i];
    std::string document;
    std::string error;
    if (!loadLevelDocument(path, document, error)) {
      // The return value is not needed here: the message is printed, good records the failure, and
      // the remaining files are still checked.
      fail(error);
      good = false;
      continue;
    }
    const DocumentForm form = isShippedLevel(path) ? DocumentForm::Shipped : DocumentForm::Source;
    // reportProblems stands left of && so that it still runs, and prints, after an earlier file
    // has failed.
    good = reportProblems(path, checkLevel(document, form)) && good;
  }
  return good ? 0 : 1;
}

int show(const std::string& path) {
  std::string document;
  std::string error;
  LevelMap map;
  if (!loadLevelDocument(path, document, error)) return fail(error);
  if (!readLevelMap(document, map, error)) return fail(path + ": " + error);
  std::string tens;
  std::string ones;
  for (int column = 0; column < map.width; ++column) {
    // The upper ruler line has a digit at every tenth column only. Column 120 gets 120 / 10 % 10 =
    // 2, so the hundreds are dropped.
    tens += column % 10 == 0 ? char('0' + column / 10 % 10) : ' ';
    ones += char('0' + column % 10);
  }
  // The four spaces match the width of "%3d " in front of each row, which keeps the ruler over its
  // columns.
  std::printf("%s: %d x %d\n    %s\n    %s\n", path.c_str(), map.width, map.height, tens.c_str(), ones.c_str());
  for (int row = 0; row < map.height; ++row) {
    std::string line;
    for (int column = 0; column < map.width; ++column) line += glyphForTiles(map.itemsAt(column, row), map.infoAt(column, row));
    std::printf("%3d %s\n", row, line.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view command = argv[1];
  // argc counts the program and the command too, so two paths make 4. A known command with the
  // wrong number of arguments matches no line and ends in usage; stats passes its arguments on
  // whatever their number.
  if (command == "encode" && argc == 4) return encode(argv[2], argv[3]);
  if (command == "decode" && argc == 4) return decode(argv[2], argv[3]);
  if (command == "check" && argc >= 3) return check(argc - 2, argv + 2);
  if (command == "show" && argc == 3) return show(argv[2]);
  if (command == "stats") return runStats(argc - 2, argv + 2);
  return usage();
}
