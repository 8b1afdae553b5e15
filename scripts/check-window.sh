#!/usr/bin/env bash
# Opens the backend's visual check scene in a window on a virtual X server
# (Xvfb) and drives it with xdotool: keys, clicks, a focus round trip, F12,
# a resize and F11 (tests/backend/window_check_test.cpp checks what arrived).
# Usage: scripts/check-window.sh [SHOT.png]: the scene after the input is
# saved there, the window's frame 30 next to it (SHOT.png.frame30.png).
# QUARN_BUILD_DIR picks the build folder (default: build).
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

quarn_install_packages "${QUARN_PACKAGES[@]}"
build_dir="${QUARN_BUILD_DIR:-$QUARN_ROOT/build}"
quarn_build "$build_dir"
tests="$build_dir/tests/backend_tests"
[ -x "$tests" ] || { echo "error: $tests was not built" >&2; exit 1; }
shot="${1:-$build_dir/window-check.png}"

# F12 saves into the user's data folder: a fresh one, to find the picture.
data_home="$(mktemp -d)"
trap 'rm -rf "$data_home"' EXIT
export XDG_DATA_HOME="$data_home"
export QUARN_WINDOW_CHECK=1 QUARN_WINDOW_SHOT="$shot" TESTS="$tests" SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  "$TESTS" --gtest_filter=WindowCheck.* &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name "^Quarn$" | head -n 1)
  echo "window $window: \"$(xdotool getwindowname "$window")\", $(xdotool getwindowgeometry "$window" | tail -n 1 | sed "s/^ *//")"
  sleep 1
  xdotool windowfocus --sync "$window" || true
  for key in a A Left space; do xdotool key --window "$window" "$key"; sleep 0.2; done
  xdotool mousemove --window "$window" 100 80 click 1
  # The focus leaves for the root window and comes back.
  sleep 0.5
  root=$(xdotool search --maxdepth 0 --name "" | head -n 1)
  xdotool windowfocus "$root" || true
  sleep 0.5
  xdotool windowfocus "$window" || true
  sleep 0.5
  xdotool key --window "$window" F12
  sleep 0.5
  xdotool windowsize "$window" 960 640
  sleep 1
  xdotool mousemove --window "$window" 480 320 click 1
  sleep 0.3
  xdotool key --window "$window" F11
  wait "$pid"
'
echo "scene after the input: $shot"
f12=$(ls "$data_home"/quarn/quarn-*.png 2>/dev/null | head -n 1 || true)
if [ -n "$f12" ]; then
  echo "F12 saved $(basename "$f12") ($(stat -c %s "$f12") bytes) in the user's data folder"
else
  echo "error: F12 saved no screenshot in $data_home/quarn" >&2
  exit 1
fi
