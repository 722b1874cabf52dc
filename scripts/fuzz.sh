#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, ASan, UBSan) and
# runs each for a given time: scripts/fuzz.sh [seconds per target] [target...]
# (targets: form picture metafile format query pageroundtrip formedit; all
# by default). Each starts
# from its seeds in fuzz/corpus/<target> and the regression inputs in
# tests/data/regress/<target>; what it learns goes to a corpus of its own in
# the build folder, never into the repository. A finding is left as a
# crash-*, leak-*, timeout-* or oom-* file in $VREX_FUZZ_DIR/findings and
# fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(form picture metafile format query pageroundtrip formedit)
build=${VREX_FUZZ_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVREX_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "${VREX_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  # The round trips have seeds of their own and no regression inputs.
  seeds=()
  for dir in "fuzz/corpus/$t" "tests/data/regress/$t"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  echo "== fuzz_$t for ${seconds}s"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=400000 \
    -artifact_prefix="$build/findings/$t-" -print_final_stats=1 \
    "$corpus" "${seeds[@]}" || status=1
done
exit $status
