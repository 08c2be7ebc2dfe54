#!/usr/bin/env bash
# The statistics run's costs, side by side in one run, on logs written by
# make_caller_log.py:
#
#  1. Scanning, on two kinds of log in which the monitored users make one
#     call in 2,000: the long-line kind (lines padded to PCBoard's 62
#     columns) and the short-line kind (padded to 36, about 46 bytes a
#     line, where the costs per line weigh most). A headless run against
#     `grep -c 'Message Left:'` (output to a file: to /dev/null GNU grep
#     would stop at the first match) and against count_messages.awk under
#     mawk, on the same file with the page cache warm. Peak memory of the
#     run (GNU time's maximum resident set size), on a small log and on both.
#  2. Saving: a run over a log in which every call is a monitored user's;
#     the time per call against one safe replacement (temporary file of the
#     same size, renamed over the old one, in the same folder), and against
#     one that also does all a save may do to keep the old file's owner and mode,
#     measured round by round in the same run.
#  3. The same run in a terminal (tmux, 80 x 25) against headless. Start-up
#     pauses one second after reading PELTRANO.LST for someone reading the
#     screen (headless skips it); that second is left out.
#
# Every timed program is pinned to one core; figures are medians of ROUNDS,
# taken in turns so that a change in the machine's load hits all alike (the
# run's best round is shown beside its median: other work on the machine's
# disk makes the saves of the monitored calls, part of every run, vary).
# The program is built as the README tells a sysop to install it.
#
# Usage: bench/run_bench.sh [ROUNDS (7)] [LONG_MB (300)]
# BENCH_DIR (default /tmp/peltrano-bench) holds the generated logs;
# BENCH_CPU (default the last CPU) is the core the programs run on;
# BENCH_BUILD_FLAGS adds flags to the build (CMAKE_CXX_FLAGS);
# BENCH_PARTS (default "scan save terminal") chooses what is measured.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-7}
long_mb=${2:-300}
work=${BENCH_DIR:-/tmp/peltrano-bench}
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
build="$top/build-bench"
parts=" ${BENCH_PARTS:-scan save terminal} "
part() { [[ $parts == *" $1 "* ]]; }

for tool in taskset mawk tmux /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/install-deps.sh --bench)"; exit 1; }
done

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELTRANO_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="${BENCH_BUILD_FLAGS:-}" >/dev/null
cmake --build "$build" --target peltrano safe_replace_bench >/dev/null
peltrano="$build/peltrano"

mkdir -p "$work"
make_log() {  # folder, then the generator's options
  local folder=$1
  shift
  if [ ! -f "$folder/.made" ] || [ "$(cat "$folder/.made")" != "$*" ]; then
    rm -rf "$folder"
    python3 "$top/bench/make_caller_log.py" "$folder" "$@" >/dev/null
    echo "$*" >"$folder/.made"
  fi
  clean "$folder"
  cat "$folder/PCB/CALLER" >/dev/null
}
clean() { rm -f "$1"/PELTRANO.[0-9]* "$1/PELTRANO.CNF" "$1/PELTRANO.RPT"; }

pin() { taskset -c "$cpu" "$@"; }
seconds_of() {  # output file, command: runs it once, prints its wall time in seconds
  local output=$1
  shift
  local start=$EPOCHREALTIME
  "$@" >"$output" 2>&1 </dev/null
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.4f\n", $2 - $1 }'
}
median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%.4f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
best() { sort -n | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

headless_run() { clean "$1"; (cd "$1" && seconds_of "$work/run.out" pin "$peltrano" '/F=C:\PCB\PCBOARD.DAT'); }
grep_count() { seconds_of "$work/grep.out" pin grep -c 'Message Left:' "$1/PCB/CALLER"; }
awk_count() {
  seconds_of "$work/awk.out" pin mawk -v list="$1/PELTRANO.LST" -f "$top/bench/count_messages.awk" "$1/PCB/CALLER"
}
# Processor time (user and system) of the command, when perf can count it:
# what waiting for the disk does not inflate.
have_perf=$(perf stat -x, -e task-clock true 2>&1 >/dev/null | grep -q task-clock && echo yes || true)
cpu_seconds_of() {  # output file, command
  local output=$1
  shift
  perf stat -x, -e task-clock -o "$work/perf" "$@" >"$output" 2>&1 </dev/null
  awk -F, '/task-clock/ { printf "%.4f\n", $1 / 1000 }' "$work/perf"
}
peak_kb() {
  clean "$1"
  (cd "$1" && /usr/bin/time -f %M -o "$work/peak" "$peltrano" '/F=C:\PCB\PCBOARD.DAT' </dev/null >/dev/null 2>&1)
  tail -1 "$work/peak"
}
tmux_run() {
  clean "$1"
  local result="$work/.tmux-seconds" session="peltrano-bench-$$"
  rm -f "$result"
  tmux -L "$session" -f /dev/null new-session -d -x 80 -y 25 -e TERM=xterm-256color \
    "cd '$1' && s=\$EPOCHREALTIME && taskset -c $cpu '$peltrano' '/F=C:\\PCB\\PCBOARD.DAT'; e=\$EPOCHREALTIME; echo \"\$s \$e\" > '$result.part'; mv '$result.part' '$result'"
  while [ ! -f "$result" ]; do sleep 0.05; done
  tmux -L "$session" kill-server 2>/dev/null || true
  awk '{ printf "%.4f\n", $2 - $1 - 1 }' "$result"  # less the 1 s pause
}

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs, runs pinned to CPU $cpu;" \
  "$(uname -sr); folder $work on $(df -T "$work" | awk 'NR == 2 { print $2 }')"
echo "Build: Release (-DCMAKE_BUILD_TYPE=Release -DPELTRANO_TESTS=OFF${BENCH_BUILD_FLAGS:+, CMAKE_CXX_FLAGS=$BENCH_BUILD_FLAGS})," \
  "$(c++ --version | head -1); medians of $rounds"
echo

long="$work/scan-long-$long_mb"
short="$work/scan-short"
small="$work/scan-small"
if part scan || part terminal; then
  make_log "$long" --size-mb "$long_mb" --monitored-share 0.0005
  make_log "$short" --size-mb 67 --short-lines --monitored-share 0.0005
fi
part scan && make_log "$small" --size-mb 5 --short-lines --monitored-share 0.0005

# 1. Scanning.
if part scan; then
echo "| log | lines | run | grep -c | run / grep (goal <= 1.3) | mawk | mawk / run (goal >= 8) | peak memory (goal < 8 MB) |"
echo "|---|---|---|---|---|---|---|---|"
: >"$work/cpu.txt"
for kind in long short; do
  folder=${!kind}
  for file in run grep awk; do : >"$work/t.$file"; done
  for ((round = 1; round <= rounds; ++round)); do
    grep_count "$folder" >>"$work/t.grep"
    headless_run "$folder" >>"$work/t.run"
    awk_count "$folder" >>"$work/t.awk"
  done
  t_run=$(median <"$work/t.run")
  t_grep=$(median <"$work/t.grep")
  t_awk=$(median <"$work/t.awk")
  lines=$(wc -l <"$folder/PCB/CALLER")
  megabytes=$(awk -v b="$(stat -c %s "$folder/PCB/CALLER")" 'BEGIN { printf "%.0f", b / 1e6 }')
  b_run=$(best <"$work/t.run")
  if [ -n "$have_perf" ]; then
    : >"$work/c.run"
    : >"$work/c.grep"
    for ((round = 1; round <= rounds; ++round)); do
      clean "$folder"
      (cd "$folder" && cpu_seconds_of "$work/run.out" taskset -c "$cpu" "$peltrano" '/F=C:\PCB\PCBOARD.DAT') >>"$work/c.run"
      cpu_seconds_of "$work/grep.out" taskset -c "$cpu" grep -c 'Message Left:' "$folder/PCB/CALLER" >>"$work/c.grep"
    done
    c_run=$(median <"$work/c.run")
    c_grep=$(median <"$work/c.grep")
    echo "$kind lines: processor time (user + system, median) of the run $(ms "$c_run") ms, of grep $(ms "$c_grep") ms," \
      "run / grep = $(ratio "$c_run" "$c_grep")" >>"$work/cpu.txt"
  fi
  echo "| $kind lines, $megabytes MB | $lines | $(ms "$t_run") ms (best $(ms "$b_run")) | $(ms "$t_grep") ms |" \
    "$(ratio "$t_run" "$t_grep") | $(ms "$t_awk") ms | $(ratio "$t_awk" "$t_run") | $(peak_kb "$folder") KB |"
done
echo "(peak memory on a 5 MB log: $(peak_kb "$small") KB)"
cat "$work/cpu.txt"
echo
fi

# 2. Saving.
if part save; then
save="$work/save"
make_log "$save" --size-mb 20 --callers 200 --monitored 200 --monitored-share 1
calls=$(grep -c '^\*\*\*\*\*\*' "$save/PCB/CALLER")
(cd "$save" && "$peltrano" '/F=C:\PCB\PCBOARD.DAT' </dev/null >/dev/null)  # the statistics files get their size
files=$(ls "$save"/PELTRANO.[0-9]* | wc -l)
mean_bytes=$(($(cat "$save"/PELTRANO.[0-9]* | wc -c) / files))
: >"$work/t.save"
: >"$work/t.replace"
: >"$work/t.keep"
for ((round = 1; round <= rounds; ++round)); do
  (cd "$save" && seconds_of /dev/null pin "$peltrano" '/F=C:\PCB\PCBOARD.DAT') |
    awk -v calls="$calls" '{ printf "%.2f\n", $1 / calls * 1e6 }' >>"$work/t.save"
  pin "$build/bench/safe_replace_bench" "$save" "$mean_bytes" "$calls" >>"$work/t.replace"
  pin "$build/bench/safe_replace_bench" --keep-mode "$save" "$mean_bytes" "$calls" >>"$work/t.keep"
done
per_call=$(median <"$work/t.save")
replace=$(median <"$work/t.replace")
keep=$(median <"$work/t.keep")
echo "Saving: $calls calls, every one by one of the $files monitored users; statistics files of $mean_bytes bytes on average"
echo "| per monitored call | one safe replacement | per call / replacement (goal <= 1.15) | keeping owner and mode too | per call / that |"
echo "|---|---|---|---|---|"
echo "| $(printf %.1f "$per_call") us | $(printf %.1f "$replace") us | $(ratio "$per_call" "$replace") |" \
  "$(printf %.1f "$keep") us | $(ratio "$per_call" "$keep") |"
echo
fi

# 3. Terminal against headless.
if part terminal; then
echo "| log | headless | tmux, less the 1 s pause | tmux / headless (goal <= 1.05) |"
echo "|---|---|---|---|"
for kind in long short; do
  folder=${!kind}
  : >"$work/t.headless"
  : >"$work/t.tmux"
  for ((round = 1; round <= rounds; ++round)); do
    headless_run "$folder" >>"$work/t.headless"
    tmux_run "$folder" >>"$work/t.tmux"
  done
  t_headless=$(median <"$work/t.headless")
  t_tmux=$(median <"$work/t.tmux")
  echo "| $kind lines | $(ms "$t_headless") ms | $(ms "$t_tmux") ms | $(ratio "$t_tmux" "$t_headless") |"
done
fi
