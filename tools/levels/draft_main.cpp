// quarn-level-draft: turns a level draft (text layout) into a Tiled map. The
// maps under content/levels/ are the sources from then on; rerun it only for
// a level that is still kept as a draft.

#include "files.h"
#include "level_draft.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: quarn-level-draft DRAFT.txt OUT.tmx\n", stderr);
    return 2;
  }
  std::string draft;
  std::string document;
  std::string error;
  if (!quarn::levels::readFile(argv[1], draft, error)) {
    std::fprintf(stderr, "quarn-level-draft: %s\n", error.c_str());
    return 1;
  }
  if (!quarn::levels::draftToMap(draft, document, error)) {
    std::fprintf(stderr, "quarn-level-draft: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!quarn::levels::writeFile(argv[2], document, error)) {
    std::fprintf(stderr, "quarn-level-draft: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
