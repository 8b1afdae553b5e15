#!/usr/bin/env bash
# Long-run checks under AddressSanitizer and UndefinedBehaviorSanitizer:
#  - quarn-soak: every level played headless with random input (seeded),
#    deaths, revives and retries included, checking live engine objects and
#    heap use after every attempt and every level;
#  - quarn-settings-kill: the settings store killed mid-write again and again.
# Usage: scripts/soak.sh [--short]
#   default: levels 1-70, 36000 frames (10 minutes of play) each, 5000 kills
#   --short: levels 1-6, 10000 frames each, 200 kills (what CI runs)
# QUARN_SOAK_SEED picks the input (default 1); QUARN_SOAK_BUILD_DIR a build
# folder configured with -DQUARN_SANITIZE=ON (default build-soak).
source "$(dirname "$0")/lib/common.sh"
levels=1-70 frames=36000 kills=5000
if [ "${1:-}" = "--short" ]; then
  levels=1-6 frames=10000 kills=200
elif [ $# -ne 0 ]; then
  echo "usage: scripts/soak.sh [--short]" >&2
  exit 2
fi
quarn_install_packages "${QUARN_PACKAGES[@]}"

build="${QUARN_SOAK_BUILD_DIR:-$QUARN_ROOT/build-soak}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$QUARN_ROOT" -B "$build" -G Ninja -DQUARN_SANITIZE=ON -DQUARN_BUILD_BENCH=OFF
fi
cmake --build "$build" --target quarn-soak quarn-settings-kill --parallel "$(quarn_jobs)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/tools/soak/quarn-soak" --levels "$levels" --frames "$frames" --seed "${QUARN_SOAK_SEED:-1}"
"$build/tools/soak/quarn-settings-kill" --kills "$kills" --seed "${QUARN_SOAK_SEED:-1}"
