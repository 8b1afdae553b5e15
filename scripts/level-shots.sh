#!/usr/bin/env bash
# In-game screenshots of a level, played headless by its recorded route
# (tests/routes/levels/<n>.txt) and taken at the given frames (by default at
# a third and two thirds of the route).
# Usage: scripts/level-shots.sh [--out DIR] N [FRAME ...]   (pictures go to build-levels/shots)
source "$(dirname "$0")/lib/common.sh"
out="$QUARN_ROOT/build-levels/shots"
if [ "${1:-}" = "--out" ]; then
  out="$2"
  shift 2
fi
[ "$#" -ge 1 ] || { echo "usage: scripts/level-shots.sh [--out DIR] N [FRAME ...]" >&2; exit 2; }
level="$1"
shift
route="$QUARN_ROOT/tests/routes/levels/$level.txt"
[ -f "$route" ] || { echo "error: $route does not exist" >&2; exit 1; }
if [ "$#" -eq 0 ]; then
  frames="$(sed -n 's/^# result frames=\([0-9]*\).*/\1/p' "$route")"
  [ -n "$frames" ] || { echo "error: $route has no result line" >&2; exit 1; }
  set -- $((frames / 3)) $((frames * 2 / 3))
fi
build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build}"
quarn_install_packages "${QUARN_PACKAGES[@]}"
quarn_configure "$build" >&2
cmake --build "$build" --parallel "$(quarn_jobs)" --target quarn >&2
mkdir -p "$out"
for frame in "$@"; do
  picture="$out/$level-$frame.png"
  "$build/src/quarn" --headless --mute --data "$QUARN_ROOT/res" --level "$level" --input "$route" \
    --frames "$((frame + 1))" --screenshot "$picture" --at-frame "$frame"
  echo "$picture"
done
