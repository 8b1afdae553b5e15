#!/usr/bin/env bash
# The browser frame-rate benchmark (a benchmark, not a test: the figures
# depend on the machine and its load). Builds the page (scripts/web.sh) unless
# told not to, then plays a level in headless Chromium, with the browser
# test's flags and phone-sized touch screen, its input scripted through the
# page (right held, jump now and then), and counts animation frames and game
# steps over a window in which nothing else talks to the page.
#
# Per run: frames/s, steps/s, the frame interval's median, 95th percentile and
# longest, frames longer than 20 ms, the game's own work per frame, the
# processor time per frame of Chromium's GPU process (where software WebGL
# draws), of the page's process and of the rest, the screens of blended
# pixels, draw calls and screens of hidden rows left out per frame, and the
# machine's load (1-minute average); then the medians over the runs. The
# processor times still tell changes apart when the frame rate is at 60.
#
# Usage: scripts/bench-web.sh [--runs N] [--level N] [--seconds S] [--cpus LIST] [--no-build]
#                              [--json FILE] [--shots DIR [--compare DIR]]
#   --cpus LIST   Chromium (and the page's server) on these processors only
#                 (taskset), e.g. 0,1,2,3: a busy machine
#   --no-build    measure build-web/site as it is
#   --site DIR    measure the page in DIR instead (an older build, say; implies --no-build)
#   --shots DIR   first save the level's picture at a few steps of the input
#   --compare DIR and count the pixels that differ from the shots in DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

usage() { sed -n '17,24p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
cpus=""
build=1
site="$QUARN_ROOT/build-web/site"
bench_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs|--level|--seconds|--json|--shots|--compare) [ $# -gt 1 ] || usage; bench_args+=("$1" "$2"); shift 2 ;;
    --cpus) [ $# -gt 1 ] || usage; cpus="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    --site) [ $# -gt 1 ] || usage; site="$(realpath "$2")"; build=0; shift 2 ;;
    *) usage ;;
  esac
done

if [ "$build" = 1 ]; then
  bash "$QUARN_ROOT/scripts/web.sh" >/dev/null
fi
[ -f "$site/quarn.wasm" ] || { echo "error: no page in $site (scripts/web.sh builds it)" >&2; exit 1; }

source "$QUARN_ROOT/tests/web/node_packages.sh"
quarn_web_node_packages
cd "$QUARN_ROOT/tests/web"
launcher=()
if [ -n "$cpus" ]; then
  launcher=(taskset -c "$cpus")
  echo "on processors $cpus"
fi
exec "${launcher[@]}" node bench.mjs "$site" "${bench_args[@]}"
