#!/usr/bin/env bash
# Checks a Quarn .deb: the files it lists, its Depends line against the
# libraries the program links, and the unpacked game running headless.
# Usage: check_package.sh DEB SOURCE_DIR
set -euo pipefail
deb="$1"
source_dir="$2"
source "$source_dir/tests/dist/dist_checks.sh"

tmp="$(mktemp -d /tmp/quarn-package-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT

# What dpkg -c lists: the expected files, and nothing outside the game's folders.
# Names may hold blanks ("Big Jump.ogg"): the path is all after the fifth field.
dpkg-deb -c "$deb" | sed -E -e 's/^([^ ]+ +){5}//' -e 's|^\./|/|' >"$tmp/listing"
program=/usr/bin/quarn
grep -qx /usr/games/quarn "$tmp/listing" && program=/usr/games/quarn
expected=("$program" /usr/share/applications/quarn.desktop /usr/share/doc/quarn/copyright
  /usr/share/doc/quarn/changelog.gz
  "/usr/share/metainfo/$QUARN_APP_ID.metainfo.xml" /usr/share/man/man6/quarn.6.gz
  /usr/share/quarn/levels/1.pvr.ccz /usr/share/quarn/levels/70.pvr.ccz)
for size in "${QUARN_ICON_SIZES[@]}"; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/quarn.png")
done
for f in "${expected[@]}"; do
  grep -qx -- "$f" "$tmp/listing" || dist_fail "$deb does not contain $f"
done
stray="$(grep -vE '^/(usr/?|usr/(bin|games)/?|usr/(bin|games)/quarn|usr/share/?|usr/share/(quarn|applications|metainfo|icons|man|doc)(/.*)?)$' "$tmp/listing" || true)"
[ -z "$stray" ] || dist_fail "$deb ships files outside the game's folders: $(echo "$stray" | head -5)"

# Every library the program needs comes from a package in Depends, the one
# it opens while running (the sound mixer) too.
depends="$(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$tmp/root"
opened_later=libSDL2_mixer-2.0.so.0
for lib in $(readelf -d "$tmp/root$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') $opened_later; do
  owners="$(dpkg -S "*/$lib" 2>/dev/null | sed -n 's/^\([^:,]*\).*/\1/p' | sort -u)"
  [ -n "$owners" ] || dist_fail "no installed Debian package ships $lib"
  found=no
  for pkg in $owners; do
    [[ ", $depends," == *", $pkg "* || ", $depends," == *", $pkg,"* ]] && found=yes
  done
  [ "$found" = yes ] || dist_fail "Depends lacks the package of $lib ($owners): $depends"
done
[[ "$depends" != *-dev* ]] || dist_fail "Depends names a development package: $depends"

# The unpacked package plays as installed.
check_layout "$tmp/root/usr" "$source_dir"
check_installed_game_runs "$tmp/root/usr" "$source_dir" "$tmp/runs"
echo "package $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
echo "Depends: $depends"
