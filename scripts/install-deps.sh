#!/usr/bin/env bash
# Installs the Debian packages that building and testing Peltrano need,
# skipping those already present. Run as root or with sudo available.
#   install-deps.sh           everything: build, tests, fuzzing
#   install-deps.sh --build   only what building the program needs
#   install-deps.sh --bench   what building needs, and bench/run_bench.sh
set -euo pipefail

build_packages=(
  g++ cmake ninja-build   # compiler and build
  libncurses-dev          # ncursesw: the terminal screen and keys
  libisal-dev             # CRC-32 of the caller log's counted part
)
test_packages=(
  libgtest-dev            # GoogleTest: unit and in-process tests
  faketime                # whole-process tests at a fixed date
  strace                  # kill tests: the program killed at a chosen system call
  tmux python3-pyte       # terminal tests read the screen back
  groff-base man-db       # the manual page is rendered and checked
  clang libclang-rt-dev   # libFuzzer targets and sanitizer runs
  clang-format            # the sources are checked against .clang-format
  clang-tidy              # the program's sources are checked against .clang-tidy
  lintian                 # the Debian package is checked
  systemd                 # systemd-analyze: verify checks the units, security rates the service
  chromium fonts-dejavu-core  # the HTML report in a real browser, headless; a font for its screenshots
)
bench_packages=(
  mawk time tmux          # the benchmark's awk, peak memory, terminal run
  valgrind                # instruction counts (callgrind) where perf has no counters
  strace                  # system calls per run; the syncs' times where perf cannot trace
  linux-perf              # processor time (task-clock), the syncs and the times off the processor
)
packages=("${build_packages[@]}")
case "${1:-}" in
  --build) ;;
  --bench) packages+=("${bench_packages[@]}") ;;
  *) packages+=("${test_packages[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

run_as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root (apt-get install ${missing[*]}), or install sudo, and run this again." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
run_as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive run_as_root apt-get install -y -qq "${missing[@]}" >/dev/null
