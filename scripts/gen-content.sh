#!/usr/bin/env bash
# Regenerates the shipped content from its sources: builds the content tools
# in build-content/ and runs each generator step in turn.
# Usage: scripts/gen-content.sh
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages "${QUARN_PACKAGES[@]}"
build="$QUARN_ROOT/build-content"
quarn_build "$build" -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCH=OFF

# Levels: every Tiled source in content/levels/ becomes res/levels/<n>.pvr.ccz.
mkdir -p "$QUARN_ROOT/res/levels"
for source in "$QUARN_ROOT"/content/levels/*.tmx; do
  name="$(basename "$source" .tmx)"
  "$build/tools/levels/quarn-level" encode "$source" "$QUARN_ROOT/res/levels/$name.pvr.ccz"
done

# Sound: every effect and music track, synthesised by quarn-gen-sound, which
# also prints each file's length, size and, for music, its loop seam.
if [ -x "$build/tools/sound/quarn-gen-sound" ]; then
  mkdir -p "$QUARN_ROOT/res/sound"
  "$build/tools/sound/quarn-gen-sound" "$QUARN_ROOT/res/sound"
fi

# Armatures: every character drawn part by part, rigged and animated by
# quarn-armatures into res/armatures/<name>.{pvr.ccz,plist,xml}.
if [ -x "$build/tools/armatures/quarn-armatures" ]; then
  mkdir -p "$QUARN_ROOT/res/armatures"
  "$build/tools/armatures/quarn-armatures" "$QUARN_ROOT/res/armatures"
fi

# Pictures: the sprite sheets "images.plist" and "res/pics.plist", the tileset
# (archive for the game, PNG for level authors in Tiled), the decoration sheets
# of the five themes, the interface pictures under css_pics/ and the
# application icons, all drawn by quarn-gen-pictures. The contact sheet (every
# frame, tile and picture with its name) stays in the build folder.
if [ -x "$build/tools/content/pictures/quarn-gen-pictures" ]; then
  "$build/tools/content/pictures/quarn-gen-pictures" --res "$QUARN_ROOT/res" \
    --tileset-png "$QUARN_ROOT/content/tileset/map_1.png" \
    --contact-sheet "$build/contact_sheet.png"
fi

# Layouts: the UI layouts res/node/*.csb and the few pictures they need beyond
# the css_pics kit (res/css_pics/lay_*.png), written by quarn-layouts.
if [ -x "$build/tools/layouts/quarn-layouts" ]; then
  mkdir -p "$QUARN_ROOT/res/node" "$QUARN_ROOT/res/css_pics"
  "$build/tools/layouts/quarn-layouts" "$QUARN_ROOT/res"
fi

# Font: the game asks for res/fonts/Walibi0615.ttf (under the resource root
# res/); it is Comfortaa Bold from Debian's fonts-comfortaa (SIL OFL 1.1),
# copied unmodified under that name with its licence beside it.
quarn_install_packages fonts-comfortaa
font_dir="$QUARN_ROOT/res/res/fonts"
mkdir -p "$font_dir"
cp /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf "$font_dir/Walibi0615.ttf"
