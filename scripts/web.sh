#!/usr/bin/env bash
# Builds the browser version into build-web/site: the page, its script, the
# .wasm and the content as one preloaded data file. The libraries it links
# are built once from Debian's source packages into build-web/deps/.
#
# Usage: scripts/web.sh                       build
#        scripts/web.sh --serve [PORT] [--public]
#                                             build, then serve on 127.0.0.1:PORT
#                                             (default 8136); --public serves on
#                                             every address of the machine
#        scripts/web.sh --test                build, then run the browser test
#
# QUARN_WEB_DEPS_CACHE: a folder outside the build where finished library
# builds are kept by the versions of their sources and the compiler (default
# ~/.cache/quarn/web-deps; empty: always build them).
source "$(dirname "$0")/lib/common.sh"
source "$QUARN_ROOT/scripts/lib/web_deps.sh"

QUARN_WEB_PORT_DEFAULT=8136

mode=build
port=$QUARN_WEB_PORT_DEFAULT
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) mode=serve
             if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi ;;
    --public) host=0.0.0.0 ;;
    --test) mode=test ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "scripts/web.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

quarn_install_packages cmake ninja-build pkg-config dpkg-dev emscripten chromium
# Node may come from elsewhere than Debian's package (it then brings its own
# npm, which Debian's npm package would conflict with).
command -v node >/dev/null || quarn_install_packages nodejs
command -v npm >/dev/null || quarn_install_packages npm
# Emscripten's JavaScript tools use Debian's node modules (node-acorn), which
# a Node from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

export QUARN_WEB_DEPS_CACHE="${QUARN_WEB_DEPS_CACHE-${XDG_CACHE_HOME:-$HOME/.cache}/quarn/web-deps}"
web_build="$QUARN_ROOT/build-web"
deps="$web_build/deps"
mkdir -p "$deps"
quarn_web_deps "$deps"

prefix="$deps/prefix"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
if [ ! -f "$web_build/build.ninja" ]; then
  EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" \
    emcmake cmake -S "$QUARN_ROOT" -B "$web_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DQUARN_WERROR=$werror >/dev/null
else
  cmake "$web_build" -DQUARN_WERROR=$werror >/dev/null
fi
cmake --build "$web_build" --parallel "$QUARN_WEB_JOBS"
echo "The page is in $web_build/site" >&2

case "$mode" in
  serve) exec node "$QUARN_ROOT/web/serve.mjs" "$web_build/site" "$host" "$port" ;;
  test) exec bash "$QUARN_ROOT/tests/web/run.sh" "$web_build/site" ;;
esac
