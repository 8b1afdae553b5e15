// quarn-layouts: writes the game's UI layouts (res/node/*.csb) and the UI
// pictures they use that the shared kit lacks (res/css_pics/lay_*.png).
//
//   quarn-layouts RES_FOLDER
#include <cstdio>
#include <string>

#include "canvas/png_io.h"
#include "canvas/sheet.h"
#include "layouts.h"
#include "ui_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quarn-layouts RES_FOLDER\n");
    return 2;
  }
  const std::string res = argv[1];
  std::string error;
  for (const auto& picture : layouts::drawPictures()) {
    const std::string path = res + "/" + layouts::pictureFile(picture.first);
    if (!canvas::writePng(picture.second, path, &error)) {
      std::fprintf(stderr, "quarn-layouts: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  for (const auto& layout : layouts::buildLayouts()) {
    const std::string path = res + "/node/" + layout.first;
    if (!canvas::writeTextFile(path, layout.second.text())) {
      std::fprintf(stderr, "quarn-layouts: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
