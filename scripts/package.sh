#!/usr/bin/env bash
# Builds the Debian package of Quarn: a Release build of the game alone, then
# cpack -G DEB, then a check of the package's files, its dependencies and the
# unpacked game running headless, and lintian. Installs what packaging needs
# on a fresh Debian 12.
# Usage: scripts/package.sh [cmake options]
#   QUARN_BUILD_DIR  build folder (default build-package/)
#   QUARN_OUT_DIR    where the .deb goes (default out/)
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages "${QUARN_PACKAGING_PACKAGES[@]}"
build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build-package}"
out="${QUARN_OUT_DIR:-$QUARN_ROOT/out}"
quarn_build "$build" -DCMAKE_BUILD_TYPE=Release -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCH=OFF \
  -DQUARN_SANITIZE=OFF -DQUARN_INSTALL_BINDIR=games "$@" >&2
mkdir -p "$out"
log="$(mktemp)"
trap 'rm -f "$log"; rm -rf "$out/_CPack_Packages"' EXIT
(cd "$build" && cpack -G DEB -B "$out") >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
deb="$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$log")"
[ -f "$deb" ] || { cat "$log" >&2; echo "error: cpack made no .deb" >&2; exit 1; }
bash "$QUARN_ROOT/tests/dist/check_package.sh" "$deb" "$QUARN_ROOT"
# Errors fail the package; warnings and notes are shown.
lintian --fail-on error "$deb" >&2
echo "$deb"
