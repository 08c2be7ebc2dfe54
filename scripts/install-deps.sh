#!/usr/bin/env bash
# Installs the Debian packages that building and testing Peltrano need,
# skipping those already present. Run as root or with sudo available.
set -euo pipefail

packages=(
  g++ cmake ninja-build   # compiler and build
  libncurses-dev          # ncursesw: the terminal screen and keys
  libgtest-dev            # GoogleTest: unit and in-process tests
  faketime                # whole-process tests at a fixed date
  tmux python3-pyte       # terminal tests read the screen back
  clang libclang-rt-dev   # libFuzzer targets and sanitizer runs
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

run_as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
echo "Installing: ${missing[*]}"
run_as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive run_as_root apt-get install -y -qq "${missing[@]}" >/dev/null
