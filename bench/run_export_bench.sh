#!/usr/bin/env bash
# What --json=, --csv= and --html= add to a statistics run: a headless run
# over the scan benchmark's large log (the same generator, the same 20
# monitored users who call rarely), with and without the three exports, in
# alternating rounds with the page cache warm; best of the rounds each.
# The statistics are reset before every round, so each run counts the same.
#
# Usage: bench/run_export_bench.sh [SIZE_MB (300)] [ROUNDS (7)]
# BENCH_DIR (default /tmp/peltrano-bench) holds the generated log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-300}
rounds=${2:-7}
work=${BENCH_DIR:-/tmp/peltrano-bench}
build="$top/build-bench"

cmake -S "$top" -B "$build" -G Ninja -DPELTRANO_TESTS=OFF >/dev/null  # the default build, as installed
cmake --build "$build" --target peltrano >/dev/null
peltrano="$build/peltrano"

folder="$work/scan-$size_mb"
options="--size-mb $size_mb --callers 5000 --monitored 20 --monitored-share 0.0005"
if [ ! -f "$folder/.made" ] || [ "$(cat "$folder/.made")" != "$options" ]; then
  rm -rf "$folder"
  # shellcheck disable=SC2086
  python3 "$top/bench/make_caller_log.py" "$folder" $options >/dev/null
  echo "$options" >"$folder/.made"
fi
cat "$folder/PCB/CALLER" >/dev/null

reset() { rm -f "$folder"/PELTRANO.[0-9]* "$folder/PELTRANO.CNF" "$folder/PELTRANO.RPT" "$folder"/stats.*; }
seconds_of() {  # runs peltrano once in the folder with the given options, prints its wall time
  reset
  local start=$EPOCHREALTIME
  (cd "$folder" && "$peltrano" '/F=C:\PCB\PCBOARD.DAT' "$@" </dev/null >/dev/null 2>&1)
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.4f\n", $2 - $1 }'
}
best() { sort -n | head -1; }

: >"$work/t.plain"
: >"$work/t.exports"
for ((round = 1; round <= rounds; ++round)); do
  seconds_of >>"$work/t.plain"
  seconds_of --json=stats.json --csv=stats.csv --html=stats.html >>"$work/t.exports"
done
t_plain=$(best <"$work/t.plain")
t_exports=$(best <"$work/t.exports")

echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Log: $(stat -c %s "$folder/PCB/CALLER") bytes, $(wc -l <"$folder/PCB/CALLER") lines; best of $rounds"
printf '  %-36s %8.3f s\n' "run without exports" "$t_plain"
printf '  %-36s %8.3f s\n' "run with --json= --csv= --html=" "$t_exports"
printf '  %-36s %8.1f ms\n' "added" "$(echo "$t_exports $t_plain" | awk '{ print ($1 - $2) * 1000 }')"
printf '  %-36s %s\n' "export sizes (json, csv, html)" \
  "$(stat -c %s "$folder/stats.json" "$folder/stats.csv" "$folder/stats.html" | paste -sd' ') bytes"
printf '  %-36s %s users, %s rows\n' "exported" \
  "$(grep -c '"number"' "$folder/stats.json")" "$(($(wc -l <"$folder/stats.csv") - 1))"
