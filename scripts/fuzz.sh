#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) in build-fuzz/ and
# runs each for SECONDS (default 60), starting from the seeds committed in
# fuzz/corpus/<target>/. Inputs found along the way go to
# build-fuzz/corpus/<target>/, crashes to build-fuzz/artifacts/. Prints the
# executions per target; fails when any target crashed, leaked or hit
# undefined behaviour.
# Usage: scripts/fuzz.sh [seconds] [target...]   (targets without "fuzz_")
source "$(dirname "$0")/lib/common.sh"
seconds="${1:-60}"
shift || true
quarn_install_packages "${QUARN_PACKAGES[@]}" "${QUARN_FUZZ_PACKAGES[@]}"

build="${QUARN_FUZZ_BUILD_DIR:-$QUARN_ROOT/build-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$QUARN_ROOT" -B "$build" -G Ninja -DQUARN_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1
fi
cmake --build "$build" --target quarn_fuzzers --parallel "$(quarn_jobs)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$QUARN_ROOT"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

mkdir -p "$build/artifacts" "$build/logs"
failed=()
printf '%-18s %12s %8s\n' target executions result
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  log="$build/logs/$target.log"
  mkdir -p "$work"
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
      -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$target-" \
      "$work" "$QUARN_ROOT/fuzz/corpus/$target" >"$log" 2>&1 &
  pid=$!
  wait "$pid" || status=$?
  # A target that crashed had no chance to remove its scratch folder.
  rm -rf "/dev/shm/quarn-fuzz-$pid" "${TMPDIR:-/tmp}/quarn-fuzz-$pid"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    result=ok
  else
    result=FAILED
    failed+=("$target")
  fi
  printf '%-18s %12s %8s\n' "$target" "${runs:-?}" "$result"
done

if [ ${#failed[@]} -ne 0 ]; then
  for target in "${failed[@]}"; do
    echo "--- fuzz_$target ($build/logs/$target.log):" >&2
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$build/logs/$target.log" | head -n 20 >&2
  done
  exit 1
fi
