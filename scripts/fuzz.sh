#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) in build-fuzz and
# runs each one for the given number of seconds (default 300) on its seed
# corpus in fuzz/corpus/<target>. New inputs go to build-fuzz/corpus/<target>
# so the committed seeds stay as they are; a finding is written to
# build-fuzz/findings/ and ends the script with a failure.
#   scripts/fuzz.sh            # 5 minutes per target
#   scripts/fuzz.sh 20         # the short run that CI does
#   scripts/fuzz.sh 3600 line_reader   # one target for an hour
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
shift || true
build="$top/build-fuzz"
cmake -S "$top" -B "$build" $([ -f "$build/CMakeCache.txt" ] || echo "-G Ninja") \
      -DCMAKE_CXX_COMPILER=clang++ -DPELTRANO_FUZZ=ON \
      -DPELTRANO_TESTS=OFF >/dev/null
cmake --build "$build" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$program" | sed 's/^fuzz_//')"); done
fi
mkdir -p "$build/findings"
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/findings/$target.log"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$build/findings/$target-" "$corpus" "$top/fuzz/corpus/$target" \
       >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ${runs:-?} executions in ${seconds}s, no finding"
  else
    echo "fuzz $target: FINDING, see $log and $build/findings/$target-*"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
