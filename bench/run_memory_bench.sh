#!/usr/bin/env bash
# Peak memory (GNU time's maximum resident set size) of a headless
# statistics run over the program's own files at their largest, written by
# make_limits_folder.py beside a small caller log (2,000 calls) of
# make_caller_log.py:
#
#  - the program's own limits: 999 monitored users of 3,000 conferences
#    each (PELTRANO.RPT of about 170 MB), once with the report alone and
#    once with --json= --csv= --html= --csv-history= as well, and once
#    with --json=- (about 200 MB to standard output);
#  - a planted PELTRANO.HST of 250,000 rows (43 MB, the most it holds);
#  - a planted PELTRANO.HST of 30,000 users (240,000 rows), under --html=;
#  - PELTRANO.CNF and the called users' statistics files with 3.0 MB
#    beyond their tables, which a run keeps and writes back;
#  - a planted PELTRANO.POS of 1,000 LOG lines with 4,096 checkpoints each
#    and 32,767 CONF lines (38 MB), under /I;
#  - a planted PELTRANO.JNL of 100 MB in the commit record's form, which
#    the run refuses (exit status 1) without reading it.
#
# Every run starts from the same files (the folders are made once and
# copied). The goal is under 16 MB for each.
#
# Usage: bench/run_memory_bench.sh
# BENCH_DIR (default /tmp/peltrano-bench) holds the generated folders.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${BENCH_DIR:-/tmp/peltrano-bench}
build="$top/build-bench"
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time is needed (scripts/install-deps.sh --bench)"; exit 1; }

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELTRANO_TESTS=OFF >/dev/null
cmake --build "$build" --target peltrano >/dev/null
peltrano="$build/peltrano"

made() {  # the folder of one kind, made once
  local folder="$work/memory-$1"
  if [ ! -f "$folder/.made" ]; then
    rm -rf "$folder"
    python3 "$top/bench/make_caller_log.py" "$folder" --calls 2000 --monitored 20 --monitored-share 0.3 >/dev/null
    python3 "$top/bench/make_limits_folder.py" "$folder" "$1"
    touch "$folder/.made"
  fi
  echo "$folder"
}

peak() {  # kind, then the run's options: prints the peak in MB
  local source run refused=0
  [ "$1" = journal ] && refused=1
  source=$(made "$1")
  shift
  run="$work/memory-run"
  rm -rf "$run"
  cp -a "$source" "$run"
  local status=0
  (cd "$run" && /usr/bin/time -f %M -o "$work/memory-peak" "$peltrano" '/F=C:\PCB\PCBOARD.DAT' "$@" \
    </dev/null >"$work/memory-out" 2>&1) || status=$?
  [ "$status" = "$refused" ] || { echo "the run ended with $status:"; tail -5 "$work/memory-out"; exit 1; }
  tail -1 "$work/memory-peak" >"$work/memory-peak.kb"
  mv "$work/memory-peak.kb" "$work/memory-peak"
  awk '{ printf "%.1f MB\n", $1 / 1024 }' "$work/memory-peak"
}

echo "Peak memory of a headless run (goal: under 16 MB each)"
printf '  %-58s %s\n' "999 users x 3,000 conferences, the report alone" "$(peak limits)"
printf '  %-58s %s\n' "the same with --json= --csv= --html= --csv-history=" \
  "$(peak limits --json=s.json --csv=s.csv --html=s.html --csv-history=h.csv)"
printf '  %-58s %s\n' "the same with --json=- (to standard output)" "$(peak limits --json=-)"
printf '  %-58s %s\n' "PELTRANO.HST of 250,000 rows (43 MB)" "$(peak history)"
printf '  %-58s %s\n' "PELTRANO.HST of 30,000 users (17 MB), --html=" "$(peak wide-history --html=s.html)"
printf '  %-58s %s\n' "PELTRANO.CNF and statistics files, 3.0 MB beyond tables" "$(peak beyond)"
printf '  %-58s %s\n' "the limits, PELTRANO.CNF 3.0 MB beyond, every export" \
  "$(peak limits-beyond --json=s.json --csv=s.csv --html=s.html --csv-history=h.csv)"
printf '  %-58s %s\n' "PELTRANO.POS of 1,000 logs and 32,767 conferences (38 MB), /I" "$(peak position /I)"
printf '  %-58s %s\n' "PELTRANO.JNL of 100 MB, refused" "$(peak journal)"
rm -rf "$work/memory-run"
