# Shared by the project scripts: finds the source tree, installs the Debian
# packages a build needs, and configures and builds a build folder.
set -euo pipefail

QUARN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

QUARN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev zlib1g-dev libpng-dev libvorbis-dev
  xvfb xauth xdotool
  dpkg-dev file appstream desktop-file-utils
)

# What scripts/package.sh needs: the game's build, the package tools and the
# checks it makes of the package (lintian among them).
QUARN_PACKAGING_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev zlib1g-dev libpng-dev libvorbis-dev
  dpkg-dev file appstream desktop-file-utils lintian
)

# What scripts/fuzz.sh needs on top: clang with its libFuzzer and sanitizer
# runtimes.
QUARN_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

quarn_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# quarn_configure BUILD_DIR [cmake options...]: configure once, then only
# apply the options given.
quarn_configure() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$QUARN_ROOT" -B "$dir" -G Ninja "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
}

# quarn_jobs: how many compilers and tests run at once; QUARN_JOBS lowers it
# on a machine shared with other builds.
quarn_jobs() {
  echo "${QUARN_JOBS:-$(nproc)}"
}

# quarn_build BUILD_DIR [cmake options...]: configure, then build everything
# incrementally.
quarn_build() {
  quarn_configure "$@"
  cmake --build "$1" --parallel "$(quarn_jobs)"
}
