#!/usr/bin/env bash
# Builds Quarn and runs every test. Installs what a fresh Debian 12 lacks.
# Usage: scripts/test.sh [ctest options]
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages "${QUARN_PACKAGES[@]}"
build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
quarn_build "$build" -DQUARN_WERROR=$werror
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
