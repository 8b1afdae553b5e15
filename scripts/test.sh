#!/usr/bin/env bash
# Builds Quarn and runs every test. Installs what a fresh Debian 12 lacks.
# Usage: scripts/test.sh [ctest options]
source "$(dirname "$0")/lib/common.sh"
quarn_install_packages "${QUARN_PACKAGES[@]}"
# CI treats warnings as errors in a build folder of its own, so that switching
# between this command and .ci/run does not rebuild the whole tree.
if [ "${CI:-}" = "true" ]; then
  build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build-ci}"
  werror=ON
else
  build="${QUARN_BUILD_DIR:-$QUARN_ROOT/build}"
  werror=OFF
fi
quarn_build "$build" -DQUARN_WERROR=$werror
cd "$build"
ctest --output-on-failure --parallel "$(quarn_jobs)" "$@"
