#!/usr/bin/env bash
# Redrafts the levels that are kept as drafts, drawn whole or made of library
# pieces: each tools/levels/drafts/<n>.txt becomes content/levels/<n>.tmx, then
# res/levels/<n>.pvr.ccz. Drop a level's draft once its map is edited in Tiled
# and the map is the source.
# Usage: scripts/draft-levels.sh [N ...]   (every drafted level by default)
source "$(dirname "$0")/lib/common.sh"
build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build-content}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$QUARN_ROOT" -B "$build" -G Ninja -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCH=OFF >&2
fi
cmake --build "$build" --parallel "$(quarn_jobs)" --target quarn-level quarn-level-draft >&2
tools="$build/tools/levels"
drafts="$QUARN_ROOT/tools/levels/drafts"
libraries=()
for pieces in "$QUARN_ROOT"/tools/levels/pieces/*.txt; do libraries+=(--library "$pieces"); done
if [ "$#" -eq 0 ]; then
  set -- $(ls "$drafts" | sed -n 's/^\([0-9]*\)\.txt$/\1/p' | sort -n)
fi
for n in "$@"; do
  "$tools/quarn-level-draft" "${libraries[@]}" "$drafts/$n.txt" "$QUARN_ROOT/content/levels/$n.tmx"
  "$tools/quarn-level" encode "$QUARN_ROOT/content/levels/$n.tmx" "$QUARN_ROOT/res/levels/$n.pvr.ccz"
done
