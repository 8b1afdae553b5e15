#!/usr/bin/env bash
# Builds the Debian package of this build folder into a temporary folder and
# checks it.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
tmp="$(mktemp -d /tmp/quarn-cpack-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; exit 1; }
deb="$(ls "$tmp"/quarn_*.deb)"
bash "$source_dir/tests/dist/check_package.sh" "$deb" "$source_dir"
