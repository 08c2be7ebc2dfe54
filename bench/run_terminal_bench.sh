#!/usr/bin/env bash
# The statistics run in a terminal against the same run headless: a real
# run over a generated caller log, once with standard output in a file and
# once inside tmux (80 x 25, xterm-256color), best of several rounds each.
# The log is made by make_caller_log.py; the monitored users call rarely.
#
# Usage: bench/run_terminal_bench.sh [SIZE_MB (100)] [ROUNDS (5)]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-100}
rounds=${2:-5}
work=${BENCH_DIR:-/tmp/peltrano-bench}/terminal-$size_mb
build="$top/build-bench"
command -v tmux >/dev/null || { echo "tmux is needed: apt-get install tmux"; exit 1; }

cmake -S "$top" -B "$build" -G Ninja -DPELTRANO_TESTS=OFF >/dev/null
cmake --build "$build" --target peltrano >/dev/null
peltrano="$build/peltrano"

if [ ! -f "$work/PCB/CALLER" ]; then
  python3 "$top/bench/make_caller_log.py" "$work" --size-mb "$size_mb" --callers 5000 \
    --monitored 20 --monitored-share 0.0005 >/dev/null
fi
cat "$work/PCB/CALLER" >/dev/null
lines=$(wc -l <"$work/PCB/CALLER")

clean() { rm -f "$work"/PELTRANO.[0-9]* "$work/PELTRANO.CNF" "$work/PELTRANO.RPT"; }
headless() {
  clean
  local start=$EPOCHREALTIME
  (cd "$work" && "$peltrano" '/F=C:\PCB\PCBOARD.DAT' </dev/null >/dev/null)
  echo "$start $EPOCHREALTIME" | awk '{ printf "%.4f\n", $2 - $1 }'
}
in_tmux() {
  clean
  local result="$work/.tmux-seconds" session="peltrano-bench-$$"
  rm -f "$result"
  tmux -L "$session" -f /dev/null new-session -d -x 80 -y 25 -e TERM=xterm-256color \
    "cd '$work' && s=\$EPOCHREALTIME && '$peltrano' '/F=C:\\PCB\\PCBOARD.DAT'; e=\$EPOCHREALTIME; echo \"\$s \$e\" > '$result.part'; mv '$result.part' '$result'"
  while [ ! -f "$result" ]; do sleep 0.05; done
  tmux -L "$session" kill-server 2>/dev/null || true
  awk '{ printf "%.4f\n", $2 - $1 }' "$result"
}

t_headless=$(for ((r = 1; r <= rounds; ++r)); do headless; done | sort -n | head -1)
t_tmux=$(for ((r = 1; r <= rounds; ++r)); do in_tmux; done | sort -n | head -1)
echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Statistics run over $lines lines ($size_mb MB), best of $rounds"
printf '  %-10s %8.3f s\n' headless "$t_headless"
# In a terminal the start-up pauses for one second after reading PELTRANO.LST
# (for someone reading the screen; headless skips it). That second is the
# program's own, not drawing, so the comparison leaves it out.
printf '  %-10s %8.3f s   (of which 1 s is the pause after reading PELTRANO.LST)\n' tmux "$t_tmux"
printf '  drawing overhead: (tmux - 1 s) / headless = %.3f (goal < 1.10)\n' \
  "$(echo "$t_tmux $t_headless" | awk '{ print ($1 - 1) / $2 }')"
