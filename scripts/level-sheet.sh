#!/usr/bin/env bash
# A contact sheet of whole levels: renders each level source with Tiled's
# tmxrasterizer, cuts it into strips of 100 columns stacked top to bottom,
# and lays the levels out one under the other with their numbers.
# Usage: scripts/level-sheet.sh [--out FILE] [N ...]   (every level by default;
# the sheet goes to build-levels/sheet.png)
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages tiled imagemagick fonts-dejavu-core
out="$QUARN_ROOT/build-levels/sheet.png"
if [ "${1:-}" = "--out" ]; then
  out="$2"
  shift 2
fi
[ "$#" -eq 0 ] && set -- $(seq 1 70)
scale=0.25
strip=$((100 * 52 / 4))  # 100 columns at the scale above, in pixels
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work}"
pictures=()
for n in "$@"; do
  source="$QUARN_ROOT/content/levels/$n.tmx"
  [ -f "$source" ] || { echo "error: $source does not exist" >&2; exit 1; }
  tmxrasterizer --scale "$scale" "$source" "$work/$n.png" >/dev/null 2>&1
  convert "$work/$n.png" -crop "${strip}x0" +repage -background '#202020' -gravity west -extent "${strip}x" \
    -splice 0x3 -append "$work/strips-$n.png"
  pictures+=(-label "level $n" "$work/strips-$n.png")
done
mkdir -p "$(dirname "$out")"
montage "${pictures[@]}" -tile 1x -geometry +0+6 -background white -font DejaVu-Sans -pointsize 14 "$out"
echo "Contact sheet of levels $*: $out"
