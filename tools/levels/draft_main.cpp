// quarn-level-draft: turns a level draft (text layout) into a Tiled map. The
// maps under content/levels/ are the sources from then on; rerun it only for
// a level that is still kept as a draft. Drafts made of library pieces name
// the piece files with --library (once per file).

#include "files.h"
#include "level_draft.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string library;
  std::string error;
  int first = 1;
  while (argc - first > 2 && std::string(argv[first]) == "--library") {
    std::string pieces;
    if (!quarn::levels::readFile(argv[first + 1], pieces, error)) {
      std::fprintf(stderr, "quarn-level-draft: %s\n", error.c_str());
      return 1;
    }
    library += pieces + "\n";
    first += 2;
  }
  if (argc - first != 2) {
    std::fputs("usage: quarn-level-draft [--library PIECES.txt ...] DRAFT.txt OUT.tmx\n", stderr);
    return 2;
  }
  std::string draft;
  std::string document;
  if (!quarn::levels::readFile(argv[first], draft, error)) {
    std::fprintf(stderr, "quarn-level-draft: %s\n", error.c_str());
    return 1;
  }
  if (!quarn::levels::draftToMap(draft, library, document, error)) {
    std::fprintf(stderr, "quarn-level-draft: %s: %s\n", argv[first], error.c_str());
    return 1;
  }
  if (!quarn::levels::writeFile(argv[first + 1], document, error)) {
    std::fprintf(stderr, "quarn-level-draft: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
