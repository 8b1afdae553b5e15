# Sourced by scripts/web.sh: fetches the Debian source packages of the
# libraries the game links and builds them for the browser with emcmake.
# Nothing is changed on the system: apt reads a private configuration that
# adds deb-src lines for the machine's own Debian archives.

# Source package, then the CMake options of its browser build.
QUARN_WEB_LIBS=(zlib libpng1.6 freetype pugixml libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)

quarn_web_lib_options() {
  case "$1" in
    libpng1.6) echo "-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF" ;;
    # zlib: ours, or freetype brings a copy of its own that clashes with it.
    freetype) echo "-DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON" ;;
    pugixml) echo "-DPUGIXML_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=OFF" ;;
    libsdl2) echo "-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF" ;;
    libsdl2-image) echo "-DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF" ;;
    libsdl2-ttf) echo "-DBUILD_SHARED_LIBS=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF" ;;
    libsdl2-mixer) echo "-DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF" ;;
  esac
}

# At most this many compile jobs: the machines that build this are shared.
QUARN_WEB_JOBS="${QUARN_WEB_JOBS:-4}"

# Writes deb-src lines for every enabled Debian archive the machine uses, from
# both the one-line and the deb822 source formats.
quarn_web_deb_src_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*debian.*\)$/deb-src \1/p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris ~ /debian/)
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n%s\n", uris, suites, comps, signed
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      /^Enabled:/ { sub(/^Enabled:[[:space:]]*/, ""); enabled = $0 }
      /^Signed-By:/ { signed = $0 "\n" }
      END { flush() }' "$f"
  done
}

# quarn_web_apt DIR apt-get|apt-cache ARGS: apt with the private configuration under DIR.
quarn_web_apt() {
  local dir="$1" tool="$2"; shift 2
  local opts=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/sources.list.d"
              -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "Debug::NoLocking=1"
              -o "APT::Sandbox::User=$(id -un)")
  "$tool" -qq "${opts[@]}" "$@"
}

quarn_web_prepare_apt() {
  local dir="$1"
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
  quarn_web_deb_src_lines > "$dir/sources.list.d/debian-src.sources"
  : > "$dir/sources.list"
  if [ ! -s "$dir/sources.list.d/debian-src.sources" ]; then
    echo "error: no Debian archive found in /etc/apt to fetch source packages from" >&2
    exit 1
  fi
  quarn_web_apt "$dir" apt-get update
}

# The versions of a source package the archives offer, newest first.
quarn_web_source_versions() {
  quarn_web_apt "$1" apt-cache showsrc --only-source "$2" 2>/dev/null | sed -n 's/^Version: //p' |
    sort -u | sort -r -V
}

# Fetches and unpacks the newest version of a source package that the
# archive can deliver (a mirror may list a security update it does not hold).
quarn_web_fetch_source() {
  local apt_dir="$1" lib="$2" version
  for version in $(quarn_web_source_versions "$apt_dir" "$lib"); do
    if quarn_web_apt "$apt_dir" apt-get source "$lib=$version" >/dev/null 2>&1; then
      echo "$version"
      return 0
    fi
    rm -rf ./*
  done
  echo "error: apt-get source $lib: no version could be fetched" >&2
  exit 1
}

# quarn_web_lib_keys APT_DIR: one line "LIB KEY" per library. A key names
# the compiler, the source versions of the library and of those built before
# it (their headers went into it), its options and the build recipe, so a
# library is rebuilt only when one of them changed.
quarn_web_lib_keys() {
  local apt_dir="$1" lib versions="" compiler recipe
  compiler="$(emcc --version | head -1)"
  recipe="$(declare -f quarn_web_build_lib quarn_web_build_zlib quarn_web_fetch_source)"
  for lib in "${QUARN_WEB_LIBS[@]}"; do
    versions+="$lib $(quarn_web_source_versions "$apt_dir" "$lib" | tr '\n' ' ');"
    echo "$lib $(printf '%s\n' "$compiler" "$versions" "$(quarn_web_lib_options "$lib")" "$recipe" |
                 sha256sum | cut -c1-16)"
  done
}

# Debian's zlib source drops the files its CMake build lists for Windows, so
# zlib is built with its own configure script.
quarn_web_build_zlib() {
  local tree="$1" prefix="$2" work="$3"
  (cd "$tree" && emconfigure ./configure --static --prefix="$prefix" > "$work/configure.log" 2>&1 &&
     emmake make -j"$QUARN_WEB_JOBS" install > "$work/build.log" 2>&1) ||
    { tail -30 "$work/configure.log" "$work/build.log" >&2; echo "error: building zlib for the browser failed" >&2; exit 1; }
}

quarn_web_build_lib() {
  local lib="$1" apt_dir="$2" work="$3/$1" prefix="$4"
  rm -rf "$work" && mkdir -p "$work"
  local version
  version="$(cd "$work" && quarn_web_fetch_source "$apt_dir" "$lib")"
  echo "Browser libraries: $lib $version" >&2
  local tree
  tree="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)"
  [ -n "$tree" ] || { echo "error: apt-get source $lib unpacked nothing" >&2; exit 1; }
  if [ "$lib" = zlib ]; then
    quarn_web_build_zlib "$tree" "$prefix" "$work"
    return
  fi
  # shellcheck disable=SC2046
  emcmake cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -Wno-dev $(quarn_web_lib_options "$lib") > "$work/configure.log" 2>&1 ||
    { tail -30 "$work/configure.log" >&2; echo "error: configuring $lib for the browser failed" >&2; exit 1; }
  cmake --build "$work/build" --parallel "$QUARN_WEB_JOBS" > "$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log" >&2; echo "error: building $lib for the browser failed" >&2; exit 1; }
  cmake --install "$work/build" > /dev/null
}

# quarn_web_deps OUT_DIR: the libraries installed in OUT_DIR/prefix, each
# built once (OUT_DIR/keys records what was built). QUARN_WEB_DEPS_CACHE names
# a folder outside the build where a complete set is kept by its keys (empty:
# no cache).
quarn_web_deps() {
  local out="$1"
  local apt_dir="$out/apt" prefix="$out/prefix" keys
  quarn_web_prepare_apt "$apt_dir"
  keys="$(quarn_web_lib_keys "$apt_dir")"
  local cache="${QUARN_WEB_DEPS_CACHE-}" set_key
  set_key="$(echo "$keys" | sha256sum | cut -c1-16)"
  if [ -f "$out/keys" ] && [ "$(cat "$out/keys")" = "$keys" ]; then
    :
  elif [ -n "$cache" ] && [ -f "$cache/$set_key/keys" ]; then
    echo "Browser libraries: from the cache $cache/$set_key" >&2
    rm -rf "$prefix" && cp -a "$cache/$set_key/prefix" "$prefix" && cp "$cache/$set_key/keys" "$out/keys"
    quarn_web_relocate "$cache/$set_key" "$prefix"
  else
    quarn_web_build_libs "$out" "$keys"
  fi
  if [ -n "$cache" ] && [ ! -f "$cache/$set_key/keys" ]; then
    rm -rf "$cache/$set_key.tmp" && mkdir -p "$cache/$set_key.tmp" &&
      cp -a "$prefix" "$out/keys" "$cache/$set_key.tmp/" &&
      (cd "$prefix" && pwd) > "$cache/$set_key.tmp/prefix-path" && rm -rf "$cache/$set_key" &&
      mv "$cache/$set_key.tmp" "$cache/$set_key"
  fi
}

# quarn_web_relocate CACHED_SET PREFIX: the pkg-config, CMake and -config
# files of a cached set name the folder it was built in; point them at PREFIX,
# so that a set built in another checkout (since moved or removed) still links.
quarn_web_relocate() {
  local set="$1" prefix old new
  new="$(cd "$2" && pwd)"
  if [ -f "$set/prefix-path" ]; then
    old="$(cat "$set/prefix-path")"
  else
    # Sets cached before the folder was recorded: SDL's pkg-config file names it.
    old="$(sed -n 's/^prefix=//p' "$2/lib/pkgconfig/sdl2.pc" 2>/dev/null | head -n 1)"
  fi
  [ -n "$old" ] && [ "$old" != "$new" ] || return 0
  grep -rlIF -- "$old" "$2" | while read -r file; do
    sed -i "s|$old|$new|g" "$file"
  done
}

# Builds the libraries whose keys changed, in order.
quarn_web_build_libs() {
  local out="$1" keys="$2" lib key
  while read -r lib key; do
    grep -qx "$lib $key" "$out/keys" 2>/dev/null && continue
    quarn_web_build_lib "$lib" "$out/apt" "$out/src" "$out/prefix"
    # Recorded after each library, so an interrupted build resumes there.
    { grep -v "^$lib " "$out/keys" 2>/dev/null || true; echo "$lib $key"; } > "$out/keys.new"
    mv "$out/keys.new" "$out/keys"
  done <<< "$keys"
  printf '%s\n' "$keys" > "$out/keys"
}
