// quarn-armatures: draws, rigs and animates every armature of the game and
// writes res/armatures/<name>.{pvr.ccz,plist,xml}.
//
//   quarn-armatures OUT_FOLDER [--contact SHEET.png] [--zoom Z] [--only NAME] [--report]
//
// --report prints each armature's rest-pose picture bounds and animations.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "canvas/png_io.h"
#include "characters.h"
#include "contact.h"
#include "output.h"
#include "pose.h"

// Parses the command line, then builds each selected armature and writes its files, with an
// optional report line per armature and a contact sheet at the end. The built armatures are kept
// until then because the sheet draws from all of them. The exit code is 2 for a bad command line
// and 1 for a failed write; a failure stops the run at once, and files already written stay.
int main(int argc, char** argv) {
  std::string outFolder, contactPath, only;
  float zoom = 1.0f;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--contact" && i + 1 < argc) {
      contactPath = argv[++i];
    } else if (arg == "--zoom" && i + 1 < argc) {
      // Text that is not a number gives 0 here, which the check after the loop turns into the
      // usage message.
      zoom = std::strtof(argv[++i], nullptr);
    } else if (arg == "--report") {
      report = true;
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (outFolder.empty() && arg[0] != '-') {
      outFolder = arg;
    } else {
      // Reached by an unknown option, an option without its value or a second folder. The empty
      // folder marks the error, and the loop must stop, or a later argument could fill it again.
      outFolder.clear();
      break;
    }
  }
  if (outFolder.empty() || zoom <= 0.0f) {
    std::fprintf(stderr, "usage: quarn-armatures OUT_FOLDER [--contact SHEET.png] [--zoom Z] [--only NAME] [--report]\n");
    return 2;
  }
  std::vector<std::unique_ptr<rig::Built>> built;
  for (const std::string& name : rig::armatureNames()) {
    if (!only.empty() && name != only) continue;
    built.push_back(std::make_unique<rig::Built>(rig::build(name)));
    std::string error;
    if (!rig::writeArmatureFiles(*built.back(), outFolder, error)) {
      std::fprintf(stderr, "quarn-armatures: %s\n", error.c_str());
      return 1;
    }
    if (report) {
      const rig::Armature& a = built.back()->armature;
      // With no animation given, this measures the rest pose.
      const rig::Bounds box = rig::pictureBounds(a, built.back()->parts, rig::evaluate(a, nullptr, 0));
      std::printf("%-16s rest box x %.1f..%.1f y %.1f..%.1f (%.0f x %.0f);", name.c_str(), box.minX, box.maxX, box.minY,
                  box.maxY, box.width(), box.height());
      for (const rig::Animation& anim : a.animations) std::printf(" %s(%d)", anim.name.c_str(), anim.duration);
      std::printf("\n");
    }
  }
  if (!contactPath.empty()) {
    // Borrowed pointers; built keeps ownership and outlives the sheet.
    std::vector<const rig::Built*> list;
    for (const auto& b : built) list.push_back(b.get());
    std::string error;
    if (!canvas::writePng(rig::contactSheet(list, 5, zoom), contactPath, &error)) {
      std::fprintf(stderr, "quarn-armatures: %s: %s\n", contactPath.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
