#!/usr/bin/env bash
# The statistics run's costs, side by side in one run, on logs written by
# make_caller_log.py:
#
#  - long lines: padded to PCBoard's 62 columns, LONG_MB megabytes, 20
#    monitored users making one call in 2,000;
#  - short lines: padded to 36 (about 46 bytes a line, where the costs per
#    line weigh most), 67 MiB, the same share;
#  - the busy log: 120,000 short calls (27 MB), half of them by 150
#    monitored users: 60,000 monitored calls, where the costs per monitored
#    call and per file written weigh most.
#
#  1. Scanning, on tmpfs (where a sync costs nothing): on each log a
#     headless run without /I and one with /I against `grep -c 'Message Left:'` (output to a file: to /dev/null GNU
#     grep would stop at the first match) and against count_messages.awk
#     under mawk, on the same file with the page cache warm, taken in turns.
#     Every run starts from no statistics and no PELTRANO.POS, so the /I run
#     counts the whole log as the plain one does (an /I run counts only what
#     no earlier one counted). Peak memory of the runs (GNU time's maximum
#     resident set size), on a small log and on the three.
#  2. The commit: where a run's wall time goes. Wall time against the run's
#     own processor time (user and system), and the time its syncs (fsync,
#     fdatasync, syncfs, and sync_file_range, which starts a file's writing
#     before its fsync: the commit at the end of the run) took, with the
#     times it spent off the processor sorted by why, all from the same
#     run; then the system calls of one run of each kind (strace -f -c),
#     which should grow with the files written, not with the calls in the
#     log. On the disk: the busy log's run against grep -c, and its
#     commit's syncs on a line of their own.
#  Instructions (`instructions`): what one run on each log executes, and a
#     line of the log, under valgrind's callgrind (the same figure on a
#     loaded machine as on an idle one), beside grep -c's.
#  Memory (`memory`): peak memory on a long-line log of 100 MB and on one
#     of 1 GB (the same written ten times over): it must not grow.
#  3. The same run in a terminal (tmux, 80 x 25) against headless. Start-up
#     pauses one second after reading PELTRANO.LST for someone reading the
#     screen (headless skips it); that second is left out.
#  4. Before and after (`dates`, with BENCH_BASELINE): the headless runs on
#     the three logs, without and with /I, of the program built from
#     BENCH_BASELINE (a git revision: the program before the history, which
#     reads no date) against this one (which reads the date of each
#     monitored call's caller line and writes PELTRANO.HST), taken in turns;
#     then the instructions each executes once (valgrind's callgrind, the
#     same on a loaded machine as on an idle one).
#  5. The history's size (`history`): PELTRANO.HST after one run over the
#     busy log spread over a year (--days 365), its bytes and its rows.
#
# Every timed program is pinned to one core; figures are medians of ROUNDS,
# taken in turns so that a change in the machine's load hits all alike (the
# run's best round is shown beside its median). The program is built as the
# README tells a sysop to install it.
#
# Usage: bench/run_bench.sh [ROUNDS (7)] [LONG_MB (300)]
# BENCH_DIR (default /tmp/peltrano-bench) holds the generated logs and is
# where the commit is measured (a disk); BENCH_TMPFS (default
# /dev/shm/peltrano-bench) is where the scan is;
# BENCH_CPU (default the last CPU) is the core the programs run on;
# BENCH_BUILD_FLAGS adds flags to the build (CMAKE_CXX_FLAGS);
# BENCH_PARTS (default "scan commit instructions memory terminal history", and "dates" when
# BENCH_BASELINE is set) chooses what is measured.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-7}
long_mb=${2:-300}
work=${BENCH_DIR:-/tmp/peltrano-bench}
tmpfs=${BENCH_TMPFS:-/dev/shm/peltrano-bench}
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
build="$top/build-bench"
baseline=${BENCH_BASELINE:-}
parts=" ${BENCH_PARTS:-scan commit instructions memory terminal history${baseline:+ dates}} "
part() { [[ $parts == *" $1 "* ]]; }
for name in $parts; do
  case $name in
    scan | commit | instructions | memory | terminal | history) ;;
    dates) [ -n "$baseline" ] || { echo "the part 'dates' needs BENCH_BASELINE, the revision to compare with"; exit 1; } ;;
    *) echo "unknown part '$name' in BENCH_PARTS (scan, commit, instructions, memory, terminal, history, dates)"; exit 1 ;;
  esac
done

for tool in taskset mawk tmux strace valgrind /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/install-deps.sh --bench)"; exit 1; }
done

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELTRANO_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="${BENCH_BUILD_FLAGS:-}" >/dev/null
cmake --build "$build" --target peltrano >/dev/null
peltrano="$build/peltrano"
# The program before: the same build of another revision's source.
if part dates; then
  baseline_source="${BENCH_DIR:-/tmp/peltrano-bench}/baseline-source"
  rm -rf "$baseline_source"
  mkdir -p "$baseline_source"
  git -C "$top" archive "$baseline" | tar -x -C "$baseline_source"
  cmake -S "$baseline_source" -B "$baseline_source/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELTRANO_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="${BENCH_BUILD_FLAGS:-}" >/dev/null
  cmake --build "$baseline_source/build" --target peltrano >/dev/null
  peltrano_before="$baseline_source/build/peltrano"
fi

# --- The logs ---------------------------------------------------------------

mkdir -p "$work"
# A log is written again only when its options changed; .about keeps the
# generator's summary line (bytes, calls, monitored calls).
make_log() {  # folder, then the generator's options
  local folder=$1
  shift
  if [ ! -f "$folder/.made" ] || [ "$(cat "$folder/.made")" != "$*" ] || [ ! -f "$folder/.about" ]; then
    rm -rf "$folder"
    python3 "$top/bench/make_caller_log.py" "$folder" "$@" >"$work/about"
    mv "$work/about" "$folder/.about"
    echo "$*" >"$folder/.made"
  fi
  clean "$folder"
  cat "$folder/PCB/CALLER" >/dev/null
}
# The statistics as before any run: no counts, no report, and no position
# of an earlier /I run (with one, an /I run would count nothing).
# No history either: every run adds the whole log to it, reading the date of
# every monitored call (a run after it would add nothing).
clean() { rm -f "$1"/PELTRANO.[0-9]* "$1/PELTRANO.CNF" "$1/PELTRANO.RPT" "$1/PELTRANO.POS" "$1/PELTRANO.HST"; }
calls_of() { awk '{ print $4 }' "$1/.about"; }            # all calls in the log
monitored_calls_of() { awk '{ print $6 }' "$1/.about"; }  # those of monitored users

# --- Small helpers ------------------------------------------------------------

pin() { taskset -c "$cpu" "$@"; }
median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%.4f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
best() { sort -n | head -1; }
column_of() { awk -v n="$1" '{ print $n }'; }  # field n of each line
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
megabytes() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1e6 }'; }
# A run's mode is "" (without /I) or "/I"; its name in the tables, and in
# the names of the files that hold its figures.
label() { if [ -n "$1" ]; then echo "with $1"; else echo "without /I"; fi; }
tag() { if [ -n "$1" ]; then echo I; else echo plain; fi; }
log_name() { if [ "$1" = busy ]; then echo "busy log"; else echo "$1 lines"; fi; }

# A run ends with its report written; anything else is a failure to show,
# not a figure.
check_run() {  # folder, output of the run
  [ -s "$1/PELTRANO.RPT" ] && return
  echo "The run in $1 wrote no PELTRANO.RPT; its output:" >&2
  tail -20 "$2" >&2
  exit 1
}

run_command=()
set_run_command() {  # mode, and the program (this one unless told): its command line, in run_command
  run_command=("${2:-$peltrano}" '/F=C:\PCB\PCBOARD.DAT')
  [ -z "$1" ] || run_command+=("$1")
}

# --- 1. Scanning: wall times against grep and mawk ------------------------------

seconds_of() {  # output file, command: runs it once, prints its wall time in seconds
  local output=$1
  shift
  local start=$EPOCHREALTIME
  if ! "$@" >"$output" 2>&1 </dev/null; then
    echo "This failed: $*; its output:" >&2
    tail -20 "$output" >&2
    exit 1
  fi
  local end=$EPOCHREALTIME
  echo "$start $end" | awk '{ printf "%.4f\n", $2 - $1 }'
}
headless_run() {  # folder, mode, and the program (this one unless told)
  clean "$1"
  set_run_command "$2" "${3:-}"
  (cd "$1" && seconds_of "$work/run.out" pin "${run_command[@]}")
  check_run "$1" "$work/run.out"
}
grep_count() { seconds_of "$work/grep.out" pin grep -c 'Message Left:' "$1/PCB/CALLER"; }
awk_count() {
  seconds_of "$work/awk.out" pin mawk -v list="$1/PELTRANO.LST" -f "$top/bench/count_messages.awk" "$1/PCB/CALLER"
}
peak_kb() {  # folder, mode
  clean "$1"
  set_run_command "$2"
  (cd "$1" && /usr/bin/time -f %M -o "$work/peak" "${run_command[@]}" </dev/null >"$work/run.out" 2>&1) || true
  check_run "$1" "$work/run.out"
  tail -1 "$work/peak"
}

# --- 2. The commit: wall, processor time and syncs of one run ---------------------

# The timer: perf stat's task-clock (the processor time the run was given,
# what waiting for the disk does not inflate) and duration_time (its wall
# time), where perf can count them. Else a shell around the command: its
# clock for the wall time, and `times` for its child's user and system
# time, to the millisecond (GNU time's %U and %S have hundredths only).
have_perf=""
if perf stat -x ',' -e 'task-clock,duration_time' true 2>&1 >/dev/null | grep -q duration_time; then have_perf=yes; fi
if [ -n "$have_perf" ]; then
  timer=(perf stat -x ',' -o "$work/timer" -e 'task-clock,duration_time' --)
  timer_name="perf stat (task-clock, duration_time)"
else
  # shellcheck disable=SC2016 # expanded by the timer's own shell
  timer=(bash -c 'start=$EPOCHREALTIME; status=0; "$@" || status=$?; end=$EPOCHREALTIME
    { echo "$start $end"; times; } >"$0"; exit $status' "$work/timer")
  timer_name="the shell's clock and times (user + system of the child)"
fi
timer_reading() {  # prints "wall cpu" of the command timed last, in seconds
  if [ -n "$have_perf" ]; then
    awk -F, '$3 == "task-clock" { cpu = $1 / 1000 } $3 == "duration_time" { wall = $1 / 1e9 }
      END { printf "%.4f %.4f\n", wall, cpu }' "$work/timer"
  else
    # Line 1 the clock at start and end; line 3 the child's "0m0.081s 0m0.012s".
    awk 'function seconds(t) { split(t, part, "m"); return part[1] * 60 + part[2] }
      NR == 1 { wall = $2 - $1 } NR == 3 { cpu = seconds($1) + seconds($2) }
      END { printf "%.4f %.4f\n", wall, cpu }' "$work/timer"
  fi
}

# The tracer: how long the run's fsync, fdatasync, syncfs and
# sync_file_range calls took (the commit's syncs), and where the run was off the processor. perf
# record follows the scheduler's switches on the run's core (it stops
# nothing) with the sync calls' entries and exits: each time off the
# processor is then waiting for the processor (state R: other work on the
# core), blocked in a sync, or blocked elsewhere (the log not in the page
# cache, say), and the syncs' own processor time is their time less their
# time off it. Without perf, strace with --seccomp-bpf (it stops the run at
# those calls only) times the syncs alone. The tracer wraps the timer, so
# the figures all come from the same run.
sync_calls="fsync fdatasync syncfs sync_file_range"
sched_events=sched:sched_switch,sched:sched_process_exec
for name in $sync_calls; do sched_events+=",syscalls:sys_enter_$name,syscalls:sys_exit_$name"; done
if perf record -q -o "$work/sched.data" -C "$cpu" -e "$sched_events" -- taskset -c "$cpu" true >/dev/null 2>&1; then
  sync_tracer=perf
  tracer=(perf record -q -o "$work/sched.data" -C "$cpu" -e "$sched_events" --)
  tracer_name="perf record -C $cpu of sched_switch and the sync calls' entries and exits"
else
  sync_tracer=strace
  tracer=(strace -f -qq -ttt -T --seccomp-bpf -o "$work/syncs" -e "trace=${sync_calls// /,}" --)
  tracer_name="strace -f -T --seccomp-bpf (the <seconds> of each sync call; no times off the processor)"
fi
# Prints "syncs sync-calls off-in-syncs waiting blocked-elsewhere" (seconds)
# of the run traced last. Under strace, the syncs count as all off the
# processor (their own processor time unknown) and the last two as 0.
sync_reading() {
  # The commit syncs its files from several threads at once: the syncs'
  # time is the time during which any of them was in a sync (the union of
  # their calls), the calls those of every thread; the times off the
  # processor are the main thread's, "in a sync" while any thread was.
  local merge='
    { start[++n] = $1; stop[n] = $2 }
    END {
      for (i = 2; i <= n; ++i)  # by start; a commit makes a few hundred syncs at most
        for (j = i; j > 1 && start[j - 1] > start[j]; --j) {
          t = start[j]; start[j] = start[j - 1]; start[j - 1] = t
          t = stop[j]; stop[j] = stop[j - 1]; stop[j - 1] = t
        }
      for (i = 1; i <= n; ++i) {
        if (m && start[i] <= to[m]) { if (stop[i] > to[m]) to[m] = stop[i]; continue }
        from[++m] = start[i]; to[m] = stop[i]
      }
      for (i = 1; i <= m; ++i) print from[i], to[i]
    }'
  if [ $sync_tracer = strace ]; then
    # "PID SECONDS fsync(3) = 0 <0.000400>", or the end of an unfinished
    # call: "PID SECONDS <... fsync resumed>) = 0 <0.000400>".
    awk 'match($0, /<[0-9.]+>$/) { d = substr($0, RSTART + 1, RLENGTH - 2)
           if (index($0, "resumed>")) print $2 - d, $2; else print $2, $2 + d }' "$work/syncs" |
      awk "$merge" >"$work/syncs.union"
    awk -v calls="$(grep -c '<[0-9.]*>$' "$work/syncs")" '{ s += $2 - $1 }
      END { printf "%.4f %d %.4f 0 0\n", s, calls, s }' "$work/syncs.union"
    return
  fi
  perf script -i "$work/sched.data" -F pid,tid,time,event,trace --ns 2>/dev/null >"$work/sched.txt"
  # The run's process id: the one that executed this build's program
  # (before, it was perf stat's child and taskset). Not the first process
  # called peltrano on the core: on a shared machine another's tests or
  # benchmark may run one there too, and its syncs are not this run's.
  local pid
  pid=$(awk -v program="filename=$peltrano" '$3 == "sched:sched_process_exec:" && $4 == program {
    sub(/^pid=/, "", $5); print $5; exit }' "$work/sched.txt")
  # Lines begin "PID/TID TIME: EVENT:".
  awk -v pid="${pid:-none}" '{ split($1, id, "/"); time = $2; sub(/:$/, "", time) }
    id[1] == pid && $3 ~ /^syscalls:sys_enter_/ { began[id[2]] = time }
    id[1] == pid && $3 ~ /^syscalls:sys_exit_/ && (id[2] in began) { print began[id[2]], time; delete began[id[2]] }' \
    "$work/sched.txt" >"$work/syncs.calls"
  awk "$merge" "$work/syncs.calls" >"$work/syncs.union"
  awk -v pid="${pid:-none}" -v calls="$(wc -l <"$work/syncs.calls")" '
    function field(name) { return match($0, name "=[^ ]+") ? substr($0, RSTART + length(name) + 1, RLENGTH - length(name) - 1) : "" }
    function syncing(t,   i) { for (i = 1; i <= m; ++i) if (t >= from[i] && t <= to[i]) return 1; return 0 }
    NR == FNR { from[++m] = $1; to[m] = $2; syncs += $2 - $1; next }
    { time = $2; sub(/:$/, "", time) }
    $3 == "sched:sched_switch:" && field("prev_pid") == pid { out = time; state = field("prev_state"); out_in_sync = syncing(time) }
    $3 == "sched:sched_switch:" && field("next_pid") == pid && out != "" {
      off = time - out
      if (out_in_sync) off_in_syncs += off
      if (state ~ /^R/) waiting += off
      else if (!out_in_sync) blocked += off
      out = ""
    }
    END { printf "%.4f %d %.4f %.4f %.4f\n", syncs, calls, off_in_syncs, waiting, blocked }' "$work/syncs.union" "$work/sched.txt"
}

# One run; prints "wall cpu" (timer_reading), then sync_reading's five.
measured_run() {  # folder, mode
  clean "$1"
  set_run_command "$2"
  (cd "$1" && "${tracer[@]}" "${timer[@]}" taskset -c "$cpu" "${run_command[@]}" </dev/null >"$work/run.out" 2>&1) || true
  check_run "$1" "$work/run.out"
  echo "$(timer_reading) $(sync_reading)"
}
grep_cpu() {  # folder: prints grep's processor time
  "${timer[@]}" taskset -c "$cpu" grep -c 'Message Left:' "$1/PCB/CALLER" >"$work/grep.out" 2>&1 </dev/null || true
  timer_reading | column_of 2
}
median_of() { column_of "$2" <"$1" | median; }  # file of measured_run lines, field: its median over the rounds
# A row of the table: the medians of the rounds of one log and mode.
commit_row() {  # log kind, mode, file of its measured_run lines, grep's processor time
  local figures=$3 off_cells="| - | - | - " per_cpu apart
  [ $sync_tracer = strace ] ||
    off_cells="| $(ms "$(median_of "$figures" 5)") ms | $(ms "$(median_of "$figures" 6)") ms | $(ms "$(median_of "$figures" 7)") ms "
  # The ratios are taken round by round, then their median. The syncs' own
  # processor time (their time less their time off the processor) is left
  # out of CPU as their time is left out of the wall time.
  per_cpu=$(awk '{ printf "%.4f\n", $1 / $2 }' "$figures" | median)
  apart=$(awk '{ printf "%.4f\n", ($1 - $3) / ($2 - ($3 - $5)) }' "$figures" | median)
  echo "| $(log_name "$1") | $(label "$2") | $(ms "$(median_of "$figures" 1)") ms | $(ms "$(median_of "$figures" 2)") ms |" \
    "$(ms "$(median_of "$figures" 3)") ms ($(printf %.0f "$(median_of "$figures" 4)")) $off_cells|" \
    "$(printf %.2f "$per_cpu") | $(printf %.2f "$apart") | $(ratio "$(median_of "$figures" 2)" "$4") |"
}

# System calls of one run, counted by strace -f -c (unpinned and untimed:
# strace stops the run at every call). Prints "name calls" lines, most
# calls first, with the total as "total" and the kinds merged as the
# table shows them (read with pread64 and readv, write likewise, openat with
# open, rename with renameat*, unlink with unlinkat, fsync with fdatasync
# and syncfs).
syscall_counts() {  # folder, mode
  clean "$1"
  set_run_command "$2"
  (cd "$1" && strace -f -c -o "$work/strace" "${run_command[@]}" </dev/null >"$work/run.out" 2>&1) || true
  check_run "$1" "$work/run.out"
  awk '$1 ~ /^[0-9.]+$/ && NF >= 5 {
         name = $NF
         if (name ~ /^p?read(v|64)?$/) name = "read"
         else if (name ~ /^p?write(v|64)?$/) name = "write"
         else if (name == "open") name = "openat"
         else if (name ~ /^rename/) name = "rename"
         else if (name ~ /^unlink/) name = "unlink"
         else if (name == "fdatasync" || name == "syncfs") name = "fsync"
         calls[name] += $4
       }
       END { for (name in calls) print name, calls[name] }' "$work/strace" | sort -k2,2nr -k1,1
}
shown_calls="total read write openat rename fsync unlink"
syscall_row() {  # file of syscall_counts: the table's columns, then the other kinds with most calls
  local name cells=""
  for name in $shown_calls; do
    cells+="| $(awk -v n="$name" '$1 == n { c = $2 } END { print c + 0 }' "$1") "
  done
  echo "$cells| $(awk -v shown=" $shown_calls " 'index(shown, " " $1 " ") == 0 && ++k <= 3 {
    printf "%s%s %s", (k > 1 ? ", " : ""), $1, $2 }' "$1") |"
}

# --- 3. Terminal ------------------------------------------------------------------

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

# --- The run ------------------------------------------------------------------------

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs, runs pinned to CPU $cpu;" \
  "$(uname -sr); folder $work on $(df -T "$work" | awk 'NR == 2 { print $2 }')"
echo "Build: Release (-DCMAKE_BUILD_TYPE=Release -DPELTRANO_TESTS=OFF${BENCH_BUILD_FLAGS:+, CMAKE_CXX_FLAGS=$BENCH_BUILD_FLAGS})," \
  "$(c++ --version | head -1); medians of $rounds"
echo

long="$work/scan-long-$long_mb"
short="$work/scan-short"
busy="$work/scan-busy"
small="$work/scan-small"
make_log "$long" --size-mb "$long_mb" --monitored-share 0.0005
make_log "$short" --size-mb 67 --short-lines --monitored-share 0.0005
kinds="long short"
if part scan || part commit || part instructions || part dates; then  # the terminal and memory parts run only the first two
  make_log "$busy" --calls 120000 --activities 0-1 --short-lines --monitored 150 --monitored-share 0.5
  kinds+=" busy"
fi
part scan && make_log "$small" --size-mb 5 --short-lines --monitored-share 0.0005
modes=("" /I)
# The scan's figures are taken on tmpfs, where a sync costs nothing: the
# logs' folders are copied there (the commit's part runs on the disk).
mkdir -p "$tmpfs"
on_tmpfs() {  # folder: its copy on tmpfs, made once per log
  local copy="$tmpfs/$(basename "$1")"
  if [ ! -f "$copy/.made" ] || ! cmp -s "$copy/.made" "$1/.made"; then
    rm -rf "$copy"
    cp -r "$1" "$copy"
  fi
  clean "$copy"
  echo "$copy"
}

echo "| log | size | lines | calls | monitored calls (users) |"
echo "|---|---|---|---|---|"
for kind in $kinds; do
  folder=${!kind}
  echo "| $(log_name "$kind") | $(megabytes "$folder/PCB/CALLER") MB | $(wc -l <"$folder/PCB/CALLER") | $(calls_of "$folder") |" \
    "$(monitored_calls_of "$folder") ($(grep -c . "$folder/PELTRANO.LST")) |"
done
echo

# 1. Scanning, on tmpfs.
# The goals: the busy log at most 1.2 x grep -c and mawk at least 8 x
# slower; the long-line and short-line logs at most 0.7 x and mawk at least
# 12 x slower.
grep_goal() { if [ "$1" = busy ]; then echo 1.2; else echo 0.7; fi; }
mawk_goal() { if [ "$1" = busy ]; then echo 8; else echo 12; fi; }
if part scan; then
echo "Scanning, on $(df -T "$tmpfs" | awk 'NR == 2 { print $2 }') ($tmpfs):"
echo
echo "| log | run | wall | grep -c | run / grep (goal) | mawk | mawk / run (goal) | peak memory (goal < 16 MB) |"
echo "|---|---|---|---|---|---|---|---|"
for kind in long short busy; do
  folder=$(on_tmpfs "${!kind}")
  for file in plain I grep awk; do : >"$work/t.$file"; done
  for ((round = 1; round <= rounds; ++round)); do
    grep_count "$folder" >>"$work/t.grep"
    headless_run "$folder" "" >>"$work/t.plain"
    headless_run "$folder" /I >>"$work/t.I"
    awk_count "$folder" >>"$work/t.awk"
  done
  t_grep=$(median <"$work/t.grep")
  t_awk=$(median <"$work/t.awk")
  for mode in "${modes[@]}"; do
    run_times="$work/t.$(tag "$mode")"
    t_run=$(median <"$run_times")
    echo "| $(log_name "$kind") | $(label "$mode") | $(ms "$t_run") ms (best $(ms "$(best <"$run_times")")) | $(ms "$t_grep") ms |" \
      "$(ratio "$t_run" "$t_grep") (<= $(grep_goal "$kind")) | $(ms "$t_awk") ms | $(ratio "$t_awk" "$t_run") (>= $(mawk_goal "$kind")) |" \
      "$(peak_kb "$folder" "$mode") KB |"
  done
done
echo "(peak memory on a 5 MB log: $(peak_kb "$small" "") KB without /I, $(peak_kb "$small" /I) KB with /I)"
echo
fi

# 2. The commit.
if part commit; then
echo "Timer: $timer_name; tracer: $tracer_name"
echo
if [ $sync_tracer = perf ]; then
  apart_heading="(wall - syncs) / CPU outside the syncs (goal <= 1.2)"
else
  apart_heading="(wall - syncs) / CPU (goal <= 1.2; the syncs' own CPU unknown, so at most the true figure)"
fi
echo "| log | run | wall | CPU (user + system) | syncs (calls) | syncs off the processor | waiting for the processor |" \
  "blocked elsewhere | wall / CPU | $apart_heading | CPU / grep's CPU |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for kind in long short busy; do
  folder=${!kind}
  : >"$work/c.grep"
  for file in plain I; do : >"$work/c.$file"; done
  for ((round = 1; round <= rounds; ++round)); do
    grep_cpu "$folder" >>"$work/c.grep"
    measured_run "$folder" "" >>"$work/c.plain"
    measured_run "$folder" /I >>"$work/c.I"
  done
  c_grep=$(median <"$work/c.grep")
  for mode in "${modes[@]}"; do
    commit_row "$kind" "$mode" "$work/c.$(tag "$mode")" "$c_grep"
  done
  if [ "$kind" = busy ]; then
    : >"$work/c.grepwall"
    for ((round = 1; round <= rounds; ++round)); do grep_count "$folder" >>"$work/c.grepwall"; done
    busy_disk_line="The busy log on the disk ($(df -T "$work" | awk 'NR == 2 { print $2 }')), without /I:"
    busy_disk_line+=" wall $(ms "$(median_of "$work/c.plain" 1)") ms against grep -c's $(ms "$(median <"$work/c.grepwall")") ms,"
    busy_disk_line+=" $(ratio "$(median_of "$work/c.plain" 1)" "$(median <"$work/c.grepwall")") x (goal <= 2.5)"
    busy_sync_line="The busy log's commit, its syncs alone: $(ms "$(median_of "$work/c.plain" 3)") ms"
    busy_sync_line+=" ($(printf %.0f "$(median_of "$work/c.plain" 4)") sync calls: fsync and sync_file_range) without /I,"
    busy_sync_line+=" $(ms "$(median_of "$work/c.I" 3)") ms ($(printf %.0f "$(median_of "$work/c.I" 4)")) with /I"
  fi
done
echo
[ -z "${busy_disk_line:-}" ] || { echo "$busy_disk_line"; echo; echo "$busy_sync_line"; echo; }
echo "System calls of one run (strace -f -c):"
echo
echo "| log | monitored calls | run | all | read | write | openat | rename | fsync | unlink | most of the others |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for kind in long short busy; do
  folder=${!kind}
  for mode in "${modes[@]}"; do
    syscall_counts "$folder" "$mode" >"$work/calls"
    echo "| $(log_name "$kind") | $(monitored_calls_of "$folder") | $(label "$mode") $(syscall_row "$work/calls")"
  done
done
echo
fi

# Instructions a line: valgrind's callgrind counts the instructions a run
# executes, which another program on the machine does not change, so a
# change of the code can be compared on a busy machine.
callgrind_count() {  # folder, then the command: the instructions it executes
  local folder=$1
  shift
  # Output to a file: to /dev/null GNU grep -c stops at the first match.
  (cd "$folder" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" </dev/null 2>&1 >"$work/counted.out") |
    sed -n 's/.*Collected : *//p'
}
if part instructions; then
echo "| Instructions (callgrind) | lines | run without /I | a line | with /I | a line | grep -c | a line |"
echo "|---|---|---|---|---|---|---|---|"
for kind in long short busy; do
  folder=$(on_tmpfs "${!kind}")
  lines=$(wc -l <"$folder/PCB/CALLER")
  cells=""
  for mode in "${modes[@]}"; do
    clean "$folder"
    set_run_command "$mode"
    count=$(callgrind_count "$folder" "${run_command[@]}")
    cells+="| $count | $(awk -v c="$count" -v l="$lines" 'BEGIN { printf "%.1f", c / l }') "
  done
  count=$(callgrind_count "$folder" grep -c 'Message Left:' PCB/CALLER)
  cells+="| $count | $(awk -v c="$count" -v l="$lines" 'BEGIN { printf "%.1f", c / l }') "
  echo "| $(log_name "$kind") | $lines $cells|"
done
echo
fi

# Memory against the log's size: the long-line log of 100 MB, and the same
# written ten times over (1 GB), on tmpfs; peak memory must not grow.
if part memory; then
  hundred="$work/scan-long-100"
  make_log "$hundred" --size-mb 100 --monitored-share 0.0005
  gigabyte="$tmpfs/scan-long-1000"
  if [ ! -f "$gigabyte/.made" ] || ! cmp -s "$gigabyte/.made" "$hundred/.made"; then
    rm -rf "$gigabyte"
    cp -r "$hundred" "$gigabyte"
    for ((copy = 1; copy < 10; ++copy)); do cat "$hundred/PCB/CALLER"; done >>"$gigabyte/PCB/CALLER"
  fi
  hundred=$(on_tmpfs "$hundred")
  echo "| Peak memory (goal < 16 MB, flat) | log | without /I | with /I |"
  echo "|---|---|---|---|"
  for folder in "$hundred" "$gigabyte"; do
    clean "$folder"
    echo "| long lines | $(megabytes "$folder/PCB/CALLER") MB | $(peak_kb "$folder" "") KB | $(peak_kb "$folder" /I) KB |"
  done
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
    headless_run "$folder" "" >>"$work/t.headless"
    tmux_run "$folder" >>"$work/t.tmux"
  done
  t_headless=$(median <"$work/t.headless")
  t_tmux=$(median <"$work/t.tmux")
  echo "| $kind lines | $(ms "$t_headless") ms | $(ms "$t_tmux") ms | $(ratio "$t_tmux" "$t_headless") |"
done
fi

# 4. Before and after reading the dates.
if part dates; then
echo
echo "Before: $baseline ($(git -C "$top" log -1 --format='%h %s' "$baseline" | cut -c1-60)); after: this tree"
echo
echo "| log | run | before | after | after / before |"
echo "|---|---|---|---|---|"
for kind in long short busy; do
  folder=${!kind}
  for mode in "${modes[@]}"; do
    : >"$work/d.before"
    : >"$work/d.after"
    for ((round = 1; round <= rounds; ++round)); do
      headless_run "$folder" "$mode" "$peltrano_before" >>"$work/d.before"
      headless_run "$folder" "$mode" >>"$work/d.after"
    done
    # The ratio round by round, then its median.
    per_round=$(paste "$work/d.after" "$work/d.before" | awk '{ printf "%.4f\n", $1 / $2 }' | median)
    echo "| $(log_name "$kind") | $(label "$mode") | $(ms "$(median <"$work/d.before")") ms |" \
      "$(ms "$(median <"$work/d.after")") ms | $(printf %.3f "$per_round") |"
  done
done
if command -v valgrind >/dev/null; then
  instructions() {  # folder, program: the instructions of one run without /I
    clean "$1"
    set_run_command "" "$2"
    (cd "$1" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "${run_command[@]}" </dev/null 2>&1 >/dev/null) |
      sed -n 's/.*Collected : *//p'
  }
  echo
  echo "| log | instructions before | after | after / before |"
  echo "|---|---|---|---|"
  for kind in long short busy; do
    folder=${!kind}
    i_before=$(instructions "$folder" "$peltrano_before")
    i_after=$(instructions "$folder" "$peltrano")
    echo "| $(log_name "$kind") | $i_before | $i_after | $(awk -v a="$i_after" -v b="$i_before" 'BEGIN { printf "%.4f", a / b }') |"
  done
fi
fi

# 5. The history's size for a year of the busy log.
if part history; then
  year="$work/scan-busy-year"
  make_log "$year" --calls 120000 --activities 0-1 --short-lines --monitored 150 --monitored-share 0.5 --days 365
  set_run_command ""
  (cd "$year" && "${run_command[@]}" </dev/null >"$work/run.out" 2>&1) || true
  check_run "$year" "$work/run.out"
  echo
  echo "| history of | PELTRANO.HST | rows (month, user, conference) | months | messages |"
  echo "|---|---|---|---|---|"
  echo "| the busy log over a year ($(megabytes "$year/PCB/CALLER") MB, $(calls_of "$year") calls) |" \
    "$(awk -v b="$(stat -c %s "$year/PELTRANO.HST")" 'BEGIN { printf "%.0f KB", b / 1000 }') |" \
    "$(grep -c '^"MONTH"' "$year/PELTRANO.HST") |" \
    "$(grep '^"MONTH"' "$year/PELTRANO.HST" | cut -d, -f2 | sort -u | wc -l) |" \
    "$(grep '^"MONTH"' "$year/PELTRANO.HST" | awk -F'"' '{ s += $(NF - 1) } END { print s }') |"
fi
