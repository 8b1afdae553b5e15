#!/usr/bin/env bash
# Builds Quarn (incrementally) and plays it. Game options pass through,
# for example: scripts/play.sh --level 3 --window 1280x720
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages "${QUARN_PACKAGES[@]}"
build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build}"
quarn_build "$build" >&2
exec "$build/src/quarn" --data "$QUARN_ROOT/res" "$@"
