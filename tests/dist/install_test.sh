#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game
# headless: the layout, the desktop files, the man page against --help, the
# content found without options and through --data, and saved progress of an
# earlier version coming through.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
source "$source_dir/tests/dist/dist_checks.sh"

tmp="$(mktemp -d /tmp/quarn-install-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; dist_fail "cmake --install failed"; }

check_layout "$prefix" "$source_dir"
check_man_page_options "$prefix"
check_versions "$prefix"
check_metadata "$prefix"
check_installed_game_runs "$prefix" "$source_dir" "$tmp/runs"

# Without its installed content the game finds nothing and says so: it was
# the installed folder that the first runs used. --data points it at the
# content moved away.
mv "$prefix/share/quarn" "$tmp/moved"
code=0
run_headless "$prefix" "$tmp/runs/bare" --frames 10 --summary || code=$?
grep -q "no game content in" "$tmp/runs/bare/stderr" || dist_fail "the game found content with share/quarn removed"
[ "$code" -eq 1 ] || dist_fail "without content the game exited with $code, not 1 (cannot start)"
code=0
run_headless "$prefix" "$tmp/runs/data" --frames 300 --summary --data "$tmp/moved" || code=$?
check_clean_run "$tmp/runs/data" "$code" 300
echo "installed game: layout, metadata and runs are fine"
