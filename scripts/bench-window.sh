#!/usr/bin/env bash
# What the game costs in a window, side by side with SuperTux's cheapest setup
# (its SDL renderer on SDL's software renderer) when SuperTux is installed
# (`apt-get install supertux`; it is only run to be measured). A benchmark, not
# a test: the figures depend on the machine and nothing here passes or fails.
#
# On one virtual X server (Xvfb, 1280x720), both windows 1136x640, runs
# interleaved, it measures:
#   - the first visible frame: from exec until the window shows a picture
#     (bench/window/first_frame_probe.c polls the X server), title start;
#   - CPU (% of one core), RSS and threads in a level, standing and walking;
#   - for Quarn, presents and steps per second and the draw statistics, from
#     its --verbose report.
# Medians over the runs, then the ratios Quarn / SuperTux.
#
# Usage: scripts/bench-window.sh [--runs N] [--seconds S] [--baseline BINARY] [--cpus LIST] [--no-supertux]
#   --baseline BINARY  also measure another build of the game (e.g. an older one)
#   --cpus LIST        run the games on these processors only (taskset), e.g. 0,1 for two cores
# QUARN_BUILD_DIR picks the build folder (default: build).
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

runs=3
seconds=10
baseline=""
cpus=""
supertux=/usr/games/supertux2
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --baseline) baseline="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --no-supertux) supertux=""; shift ;;
    *) echo "usage: $0 [--runs N] [--seconds S] [--baseline BINARY] [--cpus LIST] [--no-supertux]" >&2; exit 2 ;;
  esac
done
[ -n "$supertux" ] && [ ! -x "$supertux" ] && supertux=""

quarn_install_packages "${QUARN_PACKAGES[@]}" gcc libx11-dev
build_dir="${QUARN_BUILD_DIR:-$QUARN_ROOT/build}"
quarn_build "$build_dir" >/dev/null
game="$build_dir/src/quarn"
[ -x "$game" ] || { echo "error: $game was not built" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/probe" "$QUARN_ROOT/bench/window/first_frame_probe.c" -lX11

# A display of our own: Xvfb picks a free number and writes it to fd 3.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

level=2                   # a level without the tutorial's overlay
warmup=5                  # seconds: pre-level screen, fade, the level running
window=1136x640
supertux_level=/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl
ticks_per_second=$(getconf CLK_TCK)

# Walking right, jumping now and then to get over walls.
walk_script="$work/walk.txt"
{
  echo "1 press right"
  for f in $(seq 60 90 3600); do echo "$f press jump"; echo "$((f + 20)) release jump"; done
} > "$walk_script"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
threads() { ls "/proc/$1/task" | wc -l; }

# subject_command NAME MODE: the command line of one subject (MODE: title,
# standing or walking).
subject_command() {
  local name="$1" mode="$2" save="$work/save-$1"
  [ -n "$cpus" ] && echo -n "taskset -c $cpus "
  case "$name" in
    quarn|baseline)
      local binary="$game"
      [ "$name" = baseline ] && binary="$baseline"
      local args=("$binary" --data "$QUARN_ROOT/res" --save-dir "$save" --window "$window")
      [ "$mode" != title ] && args+=(--level "$level")
      # An older build may not know --verbose.
      [ "$mode" != title ] && "$binary" --help 2>/dev/null | grep -q -- --verbose && args+=(--verbose)
      [ "$mode" = walking ] && args+=(--input "$walk_script")
      echo "${args[@]}"
      ;;
    supertux)
      # Without SDL_FRAMEBUFFER_ACCELERATION=0, SDL shows the software
      # renderer's picture through an OpenGL texture (llvmpipe here).
      local args=(env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$supertux" --renderer sdl -w -g "$window" --userdir "$work/st-user")
      [ "$mode" != title ] && args+=("$supertux_level")
      echo "${args[@]}"
      ;;
  esac
}

window_name() { [ "$1" = supertux ] && echo SuperTux || echo Quarn; }

# first_frame NAME: milliseconds from exec to the first picture, or "-".
first_frame() {
  local ms
  # shellcheck disable=SC2046
  ms=$("$work/probe" "$(window_name "$1")" 30 -- $(subject_command "$1" title) 2>/dev/null) || ms="-"
  echo "$ms"
}

# in_level NAME MODE: "cpu rss threads presents-range" over $seconds.
in_level() {
  local name="$1" mode="$2" log="$work/$1-$2.log"
  # shellcheck disable=SC2046
  $(subject_command "$name" "$mode") >"$log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  if [ "$name" = supertux ] && [ "$mode" = walking ]; then
    local w
    w=$(xdotool search --name '^SuperTux' 2>/dev/null | head -n 1 || true)
    if [ -n "$w" ]; then
      xdotool windowfocus "$w" 2>/dev/null || true
      xdotool keydown --window "$w" Right 2>/dev/null || true
    fi
  fi
  local before after lines_before
  before=$(cpu_ticks "$pid")
  lines_before=$(wc -l < "$log")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  local cpu rss n presents
  cpu=$(awk -v a="$before" -v b="$after" -v t="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "%.0f", (b - a) / t / s * 100 }')
  rss=$(rss_mb "$pid")
  n=$(threads "$pid")
  presents=$(tail -n +"$((lines_before + 1))" "$log" | awk '/presents\/s/ {
      v = $3 + 0; if (min == "" || v < min) min = v; if (v > max) max = v; last = $0 }
    END { if (min == "") print "-"; else printf "%.1f-%.1f|%s\n", min, max, last }')
  [ "$name" = supertux ] && xdotool keyup Right 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$cpu $rss $n $presents"
}

subjects=(quarn)
[ -n "$baseline" ] && subjects+=(baseline)
[ -n "$supertux" ] && subjects+=(supertux)

results="$work/results"
: > "$results"
for run in $(seq "$runs"); do
  for s in "${subjects[@]}"; do
    echo "run $run/$runs: $s" >&2
    echo "$s first $(first_frame "$s")" >> "$results"
    for mode in standing walking; do
      read -r cpu rss n presents <<< "$(in_level "$s" "$mode")"
      echo "$s cpu-$mode $cpu" >> "$results"
      echo "$s rss-$mode $rss" >> "$results"
      echo "$s threads-$mode $n" >> "$results"
      echo "$s presents-$mode ${presents%%|*}" >> "$results"
      [ "$presents" != "-" ] && echo "$s draw-$mode ${presents#*|}" >> "$results"
    done
  done
done

# median NAME MEASURE
median() {
  awk -v s="$1" -v m="$2" '$1 == s && $2 == m && $3 != "-" { print $3 }' "$results" | sort -n |
    awk '{ v[n++] = $1 } END { if (n == 0) print "-"; else print (n % 2) ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2 }'
}
range() {
  awk -v s="$1" -v m="$2" '$1 == s && $2 == m && $3 != "-" { split($3, r, "-"); if (lo == "" || r[1] < lo) lo = r[1]; if (r[2] > hi) hi = r[2] }
    END { if (lo == "") print "-"; else print lo " to " hi }' "$results"
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'
}

header="| in a level, standing or walking | Quarn"
[ -n "$baseline" ] && header+=" | baseline ($baseline)"
[ -n "$supertux" ] && header+=" | SuperTux, SDL software renderer | Quarn / SuperTux"
echo
echo "$header |"
echo "$header |" | sed 's/[^|]*/---/g; s/^---//; s/---$//'
row() {
  local label="$1" measure="$2" unit="$3" line
  line="| $label | $(median quarn "$measure")$unit"
  [ -n "$baseline" ] && line+=" | $(median baseline "$measure")$unit"
  [ -n "$supertux" ] && line+=" | $(median supertux "$measure")$unit | $(ratio "$(median quarn "$measure")" "$(median supertux "$measure")")"
  echo "$line |"
}
row "first visible frame after exec (title)" first " ms"
for mode in standing walking; do
  row "CPU, % of one core, $mode" "cpu-$mode" " %"
  row "RSS, $mode" "rss-$mode" " MB"
  row "threads, $mode" "threads-$mode" ""
  line="| presents per second, $mode (lowest to highest 1 s) | $(range quarn "presents-$mode")"
  [ -n "$baseline" ] && line+=" | $(range baseline "presents-$mode")"
  [ -n "$supertux" ] && line+=" | - | -"
  echo "$line |"
done
echo
echo "Quarn's last draw report in a level (walking):"
grep '^quarn draw-walking' "$results" | tail -n 1 | cut -d' ' -f3- | sed 's/^quarn: /  /'
echo "Runs: $runs, $seconds s each after $warmup s; level $level; display $DISPLAY (Xvfb 1280x720)${cpus:+; processors $cpus}."
