# Checks of an installed Quarn tree, shared by the install test and the
# package check. Source it; every check prints what is wrong and returns 1.
# PREFIX is the folder holding bin/ and share/ (a --prefix, or usr/ of an
# unpacked package); SOURCE the source tree.

QUARN_ICON_SIZES=(16 32 48 64 128 256)
QUARN_APP_ID=io.github.quarn.Quarn

# The installed program below PREFIX: games/quarn in the Debian package,
# bin/quarn in a prefix of the player's own.
quarn_program() {
  if [ -x "$1/games/quarn" ]; then echo "$1/games/quarn"; else echo "$1/bin/quarn"; fi
}

dist_fail() {
  echo "FAIL: $*" >&2
  return 1
}

# The files every installation has, and the content identical to res/.
check_layout() {
  local prefix="$1" source="$2" size kind
  [ -x "$(quarn_program "$prefix")" ] || dist_fail "no executable $prefix/bin/quarn or $prefix/games/quarn" || return 1
  diff -r "$source/res" "$prefix/share/quarn" >/dev/null ||
    dist_fail "$prefix/share/quarn differs from res/: $(diff -rq "$source/res" "$prefix/share/quarn" | head -3)" || return 1
  local f
  for f in share/applications/quarn.desktop share/metainfo/$QUARN_APP_ID.metainfo.xml share/man/man6/quarn.6.gz \
    share/doc/quarn/copyright share/doc/quarn/changelog.gz; do
    [ -s "$prefix/$f" ] || dist_fail "missing $prefix/$f" || return 1
  done
  local stray
  stray="$(cd "$prefix" && find . -mindepth 1 | sed 's|^\./||' |
    grep -vE '^(bin|bin/quarn|games|games/quarn|share|share/(quarn|applications|metainfo|icons|man|doc)(/.*)?)$' || true)"
  [ -z "$stray" ] || dist_fail "installed outside the game's folders: $(echo "$stray" | head -5)" || return 1
  for size in "${QUARN_ICON_SIZES[@]}"; do
    f="$prefix/share/icons/hicolor/${size}x${size}/apps/quarn.png"
    [ -f "$f" ] || dist_fail "missing icon $f" || return 1
    kind="$(file -b "$f")"
    [[ "$kind" == "PNG image data, $size x $size,"* ]] || dist_fail "$f is not a $size x $size PNG: $kind" || return 1
  done
}

# The options in --help and in the man page are the same set.
check_man_page_options() {
  local prefix="$1"
  local from_help from_man
  from_help="$("$(quarn_program "$prefix")" --help 2>/dev/null | grep -oE -- '--[a-z][a-z-]*' | sort -u)"
  from_man="$(gzip -dc "$prefix/share/man/man6/quarn.6.gz" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' |
    grep -oE -- '--[a-z][a-z-]*' | sort -u)"
  [ -n "$from_help" ] || dist_fail "quarn --help lists no options" || return 1
  local missing extra
  missing="$(comm -23 <(echo "$from_help") <(echo "$from_man"))"
  extra="$(comm -13 <(echo "$from_help") <(echo "$from_man"))"
  [ -z "$missing" ] || dist_fail "options in --help but not in the man page: $missing" || return 1
  [ -z "$extra" ] || dist_fail "options in the man page but not in --help: $extra" || return 1
}

# The version the program prints is the one the metadata and man page give.
check_versions() {
  local prefix="$1" version
  version="$("$(quarn_program "$prefix")" --version 2>/dev/null | sed -n 's/^quarn //p')"
  [ -n "$version" ] || dist_fail "quarn --version prints no version" || return 1
  grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$QUARN_APP_ID.metainfo.xml" ||
    dist_fail "the AppStream metadata has no release $version" || return 1
  gzip -dc "$prefix/share/man/man6/quarn.6.gz" | grep -q "^\.TH QUARN 6 .*\"Quarn $version\"" ||
    dist_fail "the man page is not for version $version" || return 1
}

# The desktop validators, where Debian's packages of them are installed.
check_metadata() {
  local prefix="$1"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/quarn.desktop" || dist_fail "quarn.desktop is not valid" || return 1
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$QUARN_APP_ID.metainfo.xml" >/dev/null ||
      dist_fail "the AppStream metadata is not valid: $(appstreamcli validate --no-net "$prefix/share/metainfo/$QUARN_APP_ID.metainfo.xml")" || return 1
  fi
  grep -qx 'Exec=quarn' "$prefix/share/applications/quarn.desktop" || dist_fail "quarn.desktop does not run quarn" || return 1
  grep -qx 'Icon=quarn' "$prefix/share/applications/quarn.desktop" || dist_fail "quarn.desktop does not show the quarn icon" || return 1
}

# run_headless PREFIX WORKDIR [options...]: runs the installed game headless
# from an unrelated folder, with a home of its own; stdout goes to
# WORKDIR/stdout, stderr to WORKDIR/stderr. Returns the game's exit code.
run_headless() {
  local prefix="$1" work="$2"
  shift 2
  mkdir -p "$work/home" "$work/cwd"
  (cd "$work/cwd" && env -u XDG_DATA_HOME -u QUARN_SAVE_DIR HOME="$work/home" \
    "$(quarn_program "$prefix")" --headless "$@" >"$work/stdout" 2>"$work/stderr")
}

# The game ran to the end with all its content: exit code 0, the summary of
# the frames asked for, and no file missing.
check_clean_run() {
  local work="$1" code="$2" frames="$3"
  [ "$code" -eq 0 ] || dist_fail "exit code $code; stderr: $(head -5 "$work/stderr")" || return 1
  grep -q "^{\"level\":.*\"frames\":$frames," "$work/stdout" ||
    dist_fail "no summary of $frames frames in: $(cat "$work/stdout")" || return 1
  ! grep -q "not found" "$work/stderr" || dist_fail "content missing: $(grep "not found" "$work/stderr" | head -3)" || return 1
}

# A run as a player starts it, then a run on a save folder an earlier
# version left: the progress in it must come through.
check_installed_game_runs() {
  local prefix="$1" source="$2" work="$3" code
  code=0
  run_headless "$prefix" "$work/first" --frames 300 --summary || code=$?
  check_clean_run "$work/first" "$code" 300 || return 1
  [ -f "$work/first/home/.local/share/quarn/settings.txt" ] ||
    dist_fail "the settings were not saved in ~/.local/share/quarn" || return 1

  local save="$work/upgrade/save"
  mkdir -p "$save"
  cp "$source/tests/engine/fixtures/settings_v1/"* "$save/"
  code=0
  run_headless "$prefix" "$work/upgrade" --frames 300 --summary --save-dir "$save" || code=$?
  check_clean_run "$work/upgrade" "$code" 300 || return 1
  grep -q '"coins":1240,.*"gems":17,' "$work/upgrade/stdout" ||
    dist_fail "the saved coins and gems were not loaded: $(cat "$work/upgrade/stdout")" || return 1
  [ ! -e "$save/settings.txt.bad" ] || dist_fail "the earlier settings file was taken for corrupt" || return 1
  local kept
  for kept in "i reach_level_num 13" "b gem_of_level_3_and_gem_id_2 1" "b tutorial_showed 1"; do
    grep -qx "$kept" "$save/settings.txt" || dist_fail "\"$kept\" was lost from the saved settings" || return 1
  done
}
