#!/usr/bin/env bash
# Renders every level source with Tiled's tmxrasterizer and fails when one
# does not load. Tiled is too heavy for the test suite, so it runs here.
# Usage: scripts/check-levels.sh [OUTPUT_DIR]   (pictures go to build-levels/render by default)
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages tiled
out="${1:-$QUARN_ROOT/build-levels/render}"
mkdir -p "$out"
picture="$QUARN_ROOT/content/tileset/map_1.png"
if [ ! -f "$picture" ]; then
  echo "error: $picture is missing: the levels would render without tiles (generate the tileset first)" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
failed=0
for source in "$QUARN_ROOT"/content/levels/*.tmx; do
  name="$(basename "$source" .tmx)"
  log="$out/$name.log"
  if ! tmxrasterizer --scale 0.25 "$source" "$out/$name.png" >"$log" 2>&1 || grep -qi "error\|could not\|failed" "$log"; then
    echo "error: $source does not render:" >&2
    cat "$log" >&2
    failed=1
  elif [ ! -s "$out/$name.png" ]; then
    echo "error: $source rendered no picture" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "All level sources render; pictures in $out"
exit "$failed"
