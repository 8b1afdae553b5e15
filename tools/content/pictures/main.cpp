// quarn-gen-pictures: draws every picture of the game from code and writes
// the sheets, archives and loose pictures into the resource tree.
//
//   quarn-gen-pictures --res DIR [--tileset-png FILE] [--contact-sheet FILE]
//                      [--previews FOLDER]
//
// --contact-sheet and --previews write pictures for looking the set over;
// they are not part of the shipped content.

#include <cstring>
#include <iostream>
#include <string>

#include "backgrounds.h"
#include "contact_sheet.h"
#include "hud.h"
#include "output.h"
#include "pickups.h"
#include "preview.h"
#include "tileset.h"
#include "ui_kit.h"

namespace {

// Filled in by parse. An empty string means that the option was not given, and only res is
// required.
struct Options {
  std::string res;
  std::string tilesetPng;
  std::string contactSheet;
  std::string previewFolder;
};

// Reads the arguments as pairs of option and value. The argument after an option is taken as its
// value whatever it looks like, and a repeated option keeps the last value. On failure it has
// already printed the reason, so the caller only needs to exit.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Checked before the name is looked at, so a last argument without a partner is reported as
    // lacking a value even when the option is unknown.
    if (i + 1 >= argc) {
      std::cerr << "quarn-gen-pictures: " << arg << " needs a value\n";
      return false;
    }
    const std::string value = argv[++i];
    if (arg == "--res") {
      o.res = value;
    } else if (arg == "--tileset-png") {
      o.tilesetPng = value;
    } else if (arg == "--contact-sheet") {
      o.contactSheet = value;
    } else if (arg == "--previews") {
      o.previewFolder = value;
    } else {
      std::cerr << "quarn-gen-pictures: unknown option " << arg << '\n';
      return false;
    }
  }
  if (o.res.empty()) {
    std::cerr << "usage: quarn-gen-pictures --res DIR [--tileset-png FILE] [--contact-sheet FILE] "
                 "[--previews FOLDER]\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    return 2;
  }
  // The write calls below ignore their results on purpose of form: Output remembers any failure,
  // the run carries on with the remaining files, and the exit code is decided at the end.
  pictures::Output out(options.res);
  const pictures::FrameList gameplay = pictures::gameplayFrames();
  const pictures::FrameList interface = pictures::interfaceFrames();
  out.sheet("images.plist", gameplay);
  out.sheet("res/pics.plist", interface);
  const pictures::Image tileset = pictures::tilesetPicture();
  out.archive("tileset/map_1_changed.pvr.ccz", tileset);
  if (!options.tilesetPng.empty()) {
    out.pngAt(options.tilesetPng, tileset);
  }

  // Collects the theme pictures for the contact sheet while they are being written, so they need
  // not be drawn again.
  pictures::FrameList decorations;
  for (int t = 1; t <= 5; ++t) {
    const std::string folder = "map_decorates/" + std::to_string(t) + "/";
    const pictures::FrameList far = {{"bg1.png", pictures::farBackground(t)}};
    const pictures::FrameList near = {{"bg2.png", pictures::nearBackground(t)}};
    const pictures::FrameList light = {{"light.png", pictures::cornerLight(t)}};
    // These sheets pass 2048 in place of the default maximum width of 1024.
    out.sheet(folder + "bg1.plist", far, 2048);
    out.sheet(folder + "bg2.plist", near, 2048);
    out.sheet(folder + "light.plist", light, 2048);
    // Inside its own sheet a frame is called just bg1.png, the same for all five themes. The
    // folder is added here so that the labels on the contact sheet tell them apart.
    decorations.push_back({folder + "bg1.png", far[0].image});
    decorations.push_back({folder + "bg2.png", near[0].image});
    decorations.push_back({folder + "light.png", light[0].image});
  }

  pictures::FrameList kitFrames;
  for (const pictures::NamedPicture& p : pictures::interfaceKit()) {
    out.png(p.file, p.image);
    kitFrames.push_back({p.file, p.image});
  }
  pictures::FrameList icons;
  for (int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
    const std::string file = "icons/quarn_" + std::to_string(size) + ".png";
    const pictures::Image icon = pictures::applicationIcon(size);
    out.png(file, icon);
    icons.push_back({file, icon});
  }

  // The preview folder is consulted only within this block, so --previews takes effect only
  // together with --contact-sheet.
  if (!options.contactSheet.empty()) {
    std::vector<pictures::ContactSection> sections;
    pictures::FrameList previews;
    for (int t = 1; t <= 5; ++t) {
      previews.push_back({std::string("theme ") + std::to_string(t) + " " + pictures::theme(t).name,
                          pictures::themePreview(t, gameplay)});
      if (!options.previewFolder.empty()) {
        out.pngAt(options.previewFolder + "/theme_" + std::to_string(t) + ".png", previews.back().image);
      }
    }
    // The section receives a copy of the list, so it has to be added after the loop has filled it.
    // The fully transparent colour selects the checkerboard.
    sections.push_back({"themes", previews, pictures::Color(0, 0, 0, 0)});
    sections.push_back({"decorations", decorations, pictures::Color(0, 0, 0, 0)});
    sections.push_back({"css_pics", kitFrames, pictures::Color(0, 0, 0, 0)});
    sections.push_back({"icons", icons, pictures::Color(0, 0, 0, 0)});
    sections.push_back({"tileset", pictures::tileFrames(), pictures::Color(0, 0, 0, 0)});
    sections.push_back({"tileset on meadow", pictures::tileFrames(), pictures::theme(1).skyBottom});
    sections.push_back({"images.plist", gameplay, pictures::Color(0, 0, 0, 0)});
    // Repeats the gameplay frames on each theme's lower sky colour, to show how well they stand
    // out there.
    for (int t = 1; t <= 5; ++t) {
      sections.push_back({std::string("images.plist on ") + pictures::theme(t).name, gameplay,
                          pictures::theme(t).skyBottom});
    }
    sections.push_back({"res/pics.plist", interface, pictures::Color(0, 0, 0, 0)});
    sections.push_back({"res/pics.plist on meadow", interface, pictures::theme(1).skyTop});
    out.pngAt(options.contactSheet, pictures::contactSheet(sections, 1600, 700));
    if (!options.previewFolder.empty()) {
      // Writes each section again as a sheet of its own, section_0 to section_13. The number is
      // the position in the list, so inserting a section above renames the files of those after
      // it.
      for (std::size_t i = 0; i < sections.size(); ++i) {
        out.pngAt(options.previewFolder + "/section_" + std::to_string(i) + ".png",
                  pictures::contactSheet({sections[i]}, 1200, 600));
      }
    }
  }
  // Exit code 1 means that at least one file could not be written; 2 is kept for bad arguments.
  return out.failed() ? 1 : 0;
}
