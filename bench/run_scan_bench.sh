#!/usr/bin/env bash
# The statistics run's two costs on large caller logs, side by side:
#
#  1. Scanning: a headless run over a large log in which the monitored users
#     call rarely, against `grep -c 'Message Left:'` and against an awk
#     program doing the same counting (mawk), on the same file, page cache
#     warm; best of several rounds. Peak memory of the run (GNU time), on a
#     small and the large log.
#  2. Saving: a run over a log in which every call is a monitored user's;
#     the time per monitored call against one safe replacement (temporary
#     file, rename over the old one) of a file of the same size, in the same
#     folder.
#
# Usage: bench/run_scan_bench.sh [SIZE_MB (300)] [ROUNDS (5)]
# BENCH_DIR (default /tmp/peltrano-bench) holds the generated logs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-300}
rounds=${2:-5}
work=${BENCH_DIR:-/tmp/peltrano-bench}
build="$top/build-bench"

cmake -S "$top" -B "$build" -G Ninja -DPELTRANO_TESTS=OFF >/dev/null  # the default build, as installed
cmake --build "$build" --target peltrano safe_replace_bench >/dev/null
peltrano="$build/peltrano"

awk_program=""
if command -v mawk >/dev/null; then
  awk_program=mawk
elif [ "$(id -u)" -eq 0 ] && apt-get install -y -qq mawk >/dev/null 2>&1; then
  awk_program=mawk
else
  echo "(mawk is not installed and cannot be: the awk comparison is skipped)"
fi

mkdir -p "$work"
make_log() {  # folder, then the generator's options
  local folder=$1
  shift
  if [ ! -f "$folder/.made" ] || [ "$(cat "$folder/.made")" != "$*" ]; then
    rm -rf "$folder"
    python3 "$top/bench/make_caller_log.py" "$folder" "$@" >/dev/null
    echo "$*" >"$folder/.made"
  fi
  rm -f "$folder"/PELTRANO.[0-9]* "$folder/PELTRANO.CNF" "$folder/PELTRANO.RPT"
}

seconds_of() {  # runs the command once, prints its wall time in seconds
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.4f\n", $2 - $1 }'
}
best() { sort -n | head -1; }
run_in() { (cd "$1" && shift && "$@"); }
peltrano_run() { run_in "$1" "$peltrano" '/F=C:\PCB\PCBOARD.DAT' </dev/null; }
grep_count() { grep -c 'Message Left:' "$1/PCB/CALLER" | cat; }
awk_count() { "$awk_program" -v list="$1/PELTRANO.LST" -f "$top/bench/count_messages.awk" "$1/PCB/CALLER"; }
peak_kb() { (cd "$1" && /usr/bin/time -f %M "$peltrano" '/F=C:\PCB\PCBOARD.DAT' </dev/null 2>&1 >/dev/null | tail -1); }

echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Folder: $work ($(df -T "$work" | awk 'NR==2 { print $2 }'))"
echo

# 1. Scanning.
scan="$work/scan-$size_mb"
make_log "$scan" --size-mb "$size_mb" --callers 5000 --monitored 20 --monitored-share 0.0005
small="$work/scan-small"
make_log "$small" --size-mb 5 --callers 5000 --monitored 20 --monitored-share 0.0005
cat "$scan/PCB/CALLER" >/dev/null
log_bytes=$(stat -c %s "$scan/PCB/CALLER")
log_lines=$(wc -l <"$scan/PCB/CALLER")
: >"$work/t.peltrano"; : >"$work/t.grep"; : >"$work/t.awk"
for ((round = 1; round <= rounds; ++round)); do
  seconds_of grep_count "$scan" >>"$work/t.grep"
  seconds_of peltrano_run "$scan" >>"$work/t.peltrano"
  [ -n "$awk_program" ] && seconds_of awk_count "$scan" >>"$work/t.awk"
done
t_peltrano=$(best <"$work/t.peltrano")
t_grep=$(best <"$work/t.grep")
echo "Scanning: $log_bytes bytes, $log_lines lines, best of $rounds"
printf '  %-34s %8.3f s\n' "peltrano (headless run)" "$t_peltrano"
printf '  %-34s %8.3f s   peltrano/grep = %.2f (goal <= 2)\n' "grep -c 'Message Left:'" "$t_grep" \
  "$(echo "$t_peltrano $t_grep" | awk '{ print $1 / $2 }')"
if [ -n "$awk_program" ]; then
  t_awk=$(best <"$work/t.awk")
  printf '  %-34s %8.3f s   mawk/peltrano = %.2f (goal >= 4)\n' "$awk_program -f count_messages.awk" "$t_awk" \
    "$(echo "$t_awk $t_peltrano" | awk '{ print $1 / $2 }')"
fi
printf '  %-34s %8s KB (5 MB log) %8s KB (%s MB log)\n' "peak memory (max RSS)" \
  "$(peak_kb "$small")" "$(peak_kb "$scan")" "$size_mb"
echo

# 2. Saving.
save="$work/save"
make_log "$save" --size-mb 20 --callers 200 --monitored 200 --monitored-share 1
cat "$save/PCB/CALLER" >/dev/null
calls=$(grep -c '^\*\*\*\*\*\*' "$save/PCB/CALLER")
peltrano_run "$save" >/dev/null  # the statistics files now exist and have their size
: >"$work/t.save"
for ((round = 1; round <= rounds; ++round)); do seconds_of peltrano_run "$save" >>"$work/t.save"; done
t_save=$(best <"$work/t.save")
file_bytes=$(cat "$save"/PELTRANO.[0-9]* | wc -c)
files=$(ls "$save"/PELTRANO.[0-9]* | wc -l)
mean_bytes=$((file_bytes / files))
per_call_us=$(echo "$t_save $calls" | awk '{ printf "%.2f", $1 / $2 * 1e6 }')
replace_us=$(for ((round = 1; round <= rounds; ++round)); do
  "$build/bench/safe_replace_bench" "$save" "$mean_bytes" "$calls"
done | best)
echo "Saving: $calls calls, all by the $files monitored users; statistics files of $mean_bytes bytes on average"
printf '  %-34s %8.2f us   (run: %.3f s, best of %s)\n' "per monitored call" "$per_call_us" "$t_save" "$rounds"
printf '  %-34s %8.2f us   per call/replacement = %.2f (goal <= 1.5)\n' "one safe replacement ($mean_bytes B)" \
  "$replace_us" "$(echo "$per_call_us $replace_us" | awk '{ print $1 / $2 }')"
