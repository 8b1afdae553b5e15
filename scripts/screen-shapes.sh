#!/usr/bin/env bash
# A contact sheet of the screens at six screen shapes (4:3, 3:2, 16:10, 16:9,
# 19.5:9, 20:9): the title, the level select, a level, the pause overlay, the
# revive offer and the result panel, each taken headless with scripted input.
# Usage: scripts/screen-shapes.sh [--out FILE]   (default build/screen-shapes/sheet.png;
# the single pictures go next to it)
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages "${QUARN_PACKAGES[@]}" imagemagick fonts-dejavu-core
out="$QUARN_ROOT/build/screen-shapes/sheet.png"
if [ "${1:-}" = "--out" ]; then
  out="$2"
  shift 2
fi
build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build}"
quarn_configure "$build" >&2
cmake --build "$build" --parallel "$(quarn_jobs)" --target quarn >&2
shots="$(dirname "$out")"
mkdir -p "$shots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

level=2
route="$QUARN_ROOT/tests/routes/levels/$level.txt"
shapes=("4:3 1024x768" "3:2 1080x720" "16:10 1152x720" "16:9 1280x720" "19.5:9 1560x720" "20:9 1600x720")

# The visible area in design points for a window, by the game's rule (1136
# points wide, taller below 3:2, cropped equally): prints "x y w h".
visible_area() {
  awk -v w="$1" -v h="$2" 'BEGIN {
    dh = 640; if (h * 960 > w * 640) dh = 640 + int(h * 960 / w - 640);
    s = w / 1136; if (h / dh > s) s = h / dh;
    vw = w / s; vh = h / s;
    printf "%.1f %.1f %.1f %.1f\n", (1136 - vw) / 2, (dh - vh) / 2, vw, vh }'
}

# shot NAME SIZE FRAME ADS-PROFILE [quarn options...]
shot() {
  local name="$1" size="$2" frame="$3" profile="$4"
  shift 4
  rm -rf "$work/save"
  QUARN_ADS_PROFILE="$profile" "$build/src/quarn" --headless --mute --data "$QUARN_ROOT/res" \
    --save-dir "$work/save" --window "$size" --frames "$((frame + 1))" \
    --screenshot "$shots/$name.png" --at-frame "$frame" "$@" >/dev/null 2>&1
}

rows=()
for entry in "${shapes[@]}"; do
  ratio="${entry%% *}"
  size="${entry##* }"
  tag="${ratio//:/-}"
  read -r vx vy vw vh < <(visible_area "${size%x*}" "${size#*x}")
  # The start button stands 70 points below the middle; the pause button 46
  # points in from the top-left corner.
  start_x=568
  start_y=$(awk -v y="$vy" -v h="$vh" 'BEGIN { printf "%.0f", y + h / 2 - 70 }')
  pause_x=$(awk -v x="$vx" 'BEGIN { printf "%.0f", x + 46 }')
  pause_y=$(awk -v y="$vy" -v h="$vh" 'BEGIN { printf "%.0f", y + h - 46 }')
  printf '30 touch down 0 %s %s\n31 touch up 0 %s %s\n' "$start_x" "$start_y" "$start_x" "$start_y" >"$work/start.txt"
  printf '400 touch down 0 %s %s\n401 touch up 0 %s %s\n' "$pause_x" "$pause_y" "$pause_x" "$pause_y" >"$work/pause.txt"
  grep -v '^#' "$route" | awk '$1 < 400' >"$work/walk.txt"
  cat "$work/walk.txt" "$work/pause.txt" >"$work/walk-pause.txt"

  shot "$tag-title" "$size" 60 no-fill
  shot "$tag-levels" "$size" 160 no-fill --input "$work/start.txt"
  shot "$tag-level" "$size" 399 no-fill --level "$level" --input "$work/walk.txt"
  shot "$tag-pause" "$size" 460 no-fill --level "$level" --input "$work/walk-pause.txt"
  # The clock runs out after the 3 s of the pre-level screen and its fade and
  # the level's 170 s; the offer follows half a second later.
  shot "$tag-revive" "$size" 10560 watches-to-end --level "$level"
  shot "$tag-result" "$size" 4400 no-fill --level "$level" --input "$route"
  row=()
  for screen in title levels level pause revive result; do
    row+=(-label "$ratio $screen" "$shots/$tag-$screen.png")
  done
  rows+=("${row[@]}")
done
montage "${rows[@]}" -tile 6x -geometry 320x180+4+4 -background '#202020' -fill white \
  -font DejaVu-Sans -pointsize 13 "$out"
echo "Screens at six shapes: $out"
