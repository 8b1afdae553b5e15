#!/usr/bin/env bash
# Builds the game alone (incrementally; the content in res/ is shipped ready)
# and plays it. Game options pass through, for example:
#   scripts/play.sh --level 3 --window 1280x720
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages "${QUARN_PACKAGES[@]}"
build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build}"
quarn_configure "$build" >&2
cmake --build "$build" --parallel "$(quarn_jobs)" --target quarn >&2
exec "$build/src/quarn" --data "$QUARN_ROOT/res" "$@"
