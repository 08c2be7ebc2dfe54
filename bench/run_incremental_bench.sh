#!/usr/bin/env bash
# What a run with /I costs when the caller log holds nothing new: the
# benchmark's large log is counted once, then runs with /I find nothing new
# (best of several rounds, page cache warm), against a run without /I over
# the whole log. Also a run after a few new calls were appended.
#
# Usage: bench/run_incremental_bench.sh [SIZE_MB (300)] [ROUNDS (5)]
# BENCH_DIR (default /tmp/peltrano-bench) holds the generated log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-300}
rounds=${2:-5}
work=${BENCH_DIR:-/tmp/peltrano-bench}/incremental-$size_mb
build="$top/build-bench"

cmake -S "$top" -B "$build" -G Ninja -DPELTRANO_TESTS=OFF >/dev/null  # the default build, as installed
cmake --build "$build" --target peltrano >/dev/null
peltrano="$build/peltrano"

if [ ! -f "$work/.made" ]; then
  rm -rf "$work"
  python3 "$top/bench/make_caller_log.py" "$work" --size-mb "$size_mb" --monitored 20 --monitored-share 0.001 >/dev/null
  touch "$work/.made"
fi
rm -f "$work"/PELTRANO.[0-9]* "$work"/PELTRANO.CNF "$work"/PELTRANO.RPT "$work"/PELTRANO.POS
cp "$work/PCB/CALLER" "$work/PCB/CALLER.orig" 2>/dev/null || true

seconds_of() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.4f\n", $2 - $1 }'
}
best() { sort -n | head -1; }
run() { (cd "$work" && "$peltrano" '/F=C:\PCB\PCBOARD.DAT' "$@" </dev/null); }

log_bytes=$(stat -c %s "$work/PCB/CALLER")
echo "caller log: $((log_bytes / 1048576)) MiB, $(wc -l <"$work/PCB/CALLER") lines"
whole=$(for _ in $(seq "$rounds"); do seconds_of run; done | best)
echo "run without /I (whole log):        $whole s"
rm -f "$work"/PELTRANO.[0-9]* "$work"/PELTRANO.CNF "$work"/PELTRANO.POS
first=$(seconds_of run /I)
echo "first run with /I (whole log):     $first s"
nothing=$(for _ in $(seq "$rounds"); do seconds_of run /I; done | best)
echo "run with /I, nothing new:          $nothing s"
head -c 20000 "$work/PCB/CALLER" | tail -c +2000 | sed -n '/^\*\*\*/,$p' >>"$work/PCB/CALLER"
appended=$(seconds_of run /I)
echo "run with /I, about 18 KB appended: $appended s"
mv "$work/PCB/CALLER.orig" "$work/PCB/CALLER" 2>/dev/null || true
