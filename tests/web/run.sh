#!/usr/bin/env bash
# Runs the browser test (browser_test.mjs) on a built page, after installing
# its pinned node packages when the lockfile changed.
# Usage: tests/web/run.sh [SITE_FOLDER [OUTPUT_FOLDER [case...]]]
# Exits 77 (CTest: skipped) when there is no web build (scripts/web.sh makes it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="$(realpath -m "${1:-$root/build-web/site}")"
out="$(realpath -m "${2:-$root/build-web/test-output}")"
shift $(( $# < 2 ? $# : 2 ))
if [ ! -f "$site/quarn.wasm" ]; then
  echo "no web build in $site (scripts/web.sh makes one): skipped"
  exit 77
fi
source "$here/node_packages.sh"
quarn_web_node_packages
cd "$here"
exec node browser_test.mjs "$site" "$out" "$@"
